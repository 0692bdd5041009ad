/*
 * Tells the player's contestant from the others; Participant starts as NonPlayer.
 */
#pragma once
namespace marudo {

enum class ParticipantType { Player = 0, NonPlayer = 1 };

}  // namespace marudo
