/*
 * Gathers the label's fields into TextGenerationSettings, lets TextLayout do the measuring and
 * glyph placement, and keeps the last result. Layout() builds a key from all inputs on each call
 * and regenerates only when the key differs, so the public fields can be written directly with no
 * dirty flag. OnPopulateMesh copies the cached quads into the mesh.
 */
#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Text::Text() : font(Font::GetDefault()) {}

// Without a canvas, one unit counts as one pixel.
float Text::pixelsPerUnit() const {
  const Canvas* owner = canvas();
  return owner != nullptr ? owner->scaleFactor() : 1.0f;
}

// The extents are a parameter because measuring and drawing need different ones; the other
// settings are the same for both. The pivot keeps its default when there is no rect transform.
TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings settings;
  settings.font = font;
  settings.fontSize = fontSize;
  settings.fontStyle = fontStyle;
  settings.color = color;
  settings.lineSpacing = lineSpacing;
  settings.richText = supportRichText;
  settings.textAnchor = alignment;
  settings.horizontalOverflow = horizontalOverflow;
  settings.verticalOverflow = verticalOverflow;
  settings.resizeTextForBestFit = resizeTextForBestFit;
  settings.resizeTextMinSize = resizeTextMinSize;
  settings.resizeTextMaxSize = resizeTextMaxSize;
  settings.generationExtents = extents;
  if (const RectTransform* rect = rectTransform()) settings.pivot = rect->pivot();
  settings.scaleFactor = pixelsPerUnit();
  return settings;
}

float Text::preferredWidth() const {
  // Zero extents, because the width wanted is that of the unwrapped text, whatever the rect's
  // size.
  return TextLayout::GetPreferredWidth(text, GetGenerationSettings(Vector2::zero));
}

float Text::preferredHeight() const {
  const RectTransform* rect = rectTransform();
  // The height depends on where lines wrap, so the real width goes in and the height is left at 0.
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  return TextLayout::GetPreferredHeight(text, GetGenerationSettings({width, 0.0f}));
}

// A new setting that affects the layout has to be added to CacheKey, to CurrentKey and here, or
// changing it would leave the old quads in use.
bool Text::CacheKey::operator==(const CacheKey& other) const {
  // Exact float comparisons on purpose: any change at all must regenerate.
  return text == other.text && font == other.font && atlasGeneration == other.atlasGeneration &&
         fontSize == other.fontSize && fontStyle == other.fontStyle && alignment == other.alignment &&
         lineSpacing == other.lineSpacing && horizontalOverflow == other.horizontalOverflow &&
         verticalOverflow == other.verticalOverflow && bestFit == other.bestFit && minSize == other.minSize &&
         maxSize == other.maxSize && richText == other.richText && color.r == other.color.r &&
         color.g == other.color.g && color.b == other.color.b && color.a == other.color.a &&
         extents.x == other.extents.x && extents.y == other.extents.y && pivot.x == other.pivot.x &&
         pivot.y == other.pivot.y && scale == other.scale;
}

Text::CacheKey Text::CurrentKey(const TextGenerationSettings& settings) const {
  CacheKey key;
  key.text = text;
  // Held as a plain pointer, used for identity alone; the key does not keep the font alive.
  key.font = font.get();
  key.atlasGeneration = font ? font->atlasGeneration() : 0;
  key.fontSize = fontSize;
  key.fontStyle = fontStyle;
  key.alignment = alignment;
  key.lineSpacing = lineSpacing;
  key.horizontalOverflow = horizontalOverflow;
  key.verticalOverflow = verticalOverflow;
  key.bestFit = resizeTextForBestFit;
  key.minSize = resizeTextMinSize;
  key.maxSize = resizeTextMaxSize;
  key.richText = supportRichText;
  key.color = color;
  key.extents = settings.generationExtents;
  key.pivot = settings.pivot;
  key.scale = settings.scaleFactor;
  return key;
}

// The returned reference is to layout_, which the next regeneration overwrites.
const TextLayoutResult& Text::Layout() {
  const RectTransform* rect = rectTransform();
  const Vector2 extents = rect != nullptr ? rect->rect().size() : Vector2::zero;
  const TextGenerationSettings settings = GetGenerationSettings(extents);
  CacheKey key = CurrentKey(settings);
  // The flag matters on the first call, when cacheKey_ holds defaults and no layout has been made.
  if (cached_ && key == cacheKey_) return layout_;
  layout_ = TextLayout::Generate(text, settings);
  // Generating can grow the atlas; the quads already carry the grown atlas's uv.
  key.atlasGeneration = font ? font->atlasGeneration() : 0;
  // Stored with the generation read after generating. With the earlier number, a layout that grew
  // the atlas would miss the cache on the next call and be made again for nothing.
  cacheKey_ = std::move(key);
  cached_ = true;
  return layout_;
}

void Text::OnPopulateMesh(UIMesh& mesh) {
  for (const GlyphQuad& quad : Layout().quads) mesh.AddQuad(quad.min, quad.max, quad.color, quad.uvMin, quad.uvMax);
}

}  // namespace engine
