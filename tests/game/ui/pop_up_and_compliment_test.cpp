/*
 * Tests two kinds of short-lived feedback: pop-ups carrying text or a picture, and randomly drawn
 * compliments. Each fixture gives its manager a prefab and a list of sprite plans; the manager
 * makes an instance, places it under a given parent and lets it expire. Tests check the fresh
 * instance first, then run the clock past its lifetime and check through weak references that it
 * is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/compliment_manager.h"
#include "game/ui/simple_pop_up_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/ui_test_fixture.h"

namespace marudo {
namespace {

// The sprites have no texture; size and identity are what the tests compare.
std::shared_ptr<engine::Sprite> MakeSprite(float width, float height) {
  return engine::Sprite::Create(nullptr, engine::Rect(0.0f, 0.0f, width, height));
}

class PopUpTest : public gameuitest::GameUiTest {
 protected:
  PopUpTest() {
    auto& ui = world.scene().CreateObject("UIManager").AddComponent<UIManager>();
    // Pop-ups take their parent from this canvas, so it is set before the first one is made.
    ui.mainCanvas = canvas;
    manager = &world.scene().CreateObject("PopUps").AddComponent<SimplePopUpManager>();
    manager->popUpTemplate = engine::Prefab("PopUp", [](engine::GameObject& root) {
      // A prefab root is a plain transform; the pop-up's graphics sit on children.
      auto& popUp = root.AddComponent<PopUp>();
      engine::GameObject& picture = root.scene().CreateObject<engine::RectTransform>("Img", &root.transform());
      popUp.Img = &picture.AddComponent<engine::Image>();
      engine::GameObject& label = root.scene().CreateObject<engine::RectTransform>("Txt", &root.transform());
      popUp.txt = &label.AddComponent<engine::Text>();
    });
    great = MakeSprite(10.0f, 10.0f);
    // GreatImg is listed twice on purpose: the kept pointer great shows that the first entry wins.
    manager->popUpImgPlans = {{PopUpImgTypeName::CoolImg, MakeSprite(5.0f, 5.0f)},
                              {PopUpImgTypeName::GreatImg, great},
                              {PopUpImgTypeName::GreatImg, MakeSprite(1.0f, 1.0f)}};
  }

  SimplePopUpManager* manager = nullptr;
  std::shared_ptr<engine::Sprite> great;
};

TEST_F(PopUpTest, ATextPopUpFloatsUnderTheMainCanvasWithoutPictureForFiveSeconds) {
  PopUp* popUp = manager->PopUp("+3", {300.0f, 700.0f});
  ASSERT_NE(popUp, nullptr);
  // The reference turns false when the pop-up is destroyed, whereas the raw pointer must not be
  // used past that moment.
  engine::Ref<PopUp> alive(popUp);
  EXPECT_EQ(popUp->transform().parent(), &canvas->transform());
  EXPECT_EQ(popUp->txt->text, "+3");
  EXPECT_EQ(popUp->Img->sprite, nullptr);
  // Without a sprite the image is made fully transparent; the picture test expects an alpha of 1
  // instead.
  EXPECT_EQ(popUp->Img->color.a, 0.0f);
  EXPECT_FLOAT_EQ(popUp->transform().position().x, 300.0f);
  EXPECT_FLOAT_EQ(popUp->transform().position().y, 700.0f);
  EXPECT_FLOAT_EQ(popUp->transform().position().z, 0.0f);
  // The two waits straddle the five-second life: still there at 4.9 s, gone at 5.1 s.
  world.Seconds(4.9);
  EXPECT_TRUE(alive);
  world.Seconds(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(PopUpTest, APicturePopUpShowsTheFirstPlanOfItsTypeWithoutText) {
  PopUp* popUp = manager->PopUp(PopUpImgTypeName::GreatImg, {10.0f, 10.0f});
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->Img->sprite, great);
  EXPECT_EQ(popUp->Img->color.a, 1.0f);
  EXPECT_EQ(popUp->txt->text, "");
  // A type without a plan yields null.
  EXPECT_EQ(manager->GetSprite(PopUpImgTypeName::AwesomeImg), nullptr);
}

class ComplimentTest : public gameuitest::GameUiTest {
 protected:
  ComplimentTest() {
    compliments = &world.scene().CreateObject("Compliments").AddComponent<ComplimentManager>();
    parent = &MakeUi("ComplimentParent", nullptr, {100.0f, 100.0f});
    compliments->complimentParent = parent->transform();
    // Range of the random tilt in degrees, to either side of upright.
    compliments->randomDegree = {-15.0f, 15.0f};
    compliments->complimentTemplate = engine::Prefab("Compliment", [](engine::GameObject& root) {
      engine::GameObject& image = root.scene().CreateObject<engine::RectTransform>("Picture", &root.transform());
      image.AddComponent<engine::Image>();
    });
  }

  ComplimentManager* compliments = nullptr;
  engine::GameObject* parent = nullptr;
};

TEST_F(ComplimentTest, ARandomComplimentShowsItsPictureAtNativeSizeTiltedAndLeavesAfterThreeSeconds) {
  // The widths differ, so a size check cannot pass with the size of another plan's sprite.
  compliments->complimentPlans = {{ComplimentName::Perfect, MakeSprite(100.0f, 40.0f)},
                                  {ComplimentName::Excellent, MakeSprite(120.0f, 40.0f)},
                                  {ComplimentName::Awesome, MakeSprite(140.0f, 40.0f)}};
  std::vector<engine::Ref<engine::GameObject>> made;
  // The draw is random, so the checks are repeated and must hold whichever plan comes up.
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* compliment = compliments->PlayComplimentRandom();
    ASSERT_NE(compliment, nullptr);
    made.emplace_back(compliment);
    EXPECT_EQ(compliment->transform().parent(), &parent->transform());
    auto* image = compliment->GetComponentInChildren<engine::Image>();
    ASSERT_NE(image, nullptr);
    bool fromAPlan = false;
    for (const ComplimentPlan& plan : compliments->complimentPlans) fromAPlan |= image->sprite == plan.sprite;
    EXPECT_TRUE(fromAPlan);
    EXPECT_FLOAT_EQ(image->rectTransform()->sizeDelta().x, image->sprite->rect.width);
    float tilt = compliment->transform().localEulerAngles().z;
    // Angles can read as 0 to 360, so a tilt of -10 arrives as 350 and is brought back: 350 - 360
    // = -10. The bounds leave 0.001 for rounding.
    if (tilt > 180.0f) tilt -= 360.0f;
    EXPECT_GE(tilt, -15.001f);
    EXPECT_LE(tilt, 15.001f);
  }
  // Counted from the last one made, so all twelve have passed their three seconds.
  world.Seconds(3.1);
  for (const auto& compliment : made) EXPECT_FALSE(compliment);
}

TEST_F(ComplimentTest, ADrawnNameWithoutAPlanIsWarnedAndShowsNothing) {
  // One plan: index 0 is always drawn, which reads as Perfect.
  compliments->complimentPlans = {{ComplimentName::Excellent, MakeSprite(10.0f, 10.0f)}};
  // The drawn number is used as a name, not as a position in the list, so the single Excellent
  // plan is not found. The result is null and nothing is left under the parent.
  EXPECT_EQ(compliments->PlayComplimentRandom(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Warning, "그런 complimentPlan 없어요"));
  EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
}  // namespace marudo
