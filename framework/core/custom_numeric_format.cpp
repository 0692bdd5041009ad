#include "framework/core/custom_numeric_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/core/standard_numeric_format.h"

namespace Velmora::format_detail {
namespace {

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030
constexpr int kMaximumExponentDigits = 10;
constexpr std::int64_t kNoZeroPlaceholder = std::numeric_limits<std::int64_t>::max();

enum Section { kPositiveSection = 0, kNegativeSection = 1, kZeroSection = 2 };

bool IsPerMilleAt(std::string_view pattern, std::size_t at) {
  return pattern.compare(at, kPerMille.size(), kPerMille) == 0;
}

// Moves `i` past a literal opened by `quote` at i - 1, including its closing quote.
void SkipQuoted(std::string_view pattern, std::size_t& i, char quote) {
  while (i < pattern.size() && pattern[i++] != quote) {
  }
}

// Where section `section` starts; the first section stands in for a missing or empty one.
std::size_t FindSection(std::string_view pattern, int section) {
  if (section == kPositiveSection) return 0;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i++];
    if (c == '\'' || c == '"') {
      SkipQuoted(pattern, i, c);
    } else if (c == '\\') {
      if (i < pattern.size()) ++i;
    } else if (c == ';' && --section == 0) {
      return i < pattern.size() && pattern[i] != ';' ? i : 0;
    }
  }
  return 0;
}

// What one section asks for, counted in placeholders.
struct SectionLayout {
  std::int64_t digitCount = 0;
  std::int64_t decimalPosition = -1;
  std::int64_t firstZero = kNoZeroPlaceholder;  // placeholders before the first '0'
  std::int64_t lastZero = 0;                    // placeholders up to and with the last '0'
  bool scientific = false;
  std::int64_t groupPosition = -1;
  std::int64_t groupCommaCount = 0;
  bool grouped = false;
  std::int64_t scaleAdjust = 0;  // powers of ten from '%', '‰' and dividing commas
};

// An exponent is 'E' or 'e', an optional sign, then at least one '0'. Returns the index of
// the first zero, or npos when the letter is a literal.
std::size_t ExponentZerosAt(std::string_view pattern, std::size_t afterLetter) {
  if (afterLetter < pattern.size() && pattern[afterLetter] == '0') return afterLetter;
  if (afterLetter + 1 < pattern.size() &&
      (pattern[afterLetter] == '+' || pattern[afterLetter] == '-') &&
      pattern[afterLetter + 1] == '0') {
    return afterLetter + 1;
  }
  return std::string_view::npos;
}

SectionLayout ScanSection(std::string_view pattern, std::size_t start) {
  SectionLayout layout;
  std::size_t i = start;
  while (i < pattern.size()) {
    const char c = pattern[i++];
    if (c == ';') break;
    switch (c) {
      case '#':
        ++layout.digitCount;
        break;
      case '0':
        if (layout.firstZero == kNoZeroPlaceholder) layout.firstZero = layout.digitCount;
        ++layout.digitCount;
        layout.lastZero = layout.digitCount;
        break;
      case '.':
        if (layout.decimalPosition < 0) layout.decimalPosition = layout.digitCount;
        break;
      case ',':
        if (layout.digitCount > 0 && layout.decimalPosition < 0) {
          if (layout.groupPosition >= 0) {
            if (layout.groupPosition == layout.digitCount) {
              ++layout.groupCommaCount;
              break;
            }
            layout.grouped = true;
          }
          layout.groupPosition = layout.digitCount;
          layout.groupCommaCount = 1;
        }
        break;
      case '%':
        layout.scaleAdjust += 2;
        break;
      case '\'':
      case '"':
        SkipQuoted(pattern, i, c);
        break;
      case '\\':
        if (i < pattern.size()) ++i;
        break;
      case 'E':
      case 'e': {
        std::size_t zeros = ExponentZerosAt(pattern, i);
        if (zeros != std::string_view::npos) {
          while (zeros < pattern.size() && pattern[zeros] == '0') ++zeros;
          i = zeros;
          layout.scientific = true;
        }
        break;
      }
      default:
        if (IsPerMilleAt(pattern, i - 1)) {
          layout.scaleAdjust += 3;
          i += kPerMille.size() - 1;
        }
        break;
    }
  }
  if (layout.decimalPosition < 0) layout.decimalPosition = layout.digitCount;
  if (layout.groupPosition >= 0) {
    // Commas right before the point (or the end) divide by 1000 each instead of grouping.
    if (layout.groupPosition == layout.decimalPosition) {
      layout.scaleAdjust -= layout.groupCommaCount * 3;
    } else {
      layout.grouped = true;
    }
  }
  return layout;
}

// Writes the digits of one section into `out`, placeholder by placeholder.
class SectionWriter {
 public:
  SectionWriter(std::string& out, const DecimalNumber& number, const SectionLayout& layout)
      : out_(out), number_(number), layout_(layout), scientific_(layout.scientific) {
    const std::int64_t decimal = layout.decimalPosition;
    firstZero_ = layout.firstZero < decimal ? decimal - layout.firstZero : 0;
    lastZero_ = layout.lastZero > decimal ? decimal - layout.lastZero : 0;
    if (scientific_) {
      position_ = decimal;
      pending_ = 0;
    } else {
      position_ = std::max(number.scale, decimal);
      pending_ = number.scale - decimal;
    }
    if (layout.grouped) {
      const std::int64_t shown = position_ + std::min<std::int64_t>(pending_, 0);
      const std::int64_t integerDigits = std::max(firstZero_, shown);
      // Separators go after the 3rd, 6th, ... integer digit counted from the point, below
      // the highest digit written; the writer takes them from the top down.
      nextSeparator_ = integerDigits > 3 ? (integerDigits - 1) / 3 * 3 : 0;
    }
  }

  void Write(std::string_view pattern, std::size_t start) {
    std::size_t i = start;
    while (i < pattern.size()) {
      const char c = pattern[i++];
      if (c == ';') break;
      if (pending_ > 0 && (c == '#' || c == '0' || c == '.')) {
        // The value has more integer digits than the pattern: all go before the first placeholder.
        for (; pending_ > 0; --pending_, --position_) Emit(NextDigitOrZero());
      }
      switch (c) {
        case '#':
        case '0':
          WritePlaceholder();
          break;
        case '.':
          if (position_ != 0 || decimalWritten_) break;
          if (lastZero_ < 0 || (layout_.decimalPosition < layout_.digitCount && HasDigitsLeft())) {
            out_ += '.';
            decimalWritten_ = true;
          }
          break;
        case '%':
          out_ += '%';
          break;
        case ',':
          break;
        case '\'':
        case '"': {
          const std::size_t begin = i;
          while (i < pattern.size() && pattern[i] != c) ++i;
          out_.append(pattern, begin, i - begin);
          if (i < pattern.size()) ++i;
          break;
        }
        case '\\':
          if (i < pattern.size()) out_ += pattern[i++];
          break;
        case 'E':
        case 'e':
          i = WriteExponentOrLetter(pattern, i, c);
          break;
        default:
          if (IsPerMilleAt(pattern, i - 1)) {
            out_ += kPerMille;
            i += kPerMille.size() - 1;
          } else {
            out_ += c;
          }
          break;
      }
    }
  }

 private:
  bool HasDigitsLeft() const { return next_ < number_.digits.size(); }
  char NextDigitOrZero() { return HasDigitsLeft() ? number_.digits[next_++] : '0'; }

  void WritePlaceholder() {
    char digit = 0;
    if (pending_ < 0) {
      // A placeholder left of the value's highest digit: only '0' placeholders show.
      ++pending_;
      if (position_ <= firstZero_) digit = '0';
    } else if (HasDigitsLeft()) {
      digit = number_.digits[next_++];
    } else if (position_ > lastZero_) {
      digit = '0';
    }
    if (digit != 0) Emit(digit);
    --position_;
  }

  void Emit(char digit) {
    out_ += digit;
    if (layout_.grouped && position_ > 1 && nextSeparator_ > 0 && position_ == nextSeparator_ + 1) {
      out_ += ',';
      nextSeparator_ -= 3;
    }
  }

  // Only the first exponent of a section formats the exponent; later ones, and letters not
  // followed by zeros, are copied with their sign and zeros.
  std::size_t WriteExponentOrLetter(std::string_view pattern, std::size_t i, char letter) {
    const std::size_t zerosAt = ExponentZerosAt(pattern, i);
    if (!scientific_ || zerosAt == std::string_view::npos) {
      out_ += letter;
      if (scientific_) return i;
      if (i < pattern.size() && (pattern[i] == '+' || pattern[i] == '-')) out_ += pattern[i++];
      while (i < pattern.size() && pattern[i] == '0') out_ += pattern[i++];
      return i;
    }
    const bool alwaysSign = pattern[i] == '+';
    std::size_t end = zerosAt;
    while (end < pattern.size() && pattern[end] == '0') ++end;
    const int zeros =
        static_cast<int>(std::min<std::size_t>(end - zerosAt, kMaximumExponentDigits));
    const std::int64_t exponent = number_.IsZero() ? 0 : number_.scale - layout_.decimalPosition;
    AppendExponent(out_, exponent, letter, zeros, alwaysSign);
    scientific_ = false;
    return end;
  }

  std::string& out_;
  const DecimalNumber& number_;
  const SectionLayout& layout_;
  bool scientific_;
  std::int64_t firstZero_ = 0;
  std::int64_t lastZero_ = 0;
  std::int64_t position_ = 0;  // integer position of the next placeholder (1 = units)
  std::int64_t pending_ = 0;   // >0: digits still to write first; <0: placeholders to pass
  std::int64_t nextSeparator_ = 0;
  std::size_t next_ = 0;  // next digit of the number
  bool decimalWritten_ = false;
};

}  // namespace

void AppendCustomNumericFormat(std::string& out, DecimalNumber& number, std::string_view pattern) {
  std::size_t section = FindSection(pattern, number.IsZero()   ? kZeroSection
                                             : number.negative ? kNegativeSection
                                                               : kPositiveSection);
  SectionLayout layout;
  while (true) {
    layout = ScanSection(pattern, section);
    if (number.IsZero()) break;
    number.scale += layout.scaleAdjust;
    number.Round(layout.scientific ? layout.digitCount
                                   : number.scale + layout.digitCount - layout.decimalPosition);
    if (!number.IsZero()) break;
    // Rounded away to nothing: the zero section, if there is one, shows it.
    const std::size_t zeroSection = FindSection(pattern, kZeroSection);
    if (zeroSection == section) break;
    section = zeroSection;
  }
  // Only the first section carries the sign: the others write their own.
  if (number.negative && section == 0) out += '-';
  SectionWriter(out, number, layout).Write(pattern, section);
}

}  // namespace Velmora::format_detail
