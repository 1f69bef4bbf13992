#pragma once
// What the content check refuses of the racer's animation, ragdoll presets, airbags and bomb tuning.
#include "engine/assets/content_validation.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

class AirbagObstacle;
class CharacterAnimator;
class CharacterRagdollPresets;

/// Clip events no component of the model offers, and more variants than the controller plays.
void CheckCharacterAnimatorContent(const CharacterAnimator& a, eng::ContentCheck& check);
/// Muscle overrides outside the puppet's muscles.
void CheckCharacterRagdollPresetsContent(const CharacterRagdollPresets& p, eng::ContentCheck& check);
/// An airbag inflates by blend shapes 0 and 1 of its renderer's mesh.
void CheckAirbagContent(const AirbagObstacle& a, eng::ContentCheck& check);
/// A bomb must fly: a positive speed, and a curve that lands (1 at the end).
void CheckBombSettings(GameSettings& settings, eng::ContentCheck& check);

}  // namespace Zarvik::Game
