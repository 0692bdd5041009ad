// The football the rounds' devils kick: its growth when a devil takes it on its foot.
#include <gtest/gtest.h>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/common/curve_manager.h"
#include "game/rounds/common/soccer_ball.h"
#include "tests/support/test_world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SoccerBall, WornBallGrowsFromNothingAlongTheEaseOutCurve) {
  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0}};
  world.Frame();
  auto& curves = world.scene().CreateObject("CurveManager").AddComponent<marudo::CurveManager>();
  curves.easeOutCurv = engine::AnimationCurve::EaseOut();
  auto& ball = world.scene().CreateObject("Ball").AddComponent<marudo::SoccerBall>();
  // An odd size of 7 beforehand, which must leave no trace: growth runs from 0 to the target of
  // 100.
  ball.transform().SetLocalScale(engine::Vector3::one * 7.0f);

  ball.InitializeSoccerBall(engine::Vector3::one * 100.0f, 0.3f);
  // The first step happens inside the call, with no frame run after it: (1/60) / 0.3 puts the ball
  // 1/18 of the way along the curve.
  const float first = curves.easeOutCurv.Evaluate(kFrame / 0.3f) * 100.0f;
  EXPECT_NEAR(ball.transform().localScale().x, first, 1e-3f);
  world.Frames(8);  // 9 of 18 frames
  EXPECT_NEAR(ball.transform().localScale().y, curves.easeOutCurv.Evaluate(0.5f) * 100.0f, 0.5f);
  // That makes 21 frames of growth for 18 needed, so the scale must stop at the target.
  world.Frames(12);
  EXPECT_FLOAT_EQ(ball.transform().localScale().z, 100.0f);
}

}  // namespace
