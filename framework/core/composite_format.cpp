/*
 * Expands a format text into an output string in one left-to-right pass. AppendFormat copies plain
 * stretches and doubled braces and hands each hole to AppendHole, which parses index, alignment
 * and format, lets the argument append itself and then pads what was appended. Built-in numbers
 * arrive through the typed Append functions at AppendInteger or AppendFloatingValue, which choose
 * between standard and custom formats. Nothing is rolled back on an error: a FormatError leaves
 * the text written so far in the output string.
 */
#include "framework/core/composite_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "framework/core/custom_numeric_format.h"
#include "framework/core/decimal_number.h"
#include "framework/core/standard_numeric_format.h"

namespace Velmora {
namespace {

using format_detail::DecimalNumber;
using format_detail::StandardNumericFormat;

// Index and alignment stop taking digits at this value; one digit more is a malformed hole.
constexpr std::size_t kNumberLimit = 1000000;

[[noreturn]] void ThrowBadSpecifier(std::string_view spec, std::string_view kind,
                                    std::string_view letters) {
  throw FormatError("Format: \"" + std::string(spec) + "\" is not a format for " +
                    std::string(kind) + "; use one of " + std::string(letters) +
                    " (with up to two precision digits) or a pattern such as \"0.00\"");
}

// The sign is the caller's job and does not count towards the minimum: -5 with D3 becomes "-005".
// A negative minimum, meaning no precision was given, pads nothing.
void AppendDecimalDigits(std::string& out, std::uint64_t magnitude, int minimumDigits) {
  std::array<char, 20> text{};  // the 20 digits of 2^64 - 1
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude);
  const auto length = static_cast<int>(result.ptr - text.data());
  if (length < minimumDigits) out.append(static_cast<std::size_t>(minimumDigits - length), '0');
  out.append(text.data(), static_cast<std::size_t>(length));
}

void AppendHexDigits(std::string& out, std::uint64_t bits, int minimumDigits, bool upper) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Starting at one digit makes zero print "0"; stopping at 16 keeps the shift below 64 bits,
  // where it would be undefined.
  int length = 1;
  while (length < 16 && (bits >> (4 * length)) != 0) ++length;
  if (length < minimumDigits) out.append(static_cast<std::size_t>(minimumDigits - length), '0');
  for (int shift = 4 * (length - 1); shift >= 0; shift -= 4) out += alphabet[(bits >> shift) & 0xF];
}

// The runtime reads a numeric format only up to its first NUL character.
std::string_view NumericFormatText(std::string_view spec) {
  return spec.substr(0, spec.find('\0'));
}

// A letter cut off by that NUL has precision 0 ("F\0" is F0, not F2).
std::optional<StandardNumericFormat> ParseStandard(std::string_view spec,
                                                   std::string_view written) {
  std::optional<StandardNumericFormat> standard = format_detail::ParseStandardNumericFormat(spec);
  if (standard && standard->precision < 0 && spec.size() == 1 && written.size() > 1) {
    standard->precision = 0;
  }
  return standard;
}

// One value in the forms the formats need: sign and magnitude for decimal output, since the
// magnitude of -2^63 does not fit a signed 64-bit integer, and raw bits for hexadecimal.
struct IntegerValue {
  bool negative = false;
  std::uint64_t magnitude = 0;
  std::uint64_t bits = 0;  // two's complement in the type's width, for X
};

// More digits than any 64-bit integer has: G without a precision never turns scientific.
constexpr int kIntegerGeneralDigits = 20;

void AppendInteger(std::string& out, const IntegerValue& value, std::string_view written) {
  const std::string_view spec = NumericFormatText(written);
  // A hole without a format writes its digits directly and builds no DecimalNumber.
  if (spec.empty()) {
    if (value.negative) out += '-';
    AppendDecimalDigits(out, value.magnitude, 0);
    return;
  }
  const std::optional<StandardNumericFormat> standard = ParseStandard(spec, written);
  if (!standard) {
    DecimalNumber number = format_detail::DecimalFromInteger(value.negative, value.magnitude);
    format_detail::AppendCustomNumericFormat(out, number, spec);
    return;
  }
  switch (format_detail::UpperLetter(standard->letter)) {
    case 'D':
      if (value.negative) out += '-';
      AppendDecimalDigits(out, value.magnitude, standard->precision);
      return;
    case 'G':
      // G and G0 print every digit. A precision of 1 or more leaves the switch for the general
      // path below, which can round.
      if (standard->precision < 1) {
        if (value.negative) out += '-';
        AppendDecimalDigits(out, value.magnitude, 0);
        return;
      }
      break;
    case 'X':
      // No sign is written, because the bits already hold the two's complement: an int of -1 gives
      // "FFFFFFFF". The letter's case picks the digits' case, so 255 gives "00FF" with X4 and
      // "00ff" with x4.
      AppendHexDigits(out, value.bits, standard->precision, standard->letter == 'X');
      return;
    default:
      break;
  }
  DecimalNumber number = format_detail::DecimalFromInteger(value.negative, value.magnitude);
  if (!format_detail::AppendStandardNumber(out, number, *standard, kIntegerGeneralDigits)) {
    ThrowBadSpecifier(spec, "an integer", "C, D, E, F, G, N, P, X");
  }
}

template <class Floating>
bool ReadsBackAs(const DecimalNumber& number, Floating value) {
  if (number.IsZero()) return true;
  // "digits" e (scale - count): the decimal the digits stand for, read back by the same rule.
  std::string text = number.digits;
  // Digits "15" with scale 1 become "15e-1", which is 1.5. The exponent buffer has room for any
  // signed 64-bit number.
  text += 'e';
  std::array<char, 24> exponent{};
  const auto written =
      std::to_chars(exponent.data(), exponent.data() + exponent.size(),
                    number.scale - static_cast<std::int64_t>(number.digits.size()));
  text.append(exponent.data(), written.ptr);
  Floating parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The digits carry no sign, hence the absolute value. A rounded decimal can also leave the
  // type's range, as the largest double does at 15 digits; that error counts as not reading back
  // and leads to the longer form.
  return error == std::errc() && parsed == std::fabs(value);
}

template <class Floating>
void AppendFloatingValue(std::string& out, Floating value, std::string_view written) {
  // NaN and infinities are handled before the format is parsed, so even a letter that finite
  // values reject does not throw for them.
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  const std::string_view spec = NumericFormatText(written);
  constexpr bool kSingle = std::is_same_v<Floating, float>;
  constexpr int kDigits = kSingle ? format_detail::kSingleDigits : format_detail::kDoubleDigits;
  constexpr int kMoreDigits =
      kSingle ? format_detail::kSingleRoundTripDigits : format_detail::kDoubleRoundTripDigits;
  const std::optional<StandardNumericFormat> standard = ParseStandard(spec, written);
  if (!standard) {
    DecimalNumber number = format_detail::DecimalFromFloating(value, kDigits);
    format_detail::AppendCustomNumericFormat(out, number, spec);
    return;
  }
  int digits = kDigits;
  switch (format_detail::UpperLetter(standard->letter)) {
    case 'R': {
      // The precision is ignored; the exponent letter is always 'E'.
      DecimalNumber number = format_detail::DecimalFromFloating(value, kDigits);
      // The short form is tried first: 0.1 stays "0.1", while one third as a double does not
      // survive 15 digits and is written with 17.
      if (ReadsBackAs(number, value)) {
        format_detail::AppendGeneral(out, number, kDigits, 'E');
      } else {
        number = format_detail::DecimalFromFloating(value, kMoreDigits);
        format_detail::AppendGeneral(out, number, kMoreDigits, 'E');
      }
      return;
    }
    case 'E':
      // E counts digits after the point and one more stands before it, so E14 already shows 15
      // significant digits and E15 needs the longer conversion.
      if (standard->precision > kDigits - 1) digits = kMoreDigits;
      break;
    case 'G':
      // G counts significant digits themselves, so there is no offset of one here: G15 still fits
      // a double's normal digits.
      if (standard->precision > kDigits) digits = kMoreDigits;
      break;
    default:
      break;
  }
  DecimalNumber number = format_detail::DecimalFromFloating(value, digits);
  if (!format_detail::AppendStandardNumber(out, number, *standard, kDigits)) {
    ThrowBadSpecifier(spec, "a floating-point value", "C, E, F, G, N, P, R");
  }
}

// Width as the runtime counts it: UTF-16 code units (a character beyond U+FFFF counts two).
std::size_t Utf16Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts one; a four-byte
    // sequence gets its second unit from the next test.
    if ((byte & 0xC0) != 0x80) ++count;
    if (byte >= 0xF0) ++count;
  }
  return count;
}

// AppendHole passes the position of the hole's '{', so its messages point to where the hole starts
// and not to the character that failed.
[[noreturn]] void ThrowMalformed(std::string_view format, std::size_t position,
                                 std::string_view reason) {
  throw FormatError("Format: " + std::string(reason) + " at position " + std::to_string(position) +
                    " in \"" + std::string(format) + "\"");
}

[[noreturn]] void ThrowUnclosed(std::string_view format, std::size_t start) {
  ThrowMalformed(format, start, "unclosed '{' (write \"{{\" for a brace)");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the hole that starts at `format[start]` == '{' and appends its argument. Returns the
// position after the closing '}'.
std::size_t AppendHole(std::string& out, std::string_view format, std::size_t start,
                       std::span<const FormatArgument> arguments) {
  const std::size_t size = format.size();
  std::size_t i = start + 1;
  if (i == size || !IsDigit(format[i]))
    ThrowMalformed(format, start, "a hole needs an argument index");
  std::size_t index = 0;
  char c = 0;
  // The limit is tested before another digit is taken, so the number stays below ten million and
  // cannot overflow, however many digits follow.
  do {
    index = index * 10 + static_cast<std::size_t>(format[i] - '0');
    if (++i == size) ThrowUnclosed(format, start);
    c = format[i];
  } while (IsDigit(c) && index < kNumberLimit);
  // Checked before the rest of the hole is read, so a missing argument is reported even if the
  // alignment or format is malformed too.
  if (index >= arguments.size()) {
    throw FormatError("Format: argument index " + std::to_string(index) + " is missing in \"" +
                      std::string(format) + "\" (" + std::to_string(arguments.size()) +
                      " argument" + (arguments.size() == 1 ? "" : "s") + " given)");
  }
  while (i < size && (c = format[i]) == ' ') ++i;
  bool left = false;
  std::size_t width = 0;
  if (c == ',') {
    ++i;
    while (i < size && format[i] == ' ') ++i;
    if (i == size) ThrowUnclosed(format, start);
    c = format[i];
    // The minus only selects the side and the width stays unsigned: "{0,-5}" with "ab" gives "ab"
    // and three spaces.
    if (c == '-') {
      left = true;
      if (++i == size) ThrowUnclosed(format, start);
      c = format[i];
    }
    if (!IsDigit(c)) ThrowMalformed(format, start, "the alignment needs a number");
    do {
      width = width * 10 + static_cast<std::size_t>(c - '0');
      if (++i == size) ThrowUnclosed(format, start);
      c = format[i];
    } while (IsDigit(c) && width < kNumberLimit);
  }
  while (i < size && (c = format[i]) == ' ') ++i;
  std::string_view spec;
  std::string unescaped;  // only when the format part holds "{{" or "}}"
  if (c == ':') {
    const std::size_t specStart = ++i;
    bool escaped = false;
    while (true) {
      if (i == size) ThrowUnclosed(format, start);
      c = format[i++];
      if (c == '{' || c == '}') {
        const bool doubled = i < size && format[i] == c;
        if (!doubled && c == '{')
          ThrowMalformed(format, start, "'{' inside a format (write \"{{\")");
        if (!doubled) {
          // Stepping back leaves `i` on the closing brace, which gives the format part its length
          // and lets the final check find the brace.
          --i;
          break;
        }
        // The first doubled brace copies the text before it; from then on characters are added one
        // by one. ":0{{x}}}" starts the copy with "0" and ends as "0{x}", the last brace closing
        // the hole.
        if (!escaped) unescaped.assign(format, specStart, i - 1 - specStart);
        escaped = true;
        unescaped += c;
        ++i;
        continue;
      }
      if (escaped) unescaped += c;
    }
    // This view points into `format` or the local `unescaped`, so it is valid for the AppendTo
    // call below but must not be kept by an argument.
    spec = escaped ? std::string_view(unescaped) : format.substr(specStart, i - specStart);
  }
  if (i == size || c != '}')
    ThrowMalformed(format, start, "a hole ends with '}' after its index, alignment and format");
  ++i;
  // The value is written straight into `out` and measured from here, which relies on arguments
  // only appending and not touching earlier text.
  const std::size_t valueStart = out.size();
  arguments[index].AppendTo(out, spec);
  if (width > 0) {
    const std::size_t length = Utf16Length(std::string_view(out).substr(valueStart));
    // The width is a minimum: a longer value is kept whole.
    if (length < width) {
      if (left) {
        out.append(width - length, ' ');
      } else {
        out.insert(valueStart, width - length, ' ');
      }
    }
  }
  return i;
}

}  // namespace

namespace format_detail {

void AppendText(std::string& out, std::string_view text, std::string_view) { out += text; }

void AppendBool(std::string& out, bool value, std::string_view) { out += value ? "True" : "False"; }

void AppendSigned(std::string& out, long long value, std::string_view spec, int bits) {
  IntegerValue integer;
  integer.negative = value < 0;
  // Subtracting in unsigned arithmetic also works for the lowest long long, whose signed negation
  // would overflow; it gives 2^63.
  integer.magnitude =
      integer.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  integer.bits = static_cast<std::uint64_t>(value);
  // The conversion above extended the sign to 64 bits, so a 16-bit -1 is cut back to "FFFF" for X.
  // A 64-bit type skips the mask because shifting by 64 is undefined.
  if (bits < 64) integer.bits &= (std::uint64_t{1} << bits) - 1;
  AppendInteger(out, integer, spec);
}

void AppendUnsigned(std::string& out, unsigned long long value, std::string_view spec) {
  AppendInteger(out, IntegerValue{false, value, value}, spec);
}

void AppendFloating(std::string& out, double value, std::string_view spec) {
  AppendFloatingValue(out, value, spec);
}

void AppendSingle(std::string& out, float value, std::string_view spec) {
  AppendFloatingValue(out, value, spec);
}

}  // namespace format_detail

void AppendFormat(std::string& out, std::string_view format,
                  std::span<const FormatArgument> arguments) {
  std::size_t i = 0;
  const std::size_t size = format.size();
  while (i < size) {
    // A plain scan: find_first_of tests each character against the set with a library call.
    std::size_t next = i;
    while (next < size && format[next] != '{' && format[next] != '}') ++next;
    out.append(format, i, next - i);
    if (next == size) return;
    i = next;
    // Doubled braces are tested before holes, pairing from the left: "{{0}}" prints "{0}", and
    // "{{{0}}}" with 5 prints "{5}".
    const bool doubled = i + 1 < size && format[i + 1] == format[i];
    if (doubled) {
      out += format[i];
      i += 2;
    } else if (format[i] == '}') {
      ThrowMalformed(format, i, "unmatched '}' (write \"}}\" for a brace)");
    } else {
      i = AppendHole(out, format, i, arguments);
    }
  }
}

std::string FormatArguments(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string out;
  // The 16 characters per argument are only a starting capacity; longer values make the string
  // grow.
  out.reserve(format.size() + 16 * arguments.size());
  AppendFormat(out, format, arguments);
  return out;
}

std::string FormatArguments(std::string_view format, std::span<const FormatValue> arguments) {
  std::vector<FormatArgument> views;
  views.reserve(arguments.size());
  // Each view points at a FormatValue in the caller's span, not a copy, and forwards the format
  // part through its AppendTo.
  for (const FormatValue& value : arguments) views.emplace_back(value);
  return FormatArguments(format, std::span<const FormatArgument>(views));
}

}  // namespace Velmora
