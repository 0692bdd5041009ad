/*
 * Channel arithmetic and blending run on floats without limiting the results; the range is cut
 * only on conversion to Color32. Both conversions are explicit, so a loss of precision shows at
 * the call. Hex text is parsed into bytes and then widened to floats, so a parsed colour holds
 * multiples of 1/255. Color32's constructor from Color and the named constants are defined after
 * the structs, because each needs Color to be complete.
 */
#pragma once
// Linear RGBA colour with float channels, nominally in [0, 1] (HDR values above 1 are kept).
// Color32 is the 8-bit form used for vertex colours and pixel data.
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/core/mathf.h"
#include "engine/core/vector4.h"

namespace engine {

struct Color;

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  // Opaque by default, so a default Color32 is black rather than transparent.
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Channels are clamped to [0, 1] and rounded to the nearest of 256 steps.
  explicit Color32(const Color& c);

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Color32& c) {
    // The int casts make the stream print numbers; a uint8_t would be written as a character.
    return out << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
  }
};

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Dividing by 255 rather than 256 maps byte 255 to exactly 1. Byte 51 becomes 0.2, and
  // converting back gives 51 again.
  explicit constexpr Color(Color32 c)
      : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  constexpr Vector4 toVector4() const { return {r, g, b, a}; }
  // Perceived brightness (Rec. 601 weights); alpha is ignored.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  // Limits t to [0, 1], so t = 1.5 returns the same colour as t = 1.
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  // A t outside [0, 1] extrapolates: a channel going from 0.2 to 0.6 gives 0.8 at t = 1.5. Alpha
  // is blended like the other channels.
  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  // Accepts "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" (hex digits of either case); alpha
  // defaults to opaque. nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view text) {
    // The empty check must come first, since front() on an empty view is undefined.
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    // Alpha starts at 255, so the forms without alpha digits leave it opaque.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    if (text.size() == 3 || text.size() == 4) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        int digit = HexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        // Multiplying by 17 repeats the digit, as the short form means: 'a' is 10 and gives 170,
        // the same as "aa", and 'f' reaches the full 255.
        channels[i] = static_cast<std::uint8_t>(digit * 17);
      }
    } else if (text.size() == 6 || text.size() == 8) {
      // The length is 6 or 8 here, so i + 1 stays in range, and i / 2 turns the pair at 4 into
      // channel 2, blue.
      for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
      }
    } else {
      return std::nullopt;
    }
    return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
  }

  constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
  constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
  constexpr Color& operator*=(float d) { return *this = *this * d; }
  constexpr Color& operator/=(float d) { return *this = *this / d; }

  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  // Multiplies channel by channel, alpha included, so white leaves the other colour unchanged.
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(const Color& c, float d) { return {c.r * d, c.g * d, c.b * d, c.a * d}; }
  friend constexpr Color operator*(float d, const Color& c) { return c * d; }
  friend constexpr Color operator/(const Color& c, float d) { return {c.r / d, c.g / d, c.b / d, c.a / d}; }
  // Uses Vector4's comparison, so alpha counts and any tolerance is the one defined there.
  friend constexpr bool operator==(const Color& x, const Color& y) { return x.toVector4() == y.toVector4(); }
  friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
  friend std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
  }

 private:
  // Returns 0 to 15, or -1 for a character that is no hex digit; callers must test for it before
  // using the value.
  static constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

// Clamping before the cast matters because converting a float beyond the byte's range is
// undefined. 1.7 becomes 255, -0.2 becomes 0, and 0.25 scales to 63.75 and rounds to 64.
inline Color32::Color32(const Color& c)
    : r(static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(c.r) * 255.0f))),
      g(static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(c.g) * 255.0f))),
      b(static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(c.b) * 255.0f))),
      a(static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(c.a) * 255.0f))) {}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Not pure yellow: the original engine's value, which game colours were tuned against.
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
// Differs from black only in alpha; a default Color equals black, not this.
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
