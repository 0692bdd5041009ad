#pragma once
// StaticMethod's contestant selection: it needs the contestants, so it sits with them and
// adds itself to the helper namespace (game/common/static_method.h).
#include <vector>

#include "engine/core/ref.h"
#include "game/common/static_method.h"
#include "game/contestants/participant.h"
#include "game/contestants/participant_state.h"

namespace marudo::StaticMethod {

// Contestants whose round function's state is, or for the Exclude form is not, the state, in
// list order; one whose function keeps no state, or that carries none, is in neither.
std::vector<engine::Ref<Participant>> GetParticipants(const std::vector<engine::Ref<Participant>>& participants,
                                                      ParticipantState state);
std::vector<engine::Ref<Participant>> GetParticipantsExclude(const std::vector<engine::Ref<Participant>>& participants,
                                                             ParticipantState state);

}  // namespace marudo::StaticMethod
