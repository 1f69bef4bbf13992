#pragma once
// What the content check refuses in the level-end rewards' content: each check names the field at fault.
namespace eng {
class ContentCheck;
}
namespace Quennet {
class LeaderBoardSettings;
}
namespace Zarvik {
class RandomNameAndCountryManager;
}
namespace Zarvik::FinishMultiplierCharacter {
class CharacterRunningMultiplierArrowHolder;
class FinishMultiplierCharacter;
}  // namespace Zarvik::FinishMultiplierCharacter

namespace Zarvik::Game {

/// Blocks: at least one, each multiplying by 1 or more, each with a collider the arrow's cast can find.
void CheckMultiplierArrow(const FinishMultiplierCharacter::CharacterRunningMultiplierArrowHolder& holder,
                          eng::ContentCheck& check);
/// The runner's controller must answer "win" and "dance".
void CheckMultiplierRunner(const FinishMultiplierCharacter::FinishMultiplierCharacter& runner, eng::ContentCheck& check);
/// At least one place a win; a range that does not run backwards; a scroll that moves.
void CheckLeaderBoardSettings(Quennet::LeaderBoardSettings& settings, eng::ContentCheck& check);
/// A names file with a name that fits, and at least one flag.
void CheckInventedNames(const RandomNameAndCountryManager& manager, eng::ContentCheck& check);
/// Adds the checks above to the content check.
void RegisterLevelEndContentChecks();

}  // namespace Zarvik::Game
