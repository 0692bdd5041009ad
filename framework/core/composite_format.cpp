#include "framework/core/composite_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Velmora {
namespace {

// A standard numeric format: one letter and an optional precision ("X8", "N2", "F").
struct StandardSpec {
  char letter = 'G';
  std::optional<int> precision;
};

std::optional<StandardSpec> ParseStandard(std::string_view spec) {
  if (spec.empty()) return StandardSpec{};
  const char letter = spec.front();
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  StandardSpec parsed{letter, std::nullopt};
  if (spec.size() > 1) {
    int precision = 0;
    const char* first = spec.data() + 1;
    const char* last = spec.data() + spec.size();
    const auto [end, error] = std::from_chars(first, last, precision);
    if (error != std::errc() || end != last || precision > 99) return std::nullopt;
    parsed.precision = precision;
  }
  return parsed;
}

[[noreturn]] void ThrowBadSpec(std::string_view spec) {
  throw FormatError("Format: unsupported format specifier \"" + std::string(spec) + "\"");
}

void InsertGroupSeparators(std::string& digits) {
  // `digits` holds only the integer digits, most significant first.
  for (std::ptrdiff_t position = static_cast<std::ptrdiff_t>(digits.size()) - 3; position > 0;
       position -= 3) {
    digits.insert(static_cast<std::size_t>(position), 1, ',');
  }
}

// Fixed notation of |value| with `decimals` digits after the point; grouping optional.
std::string FixedMagnitude(double magnitude, int decimals, bool grouped) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
  std::string text = buffer;
  if (grouped) {
    const std::size_t point = text.find('.');
    std::string integer = text.substr(0, point);
    InsertGroupSeparators(integer);
    text = integer + (point == std::string::npos ? std::string() : text.substr(point));
  }
  return text;
}

// "1.234500E+003": the exponent with a sign and at least three digits.
std::string ScientificMagnitude(double magnitude, int decimals, char letter) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", decimals, magnitude);
  std::string text = buffer;
  const std::size_t e = text.find('E');
  std::string exponentDigits = text.substr(e + 2);
  while (exponentDigits.size() < 3) exponentDigits.insert(0, "0");
  text = text.substr(0, e + 2) + exponentDigits;
  text[e] = letter;
  return text;
}

// Digit patterns such as "0.00", "#,##0.#", "000".
bool AppendPattern(std::string& out, double value, std::string_view spec) {
  const std::size_t point = spec.find('.');
  const std::string_view integerPart = spec.substr(0, point);
  const std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view() : spec.substr(point + 1);
  int minimumIntegerDigits = 0;
  bool grouped = false;
  for (char c : integerPart) {
    if (c == '0') ++minimumIntegerDigits;
    else if (c == ',') grouped = true;
    else if (c != '#') return false;
  }
  int minimumDecimals = 0;
  int maximumDecimals = 0;
  for (char c : fractionPart) {
    if (c != '0' && c != '#') return false;
    if (c == '0') minimumDecimals = maximumDecimals + 1;
    ++maximumDecimals;
  }
  std::string text = FixedMagnitude(std::fabs(value), maximumDecimals, false);
  std::size_t dot = text.find('.');
  std::string integer = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  while (static_cast<int>(fraction.size()) > minimumDecimals && !fraction.empty() &&
         fraction.back() == '0') {
    fraction.pop_back();
  }
  if (integer == "0" && minimumIntegerDigits == 0) integer.clear();
  while (static_cast<int>(integer.size()) < minimumIntegerDigits) integer.insert(0, "0");
  if (grouped) InsertGroupSeparators(integer);
  const bool allZero = integer.find_first_not_of("0,") == std::string::npos &&
                       fraction.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !allZero) out += '-';
  out += integer;
  if (!fraction.empty()) out += '.' + fraction;
  return true;
}

// Shortest round-trip digits, fixed notation for exponents -4..14 and scientific otherwise.
template <class Floating>
void AppendShortest(std::string& out, Floating value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0" : "0";
    return;
  }
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  bool negative = false;
  if (scientific.front() == '-') {
    negative = true;
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  if (negative) out += '-';
  if (exponent >= 15 || exponent < -4) {
    out += digits.front();
    if (digits.size() > 1) out += '.' + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    out += exponentText;
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      out += digits;
      out.append(integerDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
    }
  }
}

template <class Floating>
void AppendFloatingValue(std::string& out, Floating value, std::string_view spec) {
  const auto standard = ParseStandard(spec);
  if (!standard) {
    if (!AppendPattern(out, static_cast<double>(value), spec)) ThrowBadSpec(spec);
    return;
  }
  const double magnitude = std::fabs(static_cast<double>(value));
  const bool negative = std::signbit(value) && magnitude != 0;
  const auto sign = [&](const std::string& text) {
    const bool allZero = text.find_first_of("123456789") == std::string::npos;
    out += (negative && !allZero ? "-" : "") + text;
  };
  switch (standard->letter) {
    case 'G':
    case 'g':
    case 'R':
    case 'r':
      if (!standard->precision || *standard->precision == 0) {
        AppendShortest(out, value);
      } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*G", *standard->precision,
                      static_cast<double>(value));
        out += buffer;
      }
      return;
    case 'F':
    case 'f':
      sign(FixedMagnitude(magnitude, standard->precision.value_or(2), false));
      return;
    case 'N':
    case 'n':
      sign(FixedMagnitude(magnitude, standard->precision.value_or(2), true));
      return;
    case 'P':
    case 'p':
      sign(FixedMagnitude(magnitude * 100.0, standard->precision.value_or(2), true) + " %");
      return;
    case 'E':
    case 'e':
      sign(ScientificMagnitude(magnitude, standard->precision.value_or(6), standard->letter));
      return;
    default:
      ThrowBadSpec(spec);
  }
}

void AppendInteger(std::string& out, bool negative, unsigned long long magnitude,
                   unsigned long long bits, std::string_view spec) {
  const auto standard = ParseStandard(spec);
  if (!standard) {
    const double value = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    if (!AppendPattern(out, value, spec)) ThrowBadSpec(spec);
    return;
  }
  switch (standard->letter) {
    case 'G':
    case 'g':
    case 'D':
    case 'd': {
      std::string digits = std::to_string(magnitude);
      const int width = standard->precision.value_or(0);
      while (static_cast<int>(digits.size()) < width) digits.insert(0, "0");
      if (negative) out += '-';
      out += digits;
      return;
    }
    case 'X':
    case 'x': {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, standard->letter == 'X' ? "%llX" : "%llx", bits);
      std::string digits = buffer;
      const int width = standard->precision.value_or(0);
      while (static_cast<int>(digits.size()) < width) digits.insert(0, "0");
      out += digits;
      return;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f':
    case 'E':
    case 'e':
    case 'P':
    case 'p': {
      const double value =
          negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
      AppendFloatingValue(out, value, spec);
      return;
    }
    default:
      ThrowBadSpec(spec);
  }
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

[[noreturn]] void ThrowMalformed(std::string_view format, std::size_t position,
                                 std::string_view reason) {
  throw FormatError("Format: " + std::string(reason) + " at position " +
                    std::to_string(position) + " in \"" + std::string(format) + "\"");
}

}  // namespace

namespace format_detail {

void AppendText(std::string& out, std::string_view text, std::string_view) { out += text; }

void AppendBool(std::string& out, bool value, std::string_view) {
  out += value ? "True" : "False";
}

void AppendSigned(std::string& out, long long value, std::string_view spec) {
  const bool negative = value < 0;
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  AppendInteger(out, negative, magnitude, static_cast<unsigned long long>(value), spec);
}

void AppendUnsigned(std::string& out, unsigned long long value, std::string_view spec) {
  AppendInteger(out, false, value, value, spec);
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
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < size && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      ThrowMalformed(format, i, "unmatched '}' (write \"}}\" for a brace)");
    }
    if (c != '{') {
      const std::size_t next = format.find_first_of("{}", i);
      const std::size_t end = next == std::string_view::npos ? size : next;
      out.append(format.substr(i, end - i));
      i = end;
      continue;
    }
    if (i + 1 < size && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t holeStart = i;
    ++i;
    std::size_t index = 0;
    const std::size_t digitsStart = i;
    while (i < size && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      if (index > 1000000) ThrowMalformed(format, holeStart, "argument index too large");
      ++i;
    }
    if (i == digitsStart) ThrowMalformed(format, holeStart, "a hole needs an argument index");
    while (i < size && format[i] == ' ') ++i;
    long alignment = 0;
    if (i < size && format[i] == ',') {
      ++i;
      while (i < size && format[i] == ' ') ++i;
      bool left = false;
      if (i < size && format[i] == '-') {
        left = true;
        ++i;
      }
      const std::size_t alignStart = i;
      while (i < size && format[i] >= '0' && format[i] <= '9') {
        alignment = alignment * 10 + (format[i] - '0');
        if (alignment > 100000) ThrowMalformed(format, holeStart, "alignment too large");
        ++i;
      }
      if (i == alignStart) ThrowMalformed(format, holeStart, "alignment needs a number");
      if (left) alignment = -alignment;
      while (i < size && format[i] == ' ') ++i;
    }
    std::string_view spec;
    if (i < size && format[i] == ':') {
      ++i;
      const std::size_t specStart = i;
      while (i < size && format[i] != '}') {
        if (format[i] == '{') ThrowMalformed(format, holeStart, "'{' inside a format specifier");
        ++i;
      }
      spec = format.substr(specStart, i - specStart);
    }
    if (i >= size || format[i] != '}') ThrowMalformed(format, holeStart, "unclosed '{'");
    ++i;
    if (index >= arguments.size()) {
      throw FormatError("Format: argument index " + std::to_string(index) + " is missing in \"" +
                        std::string(format) + "\" (" + std::to_string(arguments.size()) +
                        " argument" + (arguments.size() == 1 ? "" : "s") + " given)");
    }
    if (alignment == 0) {
      arguments[index].AppendTo(out, spec);
      continue;
    }
    std::string value;
    arguments[index].AppendTo(value, spec);
    const std::size_t width = static_cast<std::size_t>(std::labs(alignment));
    const std::size_t length = CodePointCount(value);
    const std::size_t padding = length < width ? width - length : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += value;
    if (alignment < 0) out.append(padding, ' ');
  }
}

std::string FormatArguments(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string out;
  out.reserve(format.size() + 16 * arguments.size());
  AppendFormat(out, format, arguments);
  return out;
}

std::string FormatArguments(std::string_view format, std::span<const FormatValue> arguments) {
  std::vector<FormatArgument> views;
  views.reserve(arguments.size());
  for (const FormatValue& value : arguments) views.emplace_back(value);
  return FormatArguments(format, std::span<const FormatArgument>(views));
}

}  // namespace Velmora
