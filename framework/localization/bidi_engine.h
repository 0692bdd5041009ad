#pragma once
// Logical-to-visual reordering of text for display, over FriBidi: the Unicode Bidirectional
// Algorithm paragraph by paragraph, with mirroring and Arabic contextual shaping (initial,
// medial, final and isolated forms, lam-alef ligatures).
//
// The data resource ("Localization/nbidi") adds the canonical compositions the shaper needs
// precomposed: a text typed as alef + combining madda becomes U+0622 first, so that it shapes
// and ligates like the precomposed letter. Its form:
//   { "decompositions": { "0622": "0627 0653", ... }, "compositionExclusions": [ "0958", ... ] }
// (hexadecimal code points); every decomposition of two code points whose composite is not
// excluded composes. Without the data the reordering works the same on precomposed text.
//
// Not thread-safe: the scratch buffers are the engine's own. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::Localization {

class BidiEngine {
 public:
  // Replaces the composition data. Throws std::runtime_error naming the fault when the text
  // is not JSON of the form above; the previous data then stays.
  void LoadData(std::string_view json);
  std::size_t CompositionCount() const { return compositions_.size(); }

  // Reserves the scratch buffers for texts of up to this many code points.
  void Preallocate(std::size_t codePoints);

  // The text in display order. Paragraphs (split at line feeds, carriage returns and U+2029)
  // keep their separators and take their base direction from their first strong character,
  // or from the paragraph before when they have none. The fillers the ligatures leave
  // (U+FEFF) are removed; they have no glyph and take no room.
  std::string LogicalToVisual(std::string_view text);

 private:
  void Compose(std::u32string& text) const;
  std::u32string ReorderParagraph(std::u32string_view paragraph, std::uint32_t& direction);

  std::map<std::pair<char32_t, char32_t>, char32_t> compositions_;
  std::vector<std::uint32_t> logical_;
  std::vector<std::uint32_t> visual_;
};

}  // namespace Velmora::Localization
