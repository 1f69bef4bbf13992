#pragma once
// The shared character tuning of the settings asset; a racer made outside a game (a tool, a test of
// something else) runs on the built-in values instead.
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

const GameSettings::CharacterSettings& CharacterTuning();

}  // namespace Zarvik::Game
