/*
 * Turns UTF-8 text from logical into display order with FriBidi. LogicalToVisual decodes the text,
 * composes pairs from the table that LoadData fills, cuts the result into paragraphs and hands
 * them in order to ReorderParagraph, which passes the base direction on from one to the next. The
 * pieces are joined with their separators and encoded again. The scratch vectors are overwritten
 * for each non-empty paragraph and keep their capacity between calls.
 */
#include "framework/localization/bidi_engine.h"

#include <charconv>
#include <set>
#include <stdexcept>

#include <fribidi.h>
#include <nlohmann/json.hpp>

#include "framework/core/utf8_text.h"

namespace Velmora::Localization {
namespace {

constexpr char32_t kLigatureFiller = 0xFEFF;

char32_t ParseCodePoint(std::string_view text, std::string_view where) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // from_chars stops at the first character that is not a hexadecimal digit, so the end must be
  // reached as well: "0622" gives 0x622, while "06G2" stops after "06" and is rejected, as is a
  // "0x" prefix.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0x10FFFF) {
    throw std::runtime_error(std::string(where) + ": \"" + std::string(text) + "\" is not a hexadecimal code point");
  }
  return value;
}

std::vector<char32_t> ParseSequence(std::string_view text, std::string_view where) {
  std::vector<char32_t> sequence;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t space = text.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? text.size() : space;
    // Repeated spaces give empty pieces, which are skipped. For "0627 0653" the pieces are 0 to 4
    // and 5 to 9; start then becomes 10 and ends the loop.
    if (end > start) sequence.push_back(ParseCodePoint(text.substr(start, end - start), where));
    start = end + 1;
  }
  return sequence;
}

bool IsParagraphSeparator(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x2029; }

}  // namespace

void BidiEngine::LoadData(std::string_view json) {
  nlohmann::json data;
  try {
    data = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(error.what());
  }
  if (!data.is_object()) throw std::runtime_error(std::string("the data is a JSON ") + data.type_name() + ", not an object");
  const auto decompositions = data.find("decompositions");
  if (decompositions == data.end() || !decompositions->is_object()) {
    throw std::runtime_error("\"decompositions\" is missing or not an object of code point -> code points");
  }
  std::set<char32_t> excluded;
  if (const auto exclusions = data.find("compositionExclusions"); exclusions != data.end()) {
    if (!exclusions->is_array()) throw std::runtime_error("\"compositionExclusions\" is not a list of code points");
    for (const auto& entry : *exclusions) {
      if (!entry.is_string()) throw std::runtime_error("\"compositionExclusions\" holds a value that is not a text");
      excluded.insert(ParseCodePoint(entry.get_ref<const std::string&>(), "compositionExclusions"));
    }
  }
  std::map<std::pair<char32_t, char32_t>, char32_t> compositions;
  for (const auto& [composite, sequence] : decompositions->items()) {
    const std::string where = "decompositions." + composite;
    if (!sequence.is_string()) throw std::runtime_error(where + " is not a text of code points");
    const char32_t compositeCode = ParseCodePoint(composite, where);
    const std::vector<char32_t> parts = ParseSequence(sequence.get_ref<const std::string&>(), where);
    if (parts.empty()) throw std::runtime_error(where + " is empty");
    // Entries with one part or more than two are checked but not stored. "0622": "0627 0653" is
    // stored as (0x627, 0x653) -> 0x622.
    if (parts.size() == 2 && !excluded.contains(compositeCode)) compositions[{parts[0], parts[1]}] = compositeCode;
  }
  // Reached only when every entry has parsed, so a throw above leaves the table in use untouched.
  compositions_ = std::move(compositions);
}

void BidiEngine::Preallocate(std::size_t codePoints) {
  logical_.reserve(codePoints);
  visual_.reserve(codePoints);
}

// Works left to right and looks up the last output code point together with the next input one, so
// a composed result can combine again with what follows. Only neighbours combine: a mark that
// stays uncomposed between a letter and a later mark keeps those two apart.
void BidiEngine::Compose(std::u32string& text) const {
  if (compositions_.empty() || text.size() < 2) return;
  std::u32string composed;
  composed.reserve(text.size());
  for (char32_t c : text) {
    if (!composed.empty()) {
      const auto found = compositions_.find({composed.back(), c});
      if (found != compositions_.end()) {
        composed.back() = found->second;
        continue;
      }
    }
    composed.push_back(c);
  }
  text = std::move(composed);
}

std::u32string BidiEngine::ReorderParagraph(std::u32string_view paragraph, std::uint32_t& direction) {
  if (paragraph.empty()) return {};
  logical_.assign(paragraph.begin(), paragraph.end());
  // FriBidi writes one output code point for each input one, so the buffer needs the full length
  // even when ligatures form.
  visual_.assign(paragraph.size(), 0);
  FriBidiParType baseDirection = direction;
  const FriBidiLevel levels = fribidi_log2vis(logical_.data(), static_cast<FriBidiStrIndex>(logical_.size()),
                                              &baseDirection, visual_.data(), nullptr, nullptr, nullptr);
  // Zero levels means that FriBidi failed; the paragraph stays in logical order and the carried
  // direction is unchanged.
  if (levels == 0) return std::u32string(paragraph);
  // A following paragraph without strong characters keeps this one's direction.
  direction = FRIBIDI_IS_RTL(baseDirection) ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
  std::u32string out;
  out.reserve(visual_.size());
  for (std::uint32_t c : visual_) {
    // This also drops a U+FEFF that was already in the input.
    if (c != kLigatureFiller) out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

std::string BidiEngine::LogicalToVisual(std::string_view text) {
  std::u32string logical = Utility::Utf8Text::Decode(text);
  Compose(logical);
  std::u32string out;
  out.reserve(logical.size());
  std::uint32_t direction = FRIBIDI_PAR_ON;
  std::size_t start = 0;
  // Runs one step past the end to flush the last paragraph, which has no separator. "ab\ncd" is
  // cut at i = 2 into "ab" and at i = 5 into "cd". Between "\r" and "\n" lies an empty paragraph,
  // which adds nothing and leaves the direction alone.
  for (std::size_t i = 0; i <= logical.size(); ++i) {
    if (i < logical.size() && !IsParagraphSeparator(logical[i])) continue;
    out += ReorderParagraph(std::u32string_view(logical).substr(start, i - start), direction);
    if (i < logical.size()) out.push_back(logical[i]);
    start = i + 1;
  }
  return Utility::Utf8Text::Encode(out);
}

}  // namespace Velmora::Localization
