#pragma once
// Text drawn in the world (score boards, floating labels), laid out by the backend with the
// font. The contract with backends: one font pixel is characterSize / 10 world units, so a
// line of a 10-pixel font at characterSize 1 is one unit tall.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/text/font.h"
#include "engine/render/text/text_anchor.h"

namespace engine {

// Numbers as the original engine stores them.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Component {
 public:
  std::string text;                 // UTF-8
  std::shared_ptr<Font> font;       // null: the built-in default font
  int fontSize = 0;                 // pixels; 0 uses the font's own size
  FontStyle fontStyle = FontStyle::Normal;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  float tabSize = 4.0f;
  bool richText = true;
  float offsetZ = 0.0f;
  Color color = Color::white;

  // Text meshes on active objects, for backends.
  static const std::vector<TextMesh*>& ActiveTextMeshes() { return Enabled(); }

  ~TextMesh() override { std::erase(Enabled(), this); }

 protected:
  void OnEnable() override {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
  }
  void OnDisable() override { std::erase(Enabled(), this); }

 private:
  static std::vector<TextMesh*>& Enabled() {
    static std::vector<TextMesh*> meshes;
    return meshes;
  }
};

}  // namespace engine
