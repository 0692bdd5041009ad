/*
 * Drives the chase marker through whole frames and compares it with heads projected onto the
 * screen. The fixture builds a camera and a canvas, makes a participant as chaser and a devil as
 * target, and ties the marker to both. A test then places the target or marks it dead, starts the
 * chase and steps the world, since the marker's changes are read after a frame.
 */
#include "game/contestants/chasing_ui.h"

#include <gtest/gtest.h>

#include "content/contestants/chasing_ui_template.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/participant_round_function.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using engine::Vector3;

// Stands in for the kill-and-run function: all the marker asks of it is whether it is dead.
class DeadFlag : public marudo::ParticipantRoundFunction {
 public:
  // Set directly by a test; the marker sees it on a later frame through IsDead().
  bool dead = false;
  marudo::StageName RoundStageName() const override { return marudo::StageName::KillAndRun; }
  bool IsDead() const override { return dead; }
};

class ChasingUiTest : public ::testing::Test {
 protected:
  // The camera gets its tag before anything asks for Camera::main(). The flag is already on the
  // target when the marker is initialised, so the marker finds it however early it looks.
  void SetUp() override {
    engine::GameObject& camera = cw.world.scene().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    // Looking at the origin from (0, 5, -10) keeps contestants near the origin in view, while a
    // large x puts them off to the side.
    camera.transform().SetPosition({0, 5, -10});
    camera.transform().LookAt(Vector3::zero);
    engine::GameObject& canvas = cw.world.scene().CreateObject<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();

    chaser = &cw.MakeParticipant();
    target = &cw.MakeDevil();
    flag = &target->gameObject().AddComponent<DeadFlag>();
    marker = content::ChasingUiTemplate().Instantiate(cw.world.scene(), &canvas.transform()).GetComponent<marudo::ChasingUi>();
    marker->InitializeChasingUi(*chaser, *target);
  }

  // Owns the scene that the pointers below point into; they are borrowed and must not be deleted.
  ContestantWorld cw;
  marudo::Participant* chaser = nullptr;
  marudo::Enemy* target = nullptr;
  DeadFlag* flag = nullptr;
  marudo::ChasingUi* marker = nullptr;
};

TEST_F(ChasingUiTest, FollowsTheTargetsHeadAndPointsFromTheChaser) {
  EXPECT_FALSE(marker->icon->gameObject().activeSelf());
  target->transform().SetPosition({2, 0, 3});
  marker->StartChaseTarget(true);
  cw.world.Frame();

  EXPECT_TRUE(marker->icon->gameObject().activeSelf());
  Vector3 head = engine::Camera::main()->WorldToScreenPoint(target->human()->headTr()->position());
  // The marker's position is compared directly with screen coordinates, with depth dropped to
  // zero, and may be half a unit off.
  EXPECT_LT(Vector3::Distance(marker->transform().position(), {head.x, head.y, 0}), 0.5f);
  Vector3 from = engine::Camera::main()->WorldToScreenPoint(chaser->human()->headTr()->position());
  Vector3 line = Vector3(head.x - from.x, head.y - from.y, 0).normalized();
  // Both vectors have length one, so the dot product is the cosine of the angle between them:
  // above 0.999 means within about 2.6 degrees.
  EXPECT_GT(Vector3::Dot(marker->transform().up(), line), 0.999f);
}

TEST_F(ChasingUiTest, AnOffScreenTargetIsPinnedToTheNearestEdge) {
  // At x = 400 and only 13 units in front of the camera along z, the target lies far beyond the
  // right edge.
  target->transform().SetPosition({400, 0, 3});
  marker->StartChaseTarget(true);
  cw.world.Frame();
  Vector3 pinned = marker->transform().position();
  // The pin is exact in x, while y may fall anywhere within the screen's height.
  EXPECT_FLOAT_EQ(pinned.x, static_cast<float>(engine::Screen::width()));
  EXPECT_GE(pinned.y, 0.0f);
  EXPECT_LE(pinned.y, static_cast<float>(engine::Screen::height()));
  EXPECT_EQ(pinned.z, 0.0f);
  EXPECT_GT(marker->transform().up().x, 0.9f) << "still pointing from the chaser towards the target";
}

TEST_F(ChasingUiTest, ADeadTargetHidesTheMarkerAndEndsTheChase) {
  marker->StartChaseTarget(true);
  // This frame runs the chase with a living target, so the next one has a running chase to end.
  cw.world.Frame();
  flag->dead = true;
  cw.world.Frame();
  EXPECT_FALSE(marker->icon->gameObject().activeSelf());
  // Hiding the icon is not enough; the routine itself must have stopped.
  EXPECT_FALSE(marker->nowChasingRoutine.IsRunning());
}

}  // namespace
}  // namespace contestants_test
