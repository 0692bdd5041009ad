#pragma once
// How a contestant reaches the round-specific function components it carries. Those live
// with their rounds and depend on Participant, so the dependency runs the other way: each
// round's function fills its hooks from a static initialiser in its own source file (the
// layers are linked whole, so that initialiser always runs). A contestant that carries a
// function whose round left its hook empty logs an error naming the hook.
//
// The function component is passed as the engine component it is (the contestant cannot
// name its type); the hook casts it: static_cast<ParticipantFunction_Mugungwha&>(function).
#include <functional>

#include "engine/core/component.h"
#include "game/contestants/participant_state.h"

namespace marudo {

class Human;
class Participant;

struct ParticipantFunctionHooks {
  // ParticipantFunction_Mugungwha::InitializeFuction(participant).
  static inline std::function<void(engine::Component& function, Participant& participant)> initializeMugungwha;
  // ParticipantFunction_Mugungwha::nowParticipantState, for selections by state.
  static inline std::function<ParticipantState(const engine::Component& function)> mugungwhaStateOf;
  // ParticipantFunction_KillAndRun::InitializeFuction(human), for contestants and devils.
  static inline std::function<void(engine::Component& function, Human& human)> initializeKillAndRun;
  // Whether the kill-and-run function's nowKillAndRunStatus is Dead (the chase marker stops).
  static inline std::function<bool(const engine::Component& function)> isKillAndRunDead;
};

}  // namespace marudo
