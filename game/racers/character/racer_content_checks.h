#pragma once
// What the content check refuses of a racer: a template that lacks a part the character or its movement
// looks up, ground that would include the racers themselves, a figure bone without body or joint, and a
// fuel race without a tank.
#include "engine/assets/content_validation.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

class Character;
class CharacterMovement;

void CheckCharacterContent(const Character& character, eng::ContentCheck& check);
void CheckCharacterMovementContent(const CharacterMovement& movement, eng::ContentCheck& check);
void CheckJetpackSettings(GameSettings& settings, eng::ContentCheck& check);

}  // namespace Zarvik::Game
