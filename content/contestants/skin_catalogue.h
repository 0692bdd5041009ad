#pragma once
// Every skin of the skin enumerations, as the SkinManager's plans: head (devil horns, the two
// hair bands), both hands (bare, the devils' gloves, the devil's real hand that opens and
// closes), the devil's tail, the squeaky hammer and the five cloths. None entries carry no
// object, which empties their slot. The feet have no catalogue.
#include <vector>

#include "game/contestants/skin_plan.h"

namespace content {

const std::vector<marudo::SkinPlan>& ContestantSkinPlans();

}  // namespace content
