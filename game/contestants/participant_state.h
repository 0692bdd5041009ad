#pragma once
// A contestant's standing in the red light, green light round; the round's function component
// holds it and starts every contestant in Ready.
namespace marudo {

enum class ParticipantState { Ready = 0, GamePlaying = 1, Cleared = 2, Loser = 3, CastAway = 4, Dead = 5 };

}  // namespace marudo
