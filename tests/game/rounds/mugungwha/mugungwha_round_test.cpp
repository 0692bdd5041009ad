// The red-light round played through the shipped scene with a fixed seed: the look and its
// three checks, crossings during a look, time-over, the speed booster, the timer and the fail
// camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text/text_mesh.h"
#include "game/contestants/human.h"
#include "game/flow/camera_plan.h"
#include "game/flow/scene_plan.h"
#include "game/ui/panel_booster_rv.h"
#include "tests/game/rounds/mugungwha/mugungwha_game.h"

namespace mugungwhatest {
namespace {

using marudo::LightTxtProgressStatusName;
using marudo::ParticipantState;
using marudo::SceneName;

class MugungwhaRoundTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so each body can rely on the player
  // being in GamePlaying. The fixture is built anew for each test, so changes to the round do not
  // carry over.
  void SetUp() override { ASSERT_TRUE(game.StartPlay()); }

  // Runs until the round is decided on screen.
  SceneName RunToOutcome() {
    // The result of the wait is not checked. If neither screen comes up within 2400 frames (40 s),
    // the function answers Initialize, which matches no expected outcome and so fails the caller's
    // comparison.
    game.RunUntil([&] { return game.InScene(SceneName::LevelClear) || game.InScene(SceneName::Fail); }, 60 * 40);
    return game.InScene(SceneName::LevelClear) ? SceneName::LevelClear
           : game.InScene(SceneName::Fail)     ? SceneName::Fail
                                               : SceneName::Initialize;
  }

  // Some contestant still in play, well short of the line.
  marudo::Participant* AnyoneStillPlaying() {
    // Takes the first match in list order. The margin of 20 keeps a runner picked here from
    // reaching the line by itself while a test is watching it. The answer is null when nobody
    // qualifies, so callers have to check it.
    for (const auto& participant : game.MugungwhaRound()->AiParticipants()) {
      if (participant && game.Function(*participant).nowParticipantState == ParticipantState::GamePlaying &&
          participant->transform().position().z < game.EndLineZ() - 20.0f) {
        return participant.get();
      }
    }
    return nullptr;
  }

  // Moves only along the course and runs no frame. The round can react to the new position only in
  // a later frame, so a test has to run one before it reads the player's state.
  void MovePlayerTo(float z) {
    engine::Transform& body = game.Player().transform();
    body.SetPosition({body.position().x, body.position().y, z});
  }

  MugungwhaGame game;
};

// When the player holds during the look: never (released just before the head faces the
// field), through the turn into the first check, or pressing again to be held at the second
// or third check. Frames are counted from the look's first frame.
struct LookCase {
  const char* name;
  bool holdIntoTheLook;
  int pressAgainAt;  // -1: never
  // Frame offset at which the player must still be in play; -1 skips this check.
  int stillPlayingAt;
  int caughtBy;  // -1: never caught
};

class LookChecks : public MugungwhaRoundTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookChecks, OnlyTheRunInputAtACheckIsCaught) {
  const LookCase& c = GetParam();
  ASSERT_TRUE(game.RunUntilRedLight());
  // Pressed as the turn begins, so both kinds of case run during the turn and differ only in
  // whether the input is still held when the first check comes.
  game.Press();
  if (!c.holdIntoTheLook) {
    // The last frames of the turn: released before the head comes to face the field.
    ASSERT_TRUE(game.RunUntil([&] { return game.HeadOffFacing() < 15.0f; }, 600));
    // Makes sure the release really comes before the head faces the field. If the wait had run
    // past that moment, the case would no longer test a release just in time.
    ASSERT_GT(game.HeadOffFacing(), 0.05f);
    game.Release();
  }
  const int look = game.RunUntilLookBegins();
  // The first check is already over when the look's first frame is reported, so a player who held
  // on is a Loser by now, before the loop starts.
  ASSERT_EQ(game.PlayerState(), c.holdIntoTheLook ? ParticipantState::Loser : ParticipantState::GamePlaying);

  // 110 frames reach past the third check and the latest offset in the table, 101. Offsets of -1
  // match nothing, because the loop starts one frame after the look.
  for (int frame = look + 1; frame <= look + 110; ++frame) {
    // Pressed before the frame is run, so the input already counts in the frame with this number.
    if (frame == look + c.pressAgainAt) game.Press();
    game.world().Frame();
    if (frame == look + c.stillPlayingAt) {
      EXPECT_EQ(game.PlayerState(), ParticipantState::GamePlaying) << frame - look;
    }
    if (c.caughtBy > 0 && frame == look + c.caughtBy) {
      // Dead is accepted as well, because the shot may already have followed the catch by this
      // frame.
      EXPECT_TRUE(game.PlayerState() == ParticipantState::Loser || game.PlayerState() == ParticipantState::Dead)
          << frame - look;
    }
  }
  const bool caught = c.holdIntoTheLook || c.caughtBy > 0;
  if (!caught) {
    // Past the punishment and into the next green light, unharmed.
    ASSERT_TRUE(game.RunUntil([&] { return game.Light() == LightTxtProgressStatusName::GreenLight; }, 600));
    EXPECT_EQ(game.PlayerState(), ParticipantState::GamePlaying);
    return;
  }
  EXPECT_EQ(RunToOutcome(), SceneName::Fail);
  EXPECT_EQ(game.PlayerState(), ParticipantState::Dead);
}

// Checks at the look's start, then 0.8 s (48-49 frames) and 1.6 s (96-98 frames) into it.
INSTANTIATE_TEST_SUITE_P(
    Mugungwha, LookChecks,
    ::testing::Values(LookCase{"ReleasedJustBeforeTheHeadFacesTheField", false, -1, 100, -1},
                      LookCase{"HeldIntoTheFirstCheck", true, -1, -1, 1},
                      LookCase{"PressedAgainBeforeTheSecondCheck", false, 20, 45, 52},
                      LookCase{"PressedAgainBeforeTheThirdCheck", false, 70, 94, 101}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(MugungwhaRoundTest, TheStageDataLaysTheCrowdOutInItsGridWithThePlayerMidLastRow) {
  const marudo::MugungwhaRound& round = *game.MugungwhaRound();
  EXPECT_EQ(round.horizontalSpawnCount, content::kMugungwhaColumns);
  EXPECT_EQ(round.verticalSpawnCount, content::kMugungwhaRows);
  ASSERT_EQ(round.nowTotalParticipants.size(), static_cast<std::size_t>(11 * 5));
  // Set-up order is row by row, so the player is the middle of the last eleven.
  EXPECT_EQ(round.nowTotalParticipants[4 * 11 + 5], round.nowPlayer);
}

TEST_F(MugungwhaRoundTest, SetUpFollowsTheGridItsStageDataGives) {
  marudo::MugungwhaRound& round = *game.MugungwhaRound();
  round.horizontalSpawnCount = 3;
  round.verticalSpawnCount = 2;
  // Sets the round up a second time, after SetUp has already brought it into play with the full
  // crowd. The list has to be built afresh from the new counts: 3 by 2 gives 6 entries, and the
  // player is at index 4, the middle of the second row.
  round.InitializeRound();
  ASSERT_EQ(round.nowTotalParticipants.size(), 6u);
  EXPECT_EQ(round.nowTotalParticipants[1 * 3 + 1], round.nowPlayer);
}

TEST_F(MugungwhaRoundTest, CrossingTheEndLineDuringALookClearsAfterThePunishment) {
  ASSERT_TRUE(game.RunUntilRedLight());
  // Near enough to be run over the line within a few frames, yet still short of it, so the player
  // stands through the first check as an ordinary contestant.
  MovePlayerTo(game.EndLineZ() - 1.5f);
  game.RunUntilLookBegins();
  ASSERT_EQ(game.PlayerState(), ParticipantState::GamePlaying);
  // After the first check the player runs over the line before the second one, and someone
  // else sets off at the same moment.
  game.Press();
  marudo::Participant* runner = AnyoneStillPlaying();
  ASSERT_NE(runner, nullptr);
  game.Function(*runner).Run(true, true);
  // The limit of 40 frames ends before the second check at about 48. The player therefore has to
  // be across before that check could catch the run.
  ASSERT_TRUE(game.RunUntil([&] { return game.PlayerState() == ParticipantState::Cleared; }, 40));
  // The look's remaining checks still run, the runner is caught and the shots are fired
  // before the clear.
  EXPECT_EQ(RunToOutcome(), SceneName::LevelClear);
  // The runner's death shows that the crossing did not cut the look short: a later check still
  // caught it and its shot was still fired.
  EXPECT_EQ(game.Function(*runner).nowParticipantState, ParticipantState::Dead);
  EXPECT_EQ(game.PlayerState(), ParticipantState::Cleared);
}

TEST_F(MugungwhaRoundTest, CaughtPlayerCarriedOverTheLineBeforeTheShotsWins) {
  ASSERT_TRUE(game.RunUntilRedLight());
  game.Press();
  game.RunUntilLookBegins();
  ASSERT_EQ(game.PlayerState(), ParticipantState::Loser);
  // Being caught is not final until the shots. A Loser found past the line in the next frame
  // becomes Cleared, and the last check confirms that the punishment does not undo this.
  MovePlayerTo(game.EndLineZ() + 0.5f);
  game.world().Frame();
  EXPECT_EQ(game.PlayerState(), ParticipantState::Cleared);
  EXPECT_EQ(RunToOutcome(), SceneName::LevelClear);
  EXPECT_EQ(game.PlayerState(), ParticipantState::Cleared);
}

TEST_F(MugungwhaRoundTest, TimeOverShootsEveryoneShortOfTheLineThenFails) {
  marudo::MugungwhaRound& round = *game.MugungwhaRound();
  std::vector<marudo::Participant*> across;
  for (int i = 0; i < 2; ++i) {
    marudo::Participant* participant = AnyoneStillPlaying();
    ASSERT_NE(participant, nullptr);
    // The two are put 3 and 4 units past the line. The frame run after each move lets the round
    // take note of the crossing before the next contestant is picked.
    participant->transform().SetPosition({participant->transform().position().x, 0.0f, game.EndLineZ() + 3.0f + i});
    game.world().Frame();
    across.push_back(participant);
  }
  // Shortens the wait by writing the remaining time directly. Two seconds are about 120 frames,
  // which fits the limit of 200.
  round.nowRemainedSec = 2;
  ASSERT_TRUE(game.RunUntil([&] { return round.nowRemainedSec == 0; }, 200));
  int aliveAtTimeOver = 0;
  for (const auto& participant : round.nowTotalParticipants) {
    aliveAtTimeOver += game.Function(*participant).nowParticipantState != ParticipantState::Dead ? 1 : 0;
  }
  // Guards against an empty result: enough contestants must be alive when time runs out for the
  // deaths counted below to come from the time-over shots.
  EXPECT_GT(aliveAtTimeOver, 10);

  EXPECT_EQ(RunToOutcome(), SceneName::Fail);
  for (const auto& participant : round.nowTotalParticipants) {
    const ParticipantState state = game.Function(*participant).nowParticipantState;
    // Nobody may be left in an intermediate state such as Loser or GamePlaying once the Fail
    // screen is up. The state is printed as a number to help when this fails.
    EXPECT_TRUE(state == ParticipantState::Dead || state == ParticipantState::Cleared) << static_cast<int>(state);
    if (state == ParticipantState::Cleared) {
      EXPECT_GT(participant->transform().position().z, game.EndLineZ());
    }
  }
  for (marudo::Participant* participant : across) {
    EXPECT_EQ(game.Function(*participant).nowParticipantState, ParticipantState::Cleared);
  }
  EXPECT_EQ(game.PlayerState(), ParticipantState::Dead);
}

TEST_F(MugungwhaRoundTest, RunningPlayerKnocksAsideWhoeverIsJustAheadAndTheNextRedLightShootsThem) {
  marudo::Participant* ahead = AnyoneStillPlaying();
  ASSERT_NE(ahead, nullptr);
  // With its AI stopped the contestant stays where it is put, so it can only be hit by the
  // player's run.
  game.Function(*ahead).RunControlAI(false);
  const engine::Vector3 player = game.Player().transform().position();
  // Same x as the player and 2 units ahead, directly in the path of the run.
  ahead->transform().SetPosition({player.x, player.y, player.z + 2.0f});
  // Beside the player, out of the ray's line: left alone.
  marudo::Participant* beside = nullptr;
  for (const auto& participant : game.MugungwhaRound()->AiParticipants()) {
    if (participant.get() != ahead && game.Function(*participant).nowParticipantState == ParticipantState::GamePlaying) {
      beside = participant.get();
      break;
    }
  }
  ASSERT_NE(beside, nullptr);
  game.Function(*beside).RunControlAI(false);
  // Only 1 unit ahead, so nearer along the course than the other one, but 2.5 to the side. What
  // spares it is the sideways distance.
  beside->transform().SetPosition({player.x + 2.5f, player.y, player.z + 1.0f});

  game.Press();
  // The knock has to come within five frames of the press, long before the player has reached full
  // speed.
  ASSERT_TRUE(game.RunUntil([&] { return game.Function(*ahead).nowParticipantState == ParticipantState::CastAway; }, 5));
  game.world().Frames(20);
  EXPECT_EQ(game.Function(*beside).nowParticipantState, ParticipantState::GamePlaying);
  // Let go before the red light, or the player would be caught running and the last check would
  // fail.
  game.Release();

  ASSERT_TRUE(game.RunUntilRedLight());
  // Green again means the look and its punishment are over, so the states read below are settled.
  // The one knocked aside is shot, while the one standing still is spared.
  ASSERT_TRUE(game.RunUntil([&] { return game.Light() == LightTxtProgressStatusName::GreenLight; }, 600));
  EXPECT_EQ(game.Function(*ahead).nowParticipantState, ParticipantState::Dead);
  EXPECT_EQ(game.Function(*beside).nowParticipantState, ParticipantState::GamePlaying);
  EXPECT_EQ(game.PlayerState(), ParticipantState::GamePlaying);
}

TEST_F(MugungwhaRoundTest, NobodyFallsWhileEveryoneStandsEvenRightAheadOfThePlayer) {
  marudo::Participant* ahead = AnyoneStillPlaying();
  ASSERT_NE(ahead, nullptr);
  for (const auto& participant : game.MugungwhaRound()->AiParticipants()) {
    if (participant) game.Function(*participant).RunControlAI(false);
  }
  const engine::Vector3 player = game.Player().transform().position();
  // The same distance that gets a contestant knocked aside in the test before this one. Here the
  // player does not press, which shows that closeness alone is not enough.
  ahead->transform().SetPosition({player.x, player.y, player.z + 2.0f});

  game.world().Frames(30);
  ASSERT_TRUE(game.RunUntilRedLight());
  ASSERT_TRUE(game.RunUntil([&] { return game.Light() == LightTxtProgressStatusName::GreenLight; }, 600));

  for (const auto& participant : game.MugungwhaRound()->AiParticipants()) {
    // The list may hold empty entries, as the loop above allows for. Here each one must still be
    // there, so a contestant that has disappeared counts as a failure too.
    ASSERT_TRUE(participant);
    EXPECT_EQ(game.Function(*participant).nowParticipantState, ParticipantState::GamePlaying);
  }
  EXPECT_EQ(game.PlayerState(), ParticipantState::GamePlaying);
}

struct OutcomeCase {
  std::string name;
  bool clear = false;
};

class RoundOutcomes : public MugungwhaRoundTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RoundOutcomes, TheLightBannerGoesWithTheRoundBeforeTheOutcomeScreen) {
  // Held through a Ref, so that the test can ask after the outcome whether the object still exists
  // before it reads its active state.
  const engine::Ref<engine::GameObject> banner(&game.MugungwhaRound()->ManualPanel()->lightTxtProgress->gameObject());
  // Waits until the banner is visible; otherwise finding it hidden at the end would prove nothing.
  ASSERT_TRUE(game.RunUntil([&] { return banner->activeInHierarchy(); }, 600)) << "shown in play";
  if (GetParam().clear) {
    MovePlayerTo(game.EndLineZ() + 0.5f);
  } else {
    game.MugungwhaRound()->nowRemainedSec = 2;
  }
  EXPECT_EQ(RunToOutcome(), GetParam().clear ? SceneName::LevelClear : SceneName::Fail);
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->activeInHierarchy());
  game.world().Frames(30);
  EXPECT_FALSE(banner->activeInHierarchy()) << "stays hidden on the outcome screen";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RoundOutcomes,
                         ::testing::Values(OutcomeCase{"Clear", true}, OutcomeCase{"TimeOver", false}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

struct TimerSpotCase {
  std::string name;
  // Scaled so that 1 stops 2 units before the end line. The player therefore stays in play and the
  // round is not decided while the timer is measured.
  float shareOfTheCourse = 0.0f;  // 0 the start line, 1 the end line
};

class TimerPlacement : public MugungwhaRoundTest, public ::testing::WithParamInterface<TimerSpotCase> {};

TEST_P(TimerPlacement, TheTimerStaysBelowTheTopBarAtOneSizeOnScreenAboveTheCrowd) {
  const float start = game.Player().transform().position().z;
  MovePlayerTo(start + (game.EndLineZ() - 2.0f - start) * GetParam().shareOfTheCourse);
  game.world().Frames(120);  // the camera catches up with the player

  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::TextMesh& timer = *game.MugungwhaRound()->timerText;
  const engine::Vector3 centre = timer.transform().position();
  const engine::Vector3 viewport = camera->WorldToViewportPoint(centre);
  // The top bar (coins, settings, the light banner) ends a third of the way down the screen.
  EXPECT_GT(viewport.z, 0.0f) << "in front of the camera";
  EXPECT_LE(viewport.y, 0.63f);
  EXPECT_GE(viewport.y, 0.3f) << "still in the upper half, over the field";
  EXPECT_NEAR(viewport.x, 0.5f, 0.1f);
  // Height of one text line in world units, from the font size, the character size and the
  // object's own scale.
  const float line = static_cast<float>(timer.fontSize) * timer.characterSize / 10.0f * timer.transform().lossyScale().y;
  // The second point is raised along the camera's up axis, not the world's, so both points lie at
  // the same depth and the camera's tilt does not shorten the measured height.
  const engine::Vector3 top = camera->WorldToViewportPoint(centre + camera->transform().up() * line);
  // The same narrow range applies at all three spots on the course, so the size on screen may
  // hardly change as the player advances.
  EXPECT_NEAR(top.y - viewport.y, 0.045f, 0.005f) << "one line's height on screen";
  EXPECT_GE(centre.y, 4.0f - 1e-3f) << "clear of the contestants' heads";
}

INSTANTIATE_TEST_SUITE_P(AlongTheCourse, TimerPlacement,
                         ::testing::Values(TimerSpotCase{"AtTheStartLine", 0.0f}, TimerSpotCase{"Halfway", 0.5f},
                                           TimerSpotCase{"JustShortOfTheEndLine", 1.0f}),
                         [](const ::testing::TestParamInfo<TimerSpotCase>& info) { return info.param.name; });

TEST_F(MugungwhaRoundTest, SpeedBoosterBoughtMidRunDoublesTheSpeedFromTheNextFrame) {
  game.Press();
  game.world().Frames(45);  // past the 0.5 s to full speed, well before the red light
  ASSERT_EQ(game.Light(), LightTxtProgressStatusName::GreenLight);
  // Each call runs one frame and returns the distance covered in it, so the order and number of
  // the step() checks matter: they move the game on.
  auto step = [&] {
    const float before = game.Player().transform().position().z;
    game.world().Frame();
    return game.Player().transform().position().z - before;
  };
  const float normal = step();
  // Two equal steps in a row show that the player has stopped accelerating. The next check rules
  // out a standing player, for whom doubling zero would pass as well.
  ASSERT_NEAR(step(), normal, 1e-4f);
  ASSERT_GT(normal, 0.1f);

  // What the ad manager does with a successful booster video.
  game.scene().uiManager->panel_boosterRV->WhenSuccessBoosterRV(marudo::RVTypeName::BoosterRv_MugungwhaSpeed);
  // Bought between two frames, so the very next step must be doubled; the one after it shows that
  // the speed holds.
  EXPECT_NEAR(step(), 2.0f * normal, 1e-3f);
  EXPECT_NEAR(step(), 2.0f * normal, 1e-3f);
  // The booster look arrives a frame after the purchase.
  EXPECT_TRUE(game.Player().boosterEffect->activeSelf());
  EXPECT_EQ(game.Player().human()->skinMesh->sharedMaterial()->GetInt("_PowerUpEffect"), 1);
}

TEST_F(MugungwhaRoundTest, TimerShowsTheFullMinuteUntilPlayAndTicksAsItBegins) {
  // Set-up already ran the first frame of play; a fresh stage shows the full minute.
  marudo::MugungwhaRound& round = *game.MugungwhaRound();
  // SetUp stops at the first frame of GamePlaying, and the round has taken off its first second by
  // then, hence 59 and not 60.
  EXPECT_EQ(round.timerText->text, "00 : 59");
  EXPECT_EQ(round.nowRemainedSec, 59);
  // 55 frames stay short of the next full second and 8 more make 63, just beyond it. Together they
  // place the tick at about 60 frames without demanding the exact one.
  game.world().Frames(55);
  EXPECT_EQ(round.timerText->text, "00 : 59");
  game.world().Frames(8);
  EXPECT_EQ(round.timerText->text, "00 : 58");
}

TEST(MugungwhaTimer, ShowsTheFullMinuteFromAssemblyUntilPlayBegins) {
  // Builds its own game instead of using the fixture, whose SetUp already runs into play and past
  // the moments checked here.
  MugungwhaGame game;
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_EQ(game.MugungwhaRound()->timerText->text, "01 : 00");
  game.Tap(MugungwhaGame::kFreeSpot);
  // Stops 0.2 s, or 12 frames, before the hint ends, so the full minute is read as late as
  // possible before play begins.
  game.world().Seconds(1.8);  // the hint's 2 s
  EXPECT_EQ(game.MugungwhaRound()->timerText->text, "01 : 00");
  ASSERT_TRUE(game.RunUntil([&] { return game.PlayerState() == ParticipantState::GamePlaying; }, 60));
  EXPECT_EQ(game.MugungwhaRound()->timerText->text, "00 : 59");
}

TEST_F(MugungwhaRoundTest, FailCameraCirclesTheFallenPlayerAtRadiusNineEveryFourPiSeconds) {
  const marudo::MugungwhaRound& round = *game.MugungwhaRound();
  const marudo::CameraPlan& plan = *game.game().GetScenePlan(SceneName::Fail)->NowCameraPlan();
  const engine::Vector3 centre = game.Player().human()->center();
  // Asks the round for its aim at any time t without running a frame. The player does not move in
  // between, so one centre serves for all the samples.
  auto aimAt = [&](float t) {
    marudo::CameraAim aim;
    round.AimCamera(SceneName::Fail, plan, t, aim);
    return aim;
  };
  const float pi = engine::Mathf::PI;
  for (float t : {0.0f, 1.0f, 2.5f, pi, 5.0f, 2.0f * pi, 9.0f}) {
    const marudo::CameraAim aim = aimAt(t);
    const engine::Vector3 offset = aim.position - centre;
    EXPECT_NEAR(std::hypot(offset.x, offset.z), 9.0f, 1e-3f) << t;
    // The height climbs from 10 to 12 over the first 5 s and then stays, since Lerp clamps its
    // share at 1. At t = 2.5 it is 11, at t = 9 it is 12.
    EXPECT_NEAR(offset.y, engine::Mathf::Lerp(10.0f, 12.0f, 0.2f * t), 1e-3f) << t;
    // The angle grows by half a radian per second, while atan2 jumps by a full turn at pi. At t =
    // 9 the expected angle is 4.5 and atan2 gives about -1.78; the difference is one whole turn,
    // which remainder reduces to zero.
    EXPECT_NEAR(std::remainder(std::atan2(offset.z, offset.x) - 0.5f * t, 2.0f * pi), 0.0f, 1e-3f) << t;
    EXPECT_LT(engine::Vector3::Angle(aim.rotation * engine::Vector3::forward, -offset), 0.05f) << t;
    // Only x and z are compared one revolution later. The height does not repeat: it is 10 at t =
    // 0 and 12 a turn later.
    const engine::Vector3 aRevolutionLater = aimAt(t + 4.0f * pi).position - centre;
    EXPECT_NEAR(aRevolutionLater.x, offset.x, 1e-3f) << t;
    EXPECT_NEAR(aRevolutionLater.z, offset.z, 1e-3f) << t;
  }

  // And the camera really goes round the fallen player.
  ASSERT_TRUE(game.RunUntilRedLight());
  // The press is held from the start of the turn into the first check, which gets the player
  // caught and leads to the Fail screen.
  game.Press();
  ASSERT_EQ(RunToOutcome(), SceneName::Fail);
  game.world().Seconds(6.0);
  // Read again, because the body has fallen since the first centre was taken.
  const engine::Vector3 fallen = game.Player().human()->center();
  const engine::Transform& camera = game.scene().mainCamera->transform();
  const engine::Vector3 offset = camera.position() - fallen;
  // Much wider tolerances than above, because this measures the scene's camera in motion and not
  // the aim computed for it.
  EXPECT_NEAR(std::hypot(offset.x, offset.z), 9.0f, 0.6f);
  EXPECT_LT(engine::Vector3::Angle(camera.rotation() * engine::Vector3::forward, -offset), 8.0f);
}

}  // namespace
}  // namespace mugungwhatest
