// The code points of bidirectional class R or AL that right-to-left detection recognises.
// The table is fixed rather than taken from ICU so that the answer does not move with the
// ICU version installed on the player's machine.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "framework/core/text_utility.h"

namespace Velmora::Utility {
namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;  // inclusive
};

// Sorted and disjoint, so a binary search on `last` finds the only candidate range.
constexpr std::array<CodePointRange, 66> kRightToLeftRanges{{
    {0x05BE, 0x05BE},   {0x05C0, 0x05C0},   {0x05C3, 0x05C3},   {0x05C6, 0x05C6},   {0x05D0, 0x05EA},
    {0x05F0, 0x05F4},   {0x0608, 0x0608},   {0x060B, 0x060B},   {0x060D, 0x060D},   {0x061B, 0x061B},
    {0x061E, 0x064A},   {0x066D, 0x066F},   {0x0671, 0x06D5},   {0x06E5, 0x06E6},   {0x06EE, 0x06EF},
    {0x06FA, 0x070D},   {0x0710, 0x0710},   {0x0712, 0x072F},   {0x074D, 0x07A5},   {0x07B1, 0x07B1},
    {0x07C0, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FA},   {0x0800, 0x0815},   {0x081A, 0x081A},
    {0x0824, 0x0824},   {0x0828, 0x0828},   {0x0830, 0x083E},   {0x0840, 0x0858},   {0x085E, 0x085E},
    {0x200F, 0x200F},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},   {0xFB2A, 0xFB36},   {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E},   {0xFB40, 0xFB41},   {0xFB43, 0xFB44},   {0xFB46, 0xFBC1},   {0xFBD3, 0xFD3D},
    {0xFD50, 0xFD8F},   {0xFD92, 0xFDC7},   {0xFDF0, 0xFDFC},   {0xFE70, 0xFE74},   {0xFE76, 0xFEFC},
    {0x10800, 0x10805}, {0x10808, 0x10808}, {0x1080A, 0x10835}, {0x10837, 0x10838}, {0x1083C, 0x1083C},
    {0x1083F, 0x10855}, {0x10857, 0x1085F}, {0x10900, 0x1091B}, {0x10920, 0x10939}, {0x1093F, 0x1093F},
    {0x10A00, 0x10A00}, {0x10A10, 0x10A13}, {0x10A15, 0x10A17}, {0x10A19, 0x10A33}, {0x10A40, 0x10A47},
    {0x10A50, 0x10A58}, {0x10A60, 0x10A7F}, {0x10B00, 0x10B35}, {0x10B40, 0x10B55}, {0x10B58, 0x10B72},
    {0x10B78, 0x10B7F},
}};

// A range may begin right after the one before it but must not share a code point with it, hence
// the >= on the previous last.
constexpr bool RangesAreSortedAndDisjoint() {
  for (std::size_t i = 0; i < kRightToLeftRanges.size(); ++i) {
    if (kRightToLeftRanges[i].first > kRightToLeftRanges[i].last) return false;
    if (i > 0 && kRightToLeftRanges[i - 1].last >= kRightToLeftRanges[i].first) return false;
  }
  return true;
}
// Checked while compiling, so a wrongly placed table entry stops the build before
// IsRightToLeftCodePoint could search an unsorted table.
static_assert(RangesAreSortedAndDisjoint());

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // The false says the text need not be NUL-terminated; ICU reads it in place without copying. A
  // lone surrogate comes out as U+FFFD, so only the hex dump in an error message shows the
  // original unit.
  icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  icu::UnicodeString converted = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return std::u16string(converted.getBuffer(), static_cast<std::size_t>(converted.length()));
}

// UTF-16 units as four upper-case hexadecimal digits each, separated by single spaces.
std::string HexDump(std::u16string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string dump;
  dump.reserve(text.size() * 5);
  for (char16_t unit : text) {
    if (!dump.empty()) dump.push_back(' ');
    // Takes the unit four bits at a time from the top: 0x05D0 gives 0, 5, D, 0.
    for (int shift = 12; shift >= 0; shift -= 4) dump.push_back(kDigits[(unit >> shift) & 0x0F]);
  }
  return dump;
}

// The code point at the position; throws std::invalid_argument naming why there is none.
char32_t CodePointAt(std::u16string_view text, std::size_t position) {
  if (position >= text.size()) {
    throw std::invalid_argument("Index " + std::to_string(position) + " is outside a text of " +
                                std::to_string(text.size()) + " UTF-16 units.");
  }
  const char16_t unit = text[position];
  if (U16_IS_LEAD(unit)) {
    if (position + 1 < text.size() && U16_IS_TRAIL(text[position + 1])) {
      // D802 followed by DC00 gives U+10800, the first code point of a range in the table.
      return U16_GET_SUPPLEMENTARY(unit, text[position + 1]);
    }
    throw std::invalid_argument("Found a high surrogate char without a following low surrogate at index: " +
                                std::to_string(position) + ".");
  }
  // A position on the second half of a valid pair ends here too, because the unit before it is not
  // examined.
  if (U16_IS_TRAIL(unit)) {
    throw std::invalid_argument("Found a low surrogate char without a preceding high surrogate at index: " +
                                std::to_string(position) + ".");
  }
  return unit;
}

// Both forms of IsCharacterRAndAlCat and the scans come through here, so they report a bad
// position in the same way: the text, its hex dump and the cause from CodePointAt.
bool IsRightToLeftAt(std::u16string_view text, std::size_t position) {
  char32_t codePoint = 0;
  try {
    codePoint = CodePointAt(text, position);
  } catch (const std::invalid_argument& failure) {
    throw std::invalid_argument("Exception in Right-To-Left text validation.\nOriginal string:\n" + Utf16ToUtf8(text) +
                                "\nHex string dump:\n" + HexDump(text) + "\nInner exception:\n" + failure.what());
  }
  return TextUtility::IsRightToLeftCodePoint(codePoint);
}

}  // namespace

bool TextUtility::IsRightToLeftCodePoint(char32_t codePoint) {
  // Finds the first range whose last is not below the code point. For U+05D5 that is 05D0 to 05EA,
  // which contains it; for U+05BF it is 05C0, whose first is higher, so the answer is false. Past
  // the last range the search gives end.
  auto candidate = std::lower_bound(kRightToLeftRanges.begin(), kRightToLeftRanges.end(), codePoint,
                                    [](const CodePointRange& range, char32_t value) { return range.last < value; });
  return candidate != kRightToLeftRanges.end() && candidate->first <= codePoint;
}

bool TextUtility::IsCharacterRAndAlCat(std::u16string_view text, std::size_t position) {
  return IsRightToLeftAt(text, position);
}

bool TextUtility::IsCharacterRAndAlCat(std::string_view text, std::size_t position) {
  return IsRightToLeftAt(Utf8ToUtf16(text), position);
}

bool TextUtility::IsAnyCharacterRightToLeft(std::u16string_view text) {
  for (std::size_t position = 0; position < text.size(); ++position) {
    // The scan stops at the first match, so a broken surrogate later in the text is not reported;
    // one before it throws.
    if (IsRightToLeftAt(text, position)) return true;
    // A lead unit here is known to have its trail, or the call above would have thrown. Without
    // the skip the next step would land on the trail and throw.
    if (U16_IS_LEAD(text[position])) ++position;  // the pair was read as one code point
  }
  return false;
}

bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
  if (text.empty()) return false;
  // Decoding from UTF-8 yields well-formed UTF-16, with U+FFFD for bad bytes, so this form does
  // not meet the surrogate error.
  return IsAnyCharacterRightToLeft(std::u16string_view(Utf8ToUtf16(text)));
}

}  // namespace Velmora::Utility
