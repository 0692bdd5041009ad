/*
 * Groups the clip sets into one plan for the human body and one for the real hand, built on the
 * first call and shared by later callers.
 */
#include "content/contestants/human_clips.h"

#include "content/contestants/human_clip_sets.h"

namespace content {

namespace {

std::vector<marudo::AnimCategoryPlan> Build() {
  marudo::AnimCategoryPlan human;
  human.animCategoryName = marudo::AnimCategoryName::Human;
  // The returned vector is a temporary, so its sets are moved out instead of copied.
  for (auto& set : LocomotionClipSets()) human.Add(std::move(set));
  for (auto& set : RoundClipSets()) human.Add(std::move(set));

  marudo::AnimCategoryPlan hand;
  hand.animCategoryName = marudo::AnimCategoryName::RealHand;
  for (auto& set : RealHandClipSets()) hand.Add(std::move(set));
  return {std::move(human), std::move(hand)};
}

}  // namespace

const std::vector<marudo::AnimCategoryPlan>& ContestantAnimCategoryPlans() {
  static const std::vector<marudo::AnimCategoryPlan> plans = Build();
  return plans;
}

}  // namespace content
