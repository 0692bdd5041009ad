#pragma once
// The game's ad component, as the SDK sees it: the rewarded ending is handed to it before
// the SDK raises any event of its own, so the game has resumed and paid out before a banner
// or a tracker reacts. The SDK layer cannot name the game's AdManager, so the game registers
// its three handlers here (LumaSDK::SetRewardedListener):
//
//   LumaSDK::SetRewardedListener({
//       .onSuccess = [self = engine::Ref<AdManager>(this)] { if (self) self->OnVideoSuccessEvent(); },
//       .onFail = [self = engine::Ref<AdManager>(this)] { if (self) self->OnVideoFailEvent(); },
//       .onCanceled = [self = engine::Ref<AdManager>(this)] { if (self) self->OnVideoCanceledEvent(); }});
//
// Capture a Ref, not a raw pointer: the listener outlives scenes. An empty handler is skipped.
#include <functional>

namespace Tarnwell::HyperCasual {

struct RewardedOutcomeListener {
  std::function<void()> onSuccess{};
  std::function<void()> onFail{};
  std::function<void()> onCanceled{};
};

}  // namespace Tarnwell::HyperCasual
