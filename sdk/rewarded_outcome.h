#pragma once
// How a rewarded video ended; exactly one of these follows every rewarded request.
namespace Tarnwell::HyperCasual {

enum class RewardedOutcome {
  Success = 0,   // watched to the end: the reward is due
  Fail = 1,      // could not be served, or failed while showing
  Canceled = 2,  // closed before the reward was earned
};

}  // namespace Tarnwell::HyperCasual
