/*
 * Filters contestants by the state their round function reports, either keeping or excluding one
 * state. Both public functions share SelectByState and differ only in its equal flag. The result
 * is a new list in the input's order, and the input is not changed.
 */
#include "game/contestants/participant_selection.h"

#include <optional>

#include "game/contestants/participant_round_function.h"

namespace marudo::StaticMethod {
namespace {

std::vector<engine::Ref<Participant>> SelectByState(const std::vector<engine::Ref<Participant>>& participants,
                                                    ParticipantState state, bool equal) {
  std::vector<engine::Ref<Participant>> selected;
  for (const auto& participant : participants) {
    if (!participant) continue;
    const ParticipantRoundFunction* function = participant->roundFunction();
    const std::optional<ParticipantState> held = function != nullptr ? function->participantState() : std::nullopt;
    // No function or no state means left out of both selections, so the two need not add up to the
    // input. For Refs holding A, B and no state, asking for A gives the first, excluding A only
    // the second.
    if (!held) continue;
    if ((*held == state) == equal) selected.push_back(participant);
  }
  return selected;
}

}  // namespace

std::vector<engine::Ref<Participant>> GetParticipants(const std::vector<engine::Ref<Participant>>& participants,
                                                      ParticipantState state) {
  return SelectByState(participants, state, true);
}

std::vector<engine::Ref<Participant>> GetParticipantsExclude(const std::vector<engine::Ref<Participant>>& participants,
                                                             ParticipantState state) {
  return SelectByState(participants, state, false);
}

}  // namespace marudo::StaticMethod
