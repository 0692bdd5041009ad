#include "framework/core/text_utility.h"

#include <stdexcept>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace Velmora::Utility {
namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

Culture Resolve(const std::optional<Culture>& culture) { return culture ? *culture : Culture::CurrentCulture(); }

bool IsWhiteSpaceAt(const icu::UnicodeString& text, int32_t index) {
  return u_isUWhiteSpace(text.char32At(index)) != 0;
}

icu::UnicodeString Trimmed(const icu::UnicodeString& text) {
  int32_t start = 0;
  int32_t end = text.length();
  while (start < end && IsWhiteSpaceAt(text, start)) start = text.moveIndex32(start, 1);
  while (end > start && IsWhiteSpaceAt(text, text.moveIndex32(end, -1))) end = text.moveIndex32(end, -1);
  return icu::UnicodeString(text, start, end - start);
}

// Leading white space kept, first character upper-cased, the rest lower-cased.
void AppendSentence(icu::UnicodeString& out, const icu::UnicodeString& piece, const icu::Locale& locale) {
  int32_t first = 0;
  while (first < piece.length() && IsWhiteSpaceAt(piece, first)) first = piece.moveIndex32(first, 1);
  const int32_t afterFirst = piece.moveIndex32(first, 1);
  out.append(piece, 0, first);
  out.append(icu::UnicodeString(piece.tempSubStringBetween(first, afterFirst)).toUpper(locale));
  out.append(icu::UnicodeString(piece.tempSubString(afterFirst)).toLower(locale));
}

}  // namespace

std::string TextUtility::ToCase(std::string_view text, TextCaseFormat format, const std::optional<Culture>& culture) {
  switch (format) {
    case TextCaseFormat::Raw:
      return std::string(text);
    case TextCaseFormat::UpperCase:
      return ToUtf8(FromUtf8(text).toUpper(Resolve(culture).locale()));
    case TextCaseFormat::LowerCase:
      return ToUtf8(FromUtf8(text).toLower(Resolve(culture).locale()));
    case TextCaseFormat::SentenceCase:
      return ToSentenceCase(text, ".", culture);
    case TextCaseFormat::TitleCase:
      return ToTitleCase(text, culture);
  }
  throw std::out_of_range("Unsupported TextCaseFormat (Parameter 'format')");
}

std::string TextUtility::ToSentenceCase(std::string_view text, std::string_view delimiter,
                                        const std::optional<Culture>& culture) {
  if (text.empty()) return std::string(text);
  if (delimiter.empty()) {
    throw std::invalid_argument("TextUtility::ToSentenceCase: the delimiter is empty; pass the text that ends a sentence, such as \".\"");
  }
  const icu::UnicodeString trimmed = Trimmed(FromUtf8(text));
  const icu::UnicodeString separator = FromUtf8(delimiter);
  const Culture resolved = Resolve(culture);
  const icu::Locale& locale = resolved.locale();
  const bool endsWithDelimiter = trimmed.endsWith(separator);

  // Read-only aliases into `trimmed`, which outlives them.
  std::vector<icu::UnicodeString> pieces;
  int32_t start = 0;
  for (int32_t found = trimmed.indexOf(separator); found >= 0; found = trimmed.indexOf(separator, start)) {
    pieces.push_back(trimmed.tempSubStringBetween(start, found));
    start = found + separator.length();
  }
  pieces.push_back(trimmed.tempSubString(start));
  if (endsWithDelimiter) pieces.pop_back();

  icu::UnicodeString result;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const icu::UnicodeString& piece = pieces[i];
    if (Trimmed(piece).isEmpty()) continue;
    AppendSentence(result, piece, locale);
    if (endsWithDelimiter || i + 1 < pieces.size()) result.append(separator);
  }
  return ToUtf8(result);
}

std::string TextUtility::ToTitleCase(std::string_view text, const std::optional<Culture>& culture) {
  if (text.empty()) return std::string(text);
  icu::UnicodeString lowered = FromUtf8(text).toLower(Resolve(culture).locale());
  // A null break iterator makes ICU use the word breaks of the locale passed.
  lowered.toTitle(nullptr, Culture::CurrentCulture().locale());
  return ToUtf8(lowered);
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool /*rightToLeft*/,
                                                                TextCaseFormat format,
                                                                const std::optional<Culture>& culture) {
  return ToCase(text, format, culture);
}

}  // namespace Velmora::Utility
