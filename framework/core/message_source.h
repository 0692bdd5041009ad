#pragma once
// A deferred message: a borrowed reference to whatever can produce the text (a string, a
// builder callable, a MessageArgs), called only when an output accepts the entry. It never
// allocates; it refers to objects that live for the log call it is passed to.
#include <string>
#include <string_view>
#include <type_traits>

namespace Velmora::FilteredLogger {

class MessageSource {
 public:
  static MessageSource FromText(const std::string_view& text) {
    return MessageSource(&text, [](const void* object) {
      return std::string(*static_cast<const std::string_view*>(object));
    });
  }

  // `builder` is a callable returning something convertible to std::string.
  template <class Builder>
  static MessageSource FromBuilder(const Builder& builder) {
    return MessageSource(&builder, [](const void* object) {
      return std::string((*static_cast<const Builder*>(object))());
    });
  }

  std::string Build() const { return build_(object_); }

 private:
  using BuildFunction = std::string (*)(const void*);
  MessageSource(const void* object, BuildFunction build) : object_(object), build_(build) {}

  const void* object_;
  BuildFunction build_;
};

}  // namespace Velmora::FilteredLogger
