#pragma once
#include <stdexcept>
#include <string>

namespace Velmora::CrossPromo {

// An operation on an ad that has ended (hidden or destroyed); request a new ad.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline constexpr const char* kDisposedAdMessage =
    "This ad is disposed and should no longer be used. Request new ad through the service.";

}  // namespace Velmora::CrossPromo
