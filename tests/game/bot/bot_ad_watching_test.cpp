// The bot in front of a full-screen test ad: it waits for the interstitial's close button and
// presses it through the input, and it watches a rewarded video to the end on most seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/time.h"
#include "game/bot/bot.h"
#include "plugins/mediation/max_ad_overlay.h"
#include "tests/game/rounds/mugungwha/mugungwha_game.h"

namespace {

using plugins::MaxAdOverlay;

// The defaults describe an ad that was never closed: closedAfter stays 0 and then also fails a
// check for a minimum time.
struct Watched {
  bool closed = false;
  bool rewarded = false;
  double closedAfter = 0.0;
};

// Builds a new game for each call, so runs share no scene or bot and differ only by their
// arguments. The bot gets one second before the ad opens, and three more after the ad's own length
// in which to close it.
Watched WatchOne(MaxAdOverlay::Kind kind, double seconds, std::uint32_t seed) {
  mugungwhatest::MugungwhaGame game;
  marudo::Bot& bot = marudo::Bot::Attach(game.world().scene(), game.world().script(), seed);
  bot.SetPrintResults(false);
  game.world().Seconds(1.0);
  Watched watched;
  const double openedAt = engine::Time::realtimeSinceStartupAsDouble();
  MaxAdOverlay::Open(game.world().scene(), {.kind = kind, .network = "Solo", .placement = "default", .seconds = seconds},
                     {.rewardEarned = [&] { watched.rewarded = true; },
                      .closed = [&] {
                        watched.closed = true;
                        watched.closedAfter = engine::Time::realtimeSinceStartupAsDouble() - openedAt;
                      }});
  game.world().Seconds(seconds + 3.0);
  return watched;
}

TEST(BotAdWatching, PressesTheInterstitialsCloseButtonOnceItIsEnabled) {
  const Watched watched = WatchOne(MaxAdOverlay::Kind::Interstitial, 4.0, 1);
  EXPECT_TRUE(watched.closed) << "no auto-close here: only the bot's tap can close it";
  EXPECT_GE(watched.closedAfter, 4.0);
}

// The seeds are fixed, which keeps the bot's choices repeatable. Closing and rewarding are counted
// apart because the bot may leave a video early: all six must close, but up to two may do so
// without a reward.
TEST(BotAdWatching, WatchesMostRewardedVideosToTheEnd) {
  int rewarded = 0;
  int closed = 0;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const Watched watched = WatchOne(MaxAdOverlay::Kind::Rewarded, 5.0, seed);
    rewarded += watched.rewarded ? 1 : 0;
    closed += watched.closed ? 1 : 0;
  }
  EXPECT_EQ(closed, 6);
  EXPECT_GE(rewarded, 4);
}

}  // namespace
