#pragma once
// The contestant and devil templates (StageManager::participantTemplate and devilTemplate).
//
// The round-specific function components live with their rounds, so the builders are offered
// on their own: a scene that plays those rounds composes its template from BuildParticipant
// and then adds the functions and sets the participant's function_ fields.
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"

namespace content {

// Body, Participant, the player mark (a yellow arrow above the head), the state mark (a red
// exclamation mark grown by ParticipantStateDisplayer, hidden), the booster aura (inactive).
void BuildParticipant(engine::GameObject& root);
// Body with the devil's mask and glowing eyes, and Enemy.
void BuildDevil(engine::GameObject& root);

const engine::Prefab& ParticipantTemplate();
const engine::Prefab& DevilTemplate();

// Heights above the contestant's root, metres at scale 1.
inline constexpr float kPlayerMarkHeight = 1.8f;
inline constexpr float kStateMarkHeight = 1.62f;

}  // namespace content
