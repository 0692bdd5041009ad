#pragma once
// A screen-space canvas on a known screen, and builders for UI elements under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  // 1000 × 2000 pixels with no scaler: one canvas unit is one pixel.
  UiFixture() { engine::Screen::SetSize(1000, 2000); }

  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject& object = world.scene().CreateObject<engine::RectTransform>(name);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.Refresh();
    return canvas;
  }

  // A fixed-size element anchored at its parent's centre; position is the anchored position.
  engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                                  engine::Vector2 size) {
    engine::GameObject& object = world.scene().CreateObject<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  template <class T>
  T& MakeGraphic(const std::string& name, engine::Transform& parent, engine::Vector2 position, engine::Vector2 size) {
    return MakeRect(name, parent, position, size).gameObject().AddComponent<T>();
  }

  // A data folder of its own also points Application back at the build's packaged files
  // (fonts), whatever an earlier test in the process configured.
  testsupport::TestWorld world{testsupport::TestWorldSettings{.dataDirectory = true}};
};

}  // namespace uitest
