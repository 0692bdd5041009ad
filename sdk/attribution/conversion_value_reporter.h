#pragma once
// Conversion-value reporting for the iOS ad-network attribution, in its standard and
// mid-core variants. The SDK creates one at start; on Android neither has any effect, so
// both only say which variant they are.
#include <memory>
#include <string_view>

namespace Tarnwell::HyperCasual {

class ConversionValueReporter {
 public:
  virtual ~ConversionValueReporter() = default;
  virtual std::string_view Variant() const = 0;
  // Always false on this platform: no operation sends anything.
  bool IsEnabled() const { return false; }

  // The mid-core variant when midCore is set.
  static std::unique_ptr<ConversionValueReporter> Create(bool midCore);
};

class StandardConversionValueReporter final : public ConversionValueReporter {
 public:
  std::string_view Variant() const override { return "standard"; }
};

class MidCoreConversionValueReporter final : public ConversionValueReporter {
 public:
  std::string_view Variant() const override { return "midcore"; }
};

inline std::unique_ptr<ConversionValueReporter> ConversionValueReporter::Create(bool midCore) {
  if (midCore) return std::make_unique<MidCoreConversionValueReporter>();
  return std::make_unique<StandardConversionValueReporter>();
}

}  // namespace Tarnwell::HyperCasual
