#pragma once
// What the fuel-race lessons ask of the running game: whether it plays the fuel race, and which of the
// mode's levels this is. Both answer "no" outside a game state rather than raise.
namespace Quennet::Game::TutorialConditions {

/// The running game state plays GameTrellon.
bool IsInTrellonMode();
/// The current level's ordinal among the levels of its mode, from 1; 0 without a levels manager.
int LevelOfMode();
/// The stored lesson flag `key` (false when never stored).
bool IsFlagSet(const char* key);
/// Stores `key` = true; a flag only ever goes from false to true.
void SetFlag(const char* key);

}  // namespace Quennet::Game::TutorialConditions
