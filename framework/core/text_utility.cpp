/*
 * Converts UTF-8 text to upper, lower, sentence or title case by decoding it to an ICU UTF-16
 * string, mapping its code points and encoding the result. ToCase picks the path by format and
 * hands sentence and title case to their own methods. Every casing except Raw goes through
 * MapCodePoint, which is where the one-to-one rule and the Turkic i are kept. Indexes are UTF-16
 * units and advance with moveIndex32, so a surrogate pair is not split.
 */
#include "framework/core/text_utility.h"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <unicode/brkiter.h>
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

// Returns a copy, empty when the text is all white space. The end moves back by whole code points,
// so a surrogate pair at the end is tested as one character.
icu::UnicodeString Trimmed(const icu::UnicodeString& text) {
  int32_t start = 0;
  int32_t end = text.length();
  while (start < end && IsWhiteSpaceAt(text, start)) start = text.moveIndex32(start, 1);
  while (end > start && IsWhiteSpaceAt(text, text.moveIndex32(end, -1))) end = text.moveIndex32(end, -1);
  return icu::UnicodeString(text, start, end - start);
}

// Casing maps each code point to exactly one (Unicode's simple case mappings), so a text keeps
// its length: "straße" upper-cases to "STRAßE", not "STRASSE". The only rules of a culture
// that fit one-to-one are the Turkic dotted and dotless i; Lithuanian's rules add or drop
// combining dots and so have no one-to-one form.
bool IsTurkic(const icu::Locale& locale) {
  // Only the language counts, so "tr-TR" and "tr-CY" both match. The view points into the locale
  // and must not outlive it.
  const std::string_view language = locale.getLanguage();
  return language == "tr" || language == "az";
}

enum class Casing { Upper, Lower, Title };

UChar32 MapCodePoint(UChar32 c, Casing casing, bool turkic) {
  switch (casing) {
    case Casing::Upper:
    case Casing::Title:
      if (turkic && c == U'i') return 0x0130;
      // Title and upper case differ for digraph letters: U+01C6 becomes U+01C5 as a title letter
      // and U+01C4 in upper case.
      return casing == Casing::Upper ? u_toupper(c) : u_totitle(c);
    case Casing::Lower:
      if (turkic && c == U'I') return 0x0131;
      if (turkic && c == 0x0130) return U'i';
      return u_tolower(c);
  }
  return c;
}

void AppendMapped(icu::UnicodeString& out, const icu::UnicodeString& text, int32_t start, int32_t end, Casing casing,
                  const icu::Locale& locale) {
  const bool turkic = IsTurkic(locale);
  for (int32_t i = start; i < end; i = text.moveIndex32(i, 1)) out.append(MapCodePoint(text.char32At(i), casing, turkic));
}

icu::UnicodeString Mapped(const icu::UnicodeString& text, Casing casing, const icu::Locale& locale) {
  icu::UnicodeString out;
  AppendMapped(out, text, 0, text.length(), casing, locale);
  return out;
}

// Leading white space kept, first character upper-cased, the rest lower-cased.
void AppendSentence(icu::UnicodeString& out, const icu::UnicodeString& piece, const icu::Locale& locale) {
  int32_t first = 0;
  while (first < piece.length() && IsWhiteSpaceAt(piece, first)) first = piece.moveIndex32(first, 1);
  // For " WORLD" first is 1 and afterFirst is 2, so the space is copied, W is upper-cased and
  // "ORLD" is lowered.
  const int32_t afterFirst = piece.moveIndex32(first, 1);
  out.append(piece, 0, first);
  AppendMapped(out, piece, first, afterFirst, Casing::Upper, locale);
  AppendMapped(out, piece, afterFirst, piece.length(), Casing::Lower, locale);
}

// Where a word's title letter is: its first letter, number, symbol or private-use character
// (so "(hello" titles the h), as ICU's title casing adjusts.
bool StartsTitle(UChar32 c) {
  // A digit counts, so in "3rd" the title position is the 3 and the r stays lower case.
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_S_MASK | U_GC_CO_MASK)) != 0;
}

}  // namespace

std::string TextUtility::ToCase(std::string_view text, TextCaseFormat format, const std::optional<Culture>& culture) {
  switch (format) {
    case TextCaseFormat::Raw:
      return std::string(text);
    case TextCaseFormat::UpperCase:
      // The temporary Culture lives until the end of the full expression, so the locale reference
      // stays valid during the mapping.
      return ToUtf8(Mapped(FromUtf8(text), Casing::Upper, Resolve(culture).locale()));
    case TextCaseFormat::LowerCase:
      return ToUtf8(Mapped(FromUtf8(text), Casing::Lower, Resolve(culture).locale()));
    case TextCaseFormat::SentenceCase:
      return ToSentenceCase(text, ".", culture);
    case TextCaseFormat::TitleCase:
      return ToTitleCase(text, culture);
  }
  throw std::out_of_range("Unsupported TextCaseFormat (Parameter 'format')");
}

std::string TextUtility::ToSentenceCase(std::string_view text, std::string_view delimiter,
                                        const std::optional<Culture>& culture) {
  // Tested before the delimiter, so an empty text gives an empty result even with an empty
  // delimiter.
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
  // For "a.b." the split gives "a", "b" and an empty tail. The tail goes, and endsWithDelimiter
  // makes the loop below put the final delimiter back after "b".
  if (endsWithDelimiter) pieces.pop_back();

  icu::UnicodeString result;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const icu::UnicodeString& piece = pieces[i];
    // Skipping happens before the delimiter is appended: "a. .b" has the pieces "a", " " and "b"
    // and becomes "A.B".
    if (Trimmed(piece).isEmpty()) continue;
    AppendSentence(result, piece, locale);
    if (endsWithDelimiter || i + 1 < pieces.size()) result.append(separator);
  }
  return ToUtf8(result);
}

std::string TextUtility::ToTitleCase(std::string_view text, const std::optional<Culture>& culture) {
  if (text.empty()) return std::string(text);
  // Lowering comes first because the loop below changes at most one character per word; without it
  // "HELLO" would keep its capitals.
  icu::UnicodeString lowered = Mapped(FromUtf8(text), Casing::Lower, Resolve(culture).locale());
  const Culture current = Culture::CurrentCulture();
  const bool turkic = IsTurkic(current.locale());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(current.locale(), status));
  // Without word boundaries no title letter can be placed, so the lowered text is returned in
  // place of an error.
  if (U_FAILURE(status) || !words) return ToUtf8(lowered);
  words->setText(lowered);
  // The segments between boundaries include spaces and punctuation; those hold no title character
  // and pass through unchanged.
  for (int32_t start = words->first(), end = words->next(); end != icu::BreakIterator::DONE;
       start = end, end = words->next()) {
    for (int32_t i = start; i < end; i = lowered.moveIndex32(i, 1)) {
      const UChar32 c = lowered.char32At(i);
      if (!StartsTitle(c)) continue;
      // Simple mappings of BMP letters stay in the BMP, so the replacement has the same length.
      const UChar32 titled = MapCodePoint(c, Casing::Title, turkic);
      // A title form of another length would shift the word boundaries after it, so it is not
      // applied.
      if (titled != c && U16_LENGTH(titled) == U16_LENGTH(c)) {
        lowered.replace(i, U16_LENGTH(c), icu::UnicodeString(titled));
      }
      break;
    }
  }
  return ToUtf8(lowered);
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool /*rightToLeft*/,
                                                                TextCaseFormat format,
                                                                const std::optional<Culture>& culture) {
  return ToCase(text, format, culture);
}

}  // namespace Velmora::Utility
