#pragma once
// The kinds of consent the player answers, as a bit set: a single type is one bit, a mask
// any combination. The values are stored and sent as they are, so they never change.
#include <array>
#include <string>

namespace Velmora::Privacy {

enum class ConsentType : int {
  None = 0,
  PrivacyPolicy = 1,
  Analytics = 2,
  Profiling = 4,
  AdvertisingIdentifier = 8,
  Over16YearsOld = 16,
  All = 31,
};

constexpr ConsentType operator|(ConsentType a, ConsentType b) {
  return static_cast<ConsentType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ConsentType operator&(ConsentType a, ConsentType b) {
  return static_cast<ConsentType>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr ConsentType operator~(ConsentType a) { return static_cast<ConsentType>(~static_cast<int>(a)); }
constexpr ConsentType& operator|=(ConsentType& a, ConsentType b) { return a = a | b; }

// The single types in ascending value order.
inline constexpr std::array<ConsentType, 5> kSingleConsentTypes = {
    ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling, ConsentType::AdvertisingIdentifier,
    ConsentType::Over16YearsOld};

// Whether every type of `part` lies in `mask` (None lies in everything).
constexpr bool Contains(ConsentType mask, ConsentType part) { return (mask & part) == part; }
constexpr bool Overlaps(ConsentType a, ConsentType b) { return (a & b) != ConsentType::None; }
constexpr bool IsSingle(ConsentType type) {
  const int bits = static_cast<int>(type);
  return bits != 0 && (bits & (bits - 1)) == 0 && Contains(ConsentType::All, type);
}

// As log lines and reports spell a mask: a named value by its name ("All", "None",
// "Analytics"), any other combination as its single types in ascending order joined by
// ", " ("PrivacyPolicy, Analytics"), and bits outside the enumeration as the number.
std::string ToString(ConsentType type);

}  // namespace Velmora::Privacy
