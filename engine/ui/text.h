#pragma once
// A UI label: a string drawn with a Font inside the rect. Settings follow the original
// engine's Text; Layout() gives the glyph quads the renderer draws, cached until the text,
// a setting, the rect or the font atlas changes. Game labels (the localised Label) derive
// from it and may widen the preferred size.
#include <memory>
#include <string>

#include "engine/render/text/font.h"
#include "engine/render/text/text_anchor.h"
#include "engine/render/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  // Starts with the built-in font (null, and an error logged by Font, when it is missing).
  Text();

  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  bool supportRichText = true;

  // Screen pixels per canvas unit: glyphs are rasterised at fontSize × this.
  float pixelsPerUnit() const;
  // Settings as the layout sees them, for a rectangle of the given size.
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;

  // Width of the text on one line, and height wrapped to the rect's width, in canvas units.
  virtual float preferredWidth() const;
  virtual float preferredHeight() const;

  // The text laid out in the current rect; valid until the next call.
  const TextLayoutResult& Layout();

  std::shared_ptr<Texture2D> mainTexture() const override { return font ? font->texture() : nullptr; }

 protected:
  void OnPopulateMesh(UIMesh& mesh) override;

 private:
  struct CacheKey {
    std::string text;
    Font* font = nullptr;
    std::uint64_t atlasGeneration = 0;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 0;
    int maxSize = 0;
    bool richText = false;
    Color color;
    Vector2 extents;
    Vector2 pivot;
    float scale = 0.0f;
    bool operator==(const CacheKey& other) const;
  };
  CacheKey CurrentKey(const TextGenerationSettings& settings) const;

  bool cached_ = false;
  CacheKey cacheKey_;
  TextLayoutResult layout_;
};

}  // namespace engine
