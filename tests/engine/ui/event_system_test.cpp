/*
 * Checks which UI graphics a ray cast reports at a screen point, in what order, and whether a
 * touch counts as being over the UI. Most tests build canvases and images, then compare the names
 * hit at a point with an expected list, front to back. The canvases are at scale 1 on a 1000 ×
 * 2000 screen, so (500, 1000) is the centre, where a graphic with zero offset sits. The touch test
 * instead goes through scripted input and a frame.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Adds an event system to the fixture's world. The base class is built first, so the world already
// exists when the constructor body uses it.
class EventSystemTest : public uitest::UiFixture {
 protected:
  EventSystemTest() { system = &world.scene().CreateObject("EventSystem").AddComponent<EventSystem>(); }

  // Returns the names of the hit objects in the order RaycastAll gave them, so comparing with a
  // list checks both the set of hits and their order. A miss gives an empty list.
  std::vector<std::string> HitNames(Vector2 point) {
    std::vector<RaycastResult> results;
    system->RaycastAll(point, results);
    std::vector<std::string> names;
    for (const RaycastResult& result : results) names.push_back(result.gameObject->name());
    return names;
  }

  // Points at a component held by the scene; the fixture doesn't own it.
  EventSystem* system = nullptr;
};

using Names = std::vector<std::string>;

// Disabling the only event system leaves no current one, and enabling it again restores the same
// object.
TEST_F(EventSystemTest, IsCurrentWhileEnabled) {
  EXPECT_EQ(EventSystem::current(), system);
  system->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  system->SetEnabled(true);
  EXPECT_EQ(EventSystem::current(), system);
}

// A button, and over it a cover that each case makes invisible to ray casts in its own way.
struct ExclusionCase {
  const char* name;
  // Gets both the cover and the canvas it lies on, as some cases act on the graphic and others on
  // the whole canvas.
  std::function<void(Image& cover, Canvas& overlay)> exclude;
};

class RaycastExclusions : public EventSystemTest, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(RaycastExclusions, SeeTheButtonThroughACoverThatCannotBeHit) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& button = MakeGraphic<Image>("Button", canvas.transform(), Vector2::zero, {200.0f, 100.0f});
  button.gameObject().AddComponent<Button>();
  // Sorting order 1 puts this canvas in front of the button's.
  Canvas& overlay = MakeCanvas("Overlay", 1);
  auto& cover = MakeGraphic<Image>("Cover", overlay.transform(), Vector2::zero, {400.0f, 400.0f});
  // Proves that the cover can be hit before it is excluded; otherwise a cover that was never hit
  // would pass every case.
  ASSERT_EQ(HitNames({500.0f, 1000.0f}), (Names{"Cover", "Button"}));

  GetParam().exclude(cover, overlay);
  // No frame runs after the exclusion, so the ray cast has to respect the change right away.
  EXPECT_EQ(HitNames({500.0f, 1000.0f}), (Names{"Button"}));
}

// MovedAway shifts the 400-unit cover up by 600, so it spans y 1400 to 1800 and clears the point
// at y 1000. The other cases leave the cover's rect over the point and switch off something else.
INSTANTIATE_TEST_SUITE_P(
    Covers, RaycastExclusions,
    ::testing::Values(
        ExclusionCase{"Inactive", [](Image& cover, Canvas&) { cover.gameObject().SetActive(false); }},
        ExclusionCase{"DisabledGraphic", [](Image& cover, Canvas&) { cover.SetEnabled(false); }},
        ExclusionCase{"NotARaycastTarget", [](Image& cover, Canvas&) { cover.raycastTarget = false; }},
        ExclusionCase{"DisabledCanvas", [](Image&, Canvas& overlay) { overlay.SetEnabled(false); }},
        ExclusionCase{"InactiveCanvas", [](Image&, Canvas& overlay) { overlay.gameObject().SetActive(false); }},
        ExclusionCase{"DisabledNestedCanvas",
                      [](Image& cover, Canvas&) { cover.gameObject().AddComponent<Canvas>().SetEnabled(false); }},
        ExclusionCase{"GroupNotBlocking",
                      [](Image& cover, Canvas&) { cover.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }},
        ExclusionCase{"MovedAway",
                      [](Image& cover, Canvas&) { cover.rectTransform()->SetAnchoredPosition({0.0f, 600.0f}); }}),
    [](const ::testing::TestParamInfo<ExclusionCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, OrdersHitsFrontToBack) {
  // Made before the lower canvas, so only the sorting order can put it in front.
  Canvas& top = MakeCanvas("Top", 5);
  MakeGraphic<Image>("TopImage", top.transform(), Vector2::zero, {50.0f, 50.0f});
  Canvas& canvas = MakeCanvas("Canvas", 0);
  MakeGraphic<Image>("First", canvas.transform(), Vector2::zero, {300.0f, 300.0f});
  auto& second = MakeGraphic<Image>("Second", canvas.transform(), Vector2::zero, {300.0f, 300.0f});
  MakeGraphic<Image>("SecondChild", second.transform(), Vector2::zero, {100.0f, 100.0f});

  EXPECT_EQ(HitNames({500.0f, 1000.0f}), (Names{"TopImage", "SecondChild", "Second", "First"}));
  // Away from the small ones only the big siblings remain, later sibling first.
  EXPECT_EQ(HitNames({620.0f, 1000.0f}), (Names{"Second", "First"}));

  // Sibling order decides between overlapping graphics of one canvas, so moving Second to the
  // front of the list puts it behind First.
  second.transform().SetAsFirstSibling();
  EXPECT_EQ(HitNames({620.0f, 1000.0f}), (Names{"First", "Second"}));

  // A nested canvas sorts with its parent unless it overrides sorting.
  auto& popup = MakeGraphic<Image>("Popup", canvas.transform(), Vector2::zero, {10.0f, 10.0f});
  // As the first sibling the popup is drawn behind the others, so only its own canvas can bring it
  // forward.
  popup.transform().SetAsFirstSibling();
  Canvas& nested = popup.gameObject().AddComponent<Canvas>();
  // Has no effect until overrideSorting is set. After that, 10 beats the 5 of the Top canvas.
  nested.sortingOrder = 10;
  EXPECT_EQ(HitNames({500.0f, 1000.0f}).front(), "TopImage");
  nested.overrideSorting = true;
  EXPECT_EQ(HitNames({500.0f, 1000.0f}).front(), "Popup");
}

TEST_F(EventSystemTest, StillHitsFullyTransparentGraphics) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& clear = MakeGraphic<Image>("Clear", canvas.transform(), Vector2::zero, {100.0f, 100.0f});
  clear.color = Color::clear;
  // Centred at x 800, well clear of the other image, so each point tests one way of being
  // transparent.
  auto& faded = MakeGraphic<Image>("Faded", canvas.transform(), {300.0f, 0.0f}, {100.0f, 100.0f});
  faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
  EXPECT_EQ(HitNames({500.0f, 1000.0f}), (Names{"Clear"}));
  EXPECT_EQ(HitNames({800.0f, 1000.0f}), (Names{"Faded"}));
}

// The window spans x 450 to 550 and its content 300 to 700, so x 650 tells masked from unmasked.
// The rect mask spans y 1550 to 1650, while the scrolled image lies at 1710 to 1790.
TEST_F(EventSystemTest, MasksClipHitsToTheirRect) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& window = MakeGraphic<Image>("Window", canvas.transform(), Vector2::zero, {100.0f, 100.0f});
  Mask& mask = window.gameObject().AddComponent<Mask>();
  MakeGraphic<Image>("Content", window.transform(), Vector2::zero, {400.0f, 400.0f});
  auto& plain = MakeRect("Plain", canvas.transform(), {0.0f, 600.0f}, {100.0f, 100.0f});
  plain.gameObject().AddComponent<RectMask2D>();
  MakeGraphic<Image>("Scrolled", plain, {0.0f, 150.0f}, {80.0f, 80.0f});

  EXPECT_EQ(HitNames({500.0f, 1000.0f}), (Names{"Content", "Window"}));
  // Inside the content but outside the window that masks it.
  EXPECT_EQ(HitNames({650.0f, 1000.0f}), Names{});
  // Scrolled wholly out of its rect mask: culled, and not hit where it still lies.
  EXPECT_EQ(HitNames({500.0f, 1750.0f}), Names{});

  // With the mask off, the content is hit at x 650 again, but the window isn't, because its own
  // rect ends at 550.
  mask.SetEnabled(false);
  EXPECT_EQ(HitNames({650.0f, 1000.0f}), (Names{"Content"}));
}

TEST_F(EventSystemTest, TellsWhetherATouchIsOverTheUi) {
  Canvas& canvas = MakeCanvas("Canvas");
  MakeGraphic<Image>("Panel", canvas.transform(), Vector2::zero, {100.0f, 100.0f});
  world.script().Press({500.0f, 1000.0f}, 0);
  world.script().Press({100.0f, 100.0f}, 1);
  // The scripted presses need a frame to reach the event system before it can be asked about them.
  world.Frame();
  EXPECT_TRUE(system->IsPointerOverGameObject(0));
  EXPECT_FALSE(system->IsPointerOverGameObject(1));
  // An id that was never pressed counts as not over the UI.
  EXPECT_FALSE(system->IsPointerOverGameObject(7));
}

}  // namespace
}  // namespace engine
