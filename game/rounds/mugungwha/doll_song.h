#pragma once
// The doll's song, sung from the doll while the light is green. It starts at normal speed
// when the light turns green; once the round knows how long the song phase lasts, the rest of
// the tune is sped up or slowed down to end exactly then, when the head turns.
#include "engine/core/game_object.h"

namespace marudo::doll_song {

// Playback speeds the tune may be stretched to: beyond them it stops sounding like singing.
inline constexpr float kSlowest = 0.5f;
inline constexpr float kFastest = 3.0f;

void Sing(engine::GameObject& doll);
// Fits what is left of the tune to the next `seconds` of game time.
void FitTo(engine::GameObject& doll, float seconds);
void Hush(engine::GameObject& doll);

}  // namespace marudo::doll_song
