#pragma once
// Reads JSON that comes from outside the program (files people edit by hand, server
// responses) into a document whose nesting depth is bounded, so that code walking the result
// recursively (copying, merging, dumping) cannot run out of stack.
//
// Every fault ends the read with one error that says what went wrong and where, as a field
// path: a syntax error, a number outside the range of a double ("1e400"), nesting deeper than
// the limit, a string that is not UTF-8. Nothing throws.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonReadOptions {
  // Objects and lists opened inside one another; the outermost one is level 1.
  std::size_t maxDepth = 64;
  // "//" and "/* */" comments, for files a tester annotates.
  bool allowComments = false;
};

template <class Json>
struct JsonReadResult {
  // Empty after a fault.
  std::optional<Json> document;
  // What went wrong, with its place: "number 1e400 is outside the range of a double, at
  // 'display.xdpi'". Empty when the read succeeded.
  std::string error;
  // Where it went wrong ("display.xdpi", "items[3]"; "" for the top level).
  std::string fieldPath;

  bool ok() const { return document.has_value(); }
};

class JsonReader {
 public:
  static JsonReadResult<nlohmann::json> Parse(std::string_view text, const JsonReadOptions& options = {});
  // Keeps the members of every object in the order the text has them.
  static JsonReadResult<nlohmann::ordered_json> ParseOrdered(std::string_view text,
                                                             const JsonReadOptions& options = {});
};

}  // namespace engine
