#include "engine/platform/json_reader.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// Long keys are cut in messages; the message is for a person, not for finding the key again.
constexpr std::size_t kMaxKeyInPath = 64;
constexpr std::size_t kMaxPathLength = 512;

std::string CutAtCharacter(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

// nlohmann's texts start with "[json.exception.parse_error.101] "; the reader names no library.
std::string WithoutExceptionTag(std::string_view what) {
  if (what.starts_with("[json.exception.")) {
    if (const auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return std::string(what);
}

// Builds the document like the library's own DOM parser, but refuses to open a container
// beyond the depth limit and remembers the field path of what it is reading. The stack holds
// the open containers only; an open container is never moved while one of its children is
// open, so the pointers stay valid even in ordered_json's vector-backed objects.
template <class Json>
class BoundedBuilder {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  explicit BoundedBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Put(Json(value)) != nullptr; }
  bool number_integer(number_integer_t value) { return Put(Json(value)) != nullptr; }
  bool number_unsigned(number_unsigned_t value) { return Put(Json(value)) != nullptr; }
  bool number_float(number_float_t value, const string_t& /*text*/) { return Put(Json(value)) != nullptr; }
  bool string(string_t& value) { return Put(Json(std::move(value))) != nullptr; }
  bool binary(binary_t& value) { return Put(Json::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t /*elements*/) { return Open(Json::object(), true); }
  bool key(string_t& name) {
    Frame& frame = stack_.back();
    frame.key = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(Json::array(), false); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t /*position*/, const std::string& lastToken, const nlohmann::json::exception& error) {
    if (error.id == 406) {
      Fail("number " + CutAtCharacter(lastToken, kMaxKeyInPath) + " is outside the range of a double");
    } else {
      Fail(WithoutExceptionTag(error.what()));
    }
    return false;
  }

  JsonReadResult<Json> Finish(bool parsed) {
    JsonReadResult<Json> result;
    if (parsed && failure_.empty() && hasRoot_) {
      result.document = std::move(root_);
      return result;
    }
    result.error = failure_.empty() ? std::string("the text ended before the document did") : failure_;
    if (!failurePath_.empty()) result.error += ", at '" + failurePath_ + "'";
    result.fieldPath = failurePath_;
    return result;
  }

 private:
  struct Frame {
    Json* container = nullptr;
    bool isObject = false;
    string_t key{};
    std::size_t count = 0;
  };

  // Where the value now being read goes, as a field path. Below the innermost container the
  // element on the path is the last one put (the open child), in it the next one.
  std::string Location() const {
    std::string path;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const Frame& frame = stack_[i];
      if (frame.isObject) {
        if (!path.empty()) path += '.';
        path += CutAtCharacter(frame.key, kMaxKeyInPath);
      } else {
        const bool innermost = i + 1 == stack_.size();
        path += "[" + std::to_string(innermost ? frame.count : frame.count - 1) + "]";
      }
      if (path.size() > kMaxPathLength) return CutAtCharacter(path, kMaxPathLength);
    }
    return path;
  }

  void Fail(std::string problem) {
    if (!failure_.empty()) return;
    failure_ = std::move(problem);
    failurePath_ = Location();
  }

  Json* Put(Json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      hasRoot_ = true;
      return &root_;
    }
    Frame& frame = stack_.back();
    ++frame.count;
    if (frame.isObject) {
      Json& slot = (*frame.container)[frame.key];
      slot = std::move(value);
      return &slot;
    }
    frame.container->push_back(std::move(value));
    return &frame.container->back();
  }

  bool Open(Json container, bool isObject) {
    if (stack_.size() >= maxDepth_) {
      Fail("objects and lists are nested deeper than " + std::to_string(maxDepth_) + " levels");
      return false;
    }
    Json* placed = Put(std::move(container));
    stack_.push_back(Frame{placed, isObject, {}, 0});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  std::size_t maxDepth_;
  Json root_;
  bool hasRoot_ = false;
  std::vector<Frame> stack_;
  std::string failure_;
  std::string failurePath_;
};

template <class Json>
JsonReadResult<Json> Read(std::string_view text, const JsonReadOptions& options) {
  BoundedBuilder<Json> builder(options.maxDepth);
  const char* begin = text.data();
  const bool parsed = Json::sax_parse(begin, begin + text.size(), &builder, nlohmann::json::input_format_t::json,
                                      /*strict=*/true, options.allowComments);
  return builder.Finish(parsed);
}

}  // namespace

JsonReadResult<nlohmann::json> JsonReader::Parse(std::string_view text, const JsonReadOptions& options) {
  return Read<nlohmann::json>(text, options);
}

JsonReadResult<nlohmann::ordered_json> JsonReader::ParseOrdered(std::string_view text, const JsonReadOptions& options) {
  return Read<nlohmann::ordered_json>(text, options);
}

}  // namespace engine
