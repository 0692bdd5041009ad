/*
 * Words the two kinds of field fault for FieldReader's templates and puts them in the report
 * instead of logging them. Both messages name the file and the field path.
 */
#include "framework/core/config_field_reader.h"


namespace Velmora::Config {
namespace {

const char* JsonTypeName(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // Signed and unsigned integers share one wording, because the parser's choice between them
    // means nothing to whoever edits the file.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number with a fraction";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

}  // namespace

// A string "high" in an integer field `level` gives "field 'level' is a string but must be an
// integer".
void FieldReader::ReportWrongType(const std::string& fieldPath, const nlohmann::json& found,
                                  std::string_view expected) const {
  report_.Error("[ConfigStore] " + file_ + ": field '" + fieldPath + "' is " + JsonTypeName(found) +
                " but must be " + std::string(expected) + "; it keeps its default. Fix the value in that file.");
}

// `problem` follows the field name directly, so it has to be a predicate such as "is out of range
// for a 32-bit integer".
void FieldReader::ReportInvalid(const std::string& fieldPath, std::string_view problem) const {
  report_.Error("[ConfigStore] " + file_ + ": field '" + fieldPath + "' " + std::string(problem) +
                "; it keeps its default. Fix the value in that file.");
}

}  // namespace Velmora::Config
