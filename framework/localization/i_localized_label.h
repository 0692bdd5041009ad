#pragma once
// What a label offers its LocalizedLabelController: its font and sizes to measure with, and
// the way to show the result. Sizes are in the label's own units.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/text/font.h"

namespace Velmora::Localization {

class ILocalizedLabel {
 public:
  virtual ~ILocalizedLabel() = default;

  // The UI object, named in log lines.
  virtual const engine::Object* Context() const = 0;
  virtual std::shared_ptr<engine::Font> Font() const = 0;
  virtual void SetFont(std::shared_ptr<engine::Font> font) = 0;
  // The size the label was designed with; fitting only ever scales it down.
  virtual int FontSize() const = 0;
  virtual engine::FontStyle FontStyle() const = 0;
  virtual float FontPixelScale() const = 0;
  virtual float MaximumWidth() const = 0;
  virtual float MaximumHeight() const = 0;
  virtual float LineSpacing() const = 0;
  // Whether the text is fitted into the maximum size.
  virtual bool Resize() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool SupportRichText() const = 0;
  virtual void ApplyScale(float scale) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void Updated() = 0;
};

}  // namespace Velmora::Localization
