// The red-light round's small parts on their own: the timer text, the light banner's flip, the
// cone's material fades, and the head's turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/rounds/mugungwha/detector.h"
#include "game/rounds/mugungwha/light_txt_progress.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/red_light.h"
#include "game/ui/widgets/simple_gauge_bar.h"
#include "tests/support/test_world.h"

namespace {

using marudo::LightTxtProgressStatusName;

// Has to match the frameSeconds given to the TestWorld below: the fade test uses it to work out
// how far one frame carries a fade.
constexpr float kFrame = 1.0f / 60.0f;

TEST(MugungwhaTimerText, ShowsMinutesAndSecondsWithTwoDigitsEach) {
  struct Case {
    int sec;
    const char* text;
  };
  // Minutes wrap at the hour. 3600 s is 60 minutes and shows 00, and 3725 s is 62 minutes and 5
  // seconds, so it shows 02 : 05.
  for (const Case& c : {Case{60, "01 : 00"}, Case{9, "00 : 09"}, Case{59, "00 : 59"}, Case{0, "00 : 00"},
                        Case{61, "01 : 01"}, Case{600, "10 : 00"}, Case{3599, "59 : 59"}, Case{3600, "00 : 00"},
                        Case{3725, "02 : 05"}, Case{-1, ""}}) {
    EXPECT_EQ(marudo::MugungwhaRound::TimerString(c.sec), c.text) << c.sec;
  }
}

class MugungwhaPartsTest : public ::testing::Test {
 protected:
  // Each call makes a new sprite on its own texture, so comparing pointers is enough to tell the
  // green picture from the red one.
  static std::shared_ptr<engine::Sprite> Picture(const char* name) {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2, name), engine::Rect(0, 0, 2, 2));
  }

  // A banner whose fold is shut exactly at the middle of the flip.
  marudo::LightTxtProgress& MakeBanner() {
    engine::Scene& scene = world.scene();
    engine::GameObject& root = scene.CreateObject<engine::RectTransform>("LightTxtProgress");
    auto& progress = root.AddComponent<marudo::LightTxtProgress>();
    progress.greenSpr = Picture("green");
    progress.redSpr = Picture("red");
    progress.scaleCurv = engine::AnimationCurve::Mountain();
    progress.lightTxtImg = scene.CreateObject<engine::RectTransform>("Banner", &root.transform()).AddComponent<engine::Image>();
    progress.simpleGaugeBar = scene.CreateObject<engine::RectTransform>("Gauge", &root.transform()).AddComponent<marudo::SimpleGaugeBar>();
    return progress;
  }

  // Calls from a test come between frames and read the last frame's time, so run one first.
  void SetUp() override { world.Frame(); }

  // Frames have a fixed length, so the tests can turn seconds into exact frame counts: 0.15 s is 9
  // frames, 0.5 s is 30.
  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0}};
};

TEST_F(MugungwhaPartsTest, BannerFoldsShutAndReopensWithTheOtherPicture) {
  marudo::LightTxtProgress& banner = MakeBanner();
  banner.InitializeLightTxtProgress();
  // 12 frames are 0.2 s, longer than a 0.15 s flip, so the banner is at rest on green before red
  // is asked for.
  world.Frames(12);
  engine::Image& image = *banner.lightTxtImg;
  ASSERT_EQ(image.sprite, banner.greenSpr);
  EXPECT_FLOAT_EQ(banner.simpleGaugeBar->targetPerone, 0.0f);

  banner.MakeStatus(LightTxtProgressStatusName::RedLight);
  // Read before another frame runs: the gauge gets its new target inside the call and does not
  // wait for the picture to swap.
  EXPECT_FLOAT_EQ(banner.simpleGaugeBar->targetPerone, 1.0f);
  // The call is the flip's first frame; the swap waits for half of its 0.15 s.
  float smallest = 1.0f;
  int framesBeforeSwap = 0;
  // The scale is sampled before each frame, at u = 1/9, 2/9, 3/9 and 4/9, so the smallest value is
  // the last one before the swap. The limit of 30 ends the loop if the swap does not come, and the
  // count check then fails.
  while (image.sprite != banner.redSpr && framesBeforeSwap < 30) {
    smallest = std::min(smallest, image.transform().localScale().y);
    world.Frame();
    ++framesBeforeSwap;
  }
  EXPECT_EQ(framesBeforeSwap, 4);  // u passes 0.5 on the fifth frame (5 / 60 / 0.15 = 0.56)
  EXPECT_LT(smallest, 0.3f);
  EXPECT_FLOAT_EQ(image.transform().localScale().x, 1.0f);
  // Five of the flip's nine frames are done, so ten more leave the banner fully open.
  world.Frames(10);
  EXPECT_NEAR(image.transform().localScale().y, 1.0f, 1e-4f);
  EXPECT_EQ(image.sprite, banner.redSpr);

  // Unchanged status: nothing restarts.
  banner.MakeStatus(LightTxtProgressStatusName::RedLight);
  // A flip plays its first frame inside the call, so a restarted one would now be at u = 2/9 and
  // visibly folded.
  world.Frame();
  EXPECT_NEAR(image.transform().localScale().y, 1.0f, 1e-4f);

  banner.MakeStatus(LightTxtProgressStatusName::None);
  world.Frames(12);
  EXPECT_EQ(image.sprite, banner.greenSpr);
  EXPECT_FLOAT_EQ(banner.simpleGaugeBar->targetPerone, 1.0f);  // None leaves the gauge alone
}

TEST_F(MugungwhaPartsTest, HiddenBannerTakesItsNewPictureAtOnce) {
  marudo::LightTxtProgress& banner = MakeBanner();
  banner.gameObject().SetActive(false);
  // No frame runs between this call and the checks, so the picture has to change inside the call.
  // Reading the error log also catches a hidden banner that still tries to animate and gets an
  // error logged for it.
  banner.MakeStatus(LightTxtProgressStatusName::RedLight);
  EXPECT_EQ(banner.lightTxtImg->sprite, banner.redSpr);
  EXPECT_EQ(banner.nowLightTxtProgressStatus, LightTxtProgressStatusName::RedLight);
  EXPECT_TRUE(world.log().Messages(engine::LogType::Error).empty());
}

TEST_F(MugungwhaPartsTest, ConeFadesLinearlyFromItsCurrentValueAndANewFadeReplacesTheOld) {
  engine::GameObject& cone = world.scene().CreateObject("Cone");
  cone.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Cone"));
  auto& light = cone.AddComponent<marudo::RedLight>();
  engine::Material& material = *light.ConeMaterial();
  // A start value other than zero, so the zero read after InitializeRedLight has to come from that
  // call.
  material.SetFloat("_Alpha", 0.7f);
  light.InitializeRedLight();
  EXPECT_FLOAT_EQ(material.GetFloat("_Alpha"), 0.0f);

  light.SetAlpha(0.5f, 0.5f);  // first frame at once: 1/30 of the way
  EXPECT_NEAR(material.GetFloat("_Alpha"), 0.5f * (kFrame / 0.5f), 1e-5f);
  // With the frame run by the call this makes 15 of 30, half of the way to 0.5.
  world.Frames(14);
  EXPECT_NEAR(material.GetFloat("_Alpha"), 0.25f, 1e-4f);
  light.SetAlpha(0.0f, 0.25f);  // from 0.25, not from where the first fade started
  // 0.25 s is 15 frames, so the call's own frame takes off one fifteenth and leaves about 0.233.
  EXPECT_NEAR(material.GetFloat("_Alpha"), 0.25f * (1.0f - kFrame / 0.25f), 1e-4f);
  // 20 frames cover the 14 left in this fade and the 15 the first one still had, so a first fade
  // left running would show up as an alpha above zero.
  world.Frames(20);
  EXPECT_FLOAT_EQ(material.GetFloat("_Alpha"), 0.0f);

  light.SetRotate(90.0f, 0.1f);
  world.Frames(10);
  EXPECT_FLOAT_EQ(material.GetFloat("_Rotate"), 90.0f);
  EXPECT_FLOAT_EQ(material.GetFloat("_Alpha"), 0.0f);  // the two properties fade apart
}

TEST_F(MugungwhaPartsTest, HeadTurnsFromWhereItIsAndTheLatestTurnWins) {
  engine::GameObject& doll = world.scene().CreateObject("Doll");
  engine::GameObject& head = world.scene().CreateObject("Head", &doll.transform());
  auto& detector = doll.AddComponent<marudo::Detector>();
  detector.head = head.transform();

  // With a duration of zero the head is in its new pose when the call returns, with no frame in
  // between. True turns it to yaw 180, false back to identity.
  detector.RotateHead(true, 0.0f);
  EXPECT_NEAR(engine::Quaternion::Angle(head.transform().localRotation(), engine::Quaternion::Euler(0, 180, 0)), 0.0f, 0.01f);

  const engine::Quaternion facing = head.transform().localRotation();
  detector.RotateHead(false, 0.5f);
  world.Frames(14);  // 15 of 30 frames: half way, a quarter turn
  EXPECT_NEAR(engine::Quaternion::Angle(head.transform().localRotation(), engine::Quaternion::identity), 90.0f, 0.5f);
  // A half turn to either side would also be 90 degrees from identity, so the pose is compared
  // with the interpolated one as well.
  EXPECT_NEAR(engine::Quaternion::Angle(head.transform().localRotation(),
                                        engine::Quaternion::Lerp(facing, engine::Quaternion::identity, 0.5f)),
              0.0f, 0.05f);
  // Interrupts the turn with 15 frames still to go. This one lasts 48 frames, so after 60 both
  // would be over, and an old turn that went on would have disturbed the final pose.
  detector.RotateHead(engine::Quaternion::Euler(0, 225, 0), 0.8f);
  world.Frames(60);
  EXPECT_NEAR(engine::Quaternion::Angle(head.transform().localRotation(), engine::Quaternion::Euler(0, 225, 0)), 0.0f, 0.01f);
}

}  // namespace
