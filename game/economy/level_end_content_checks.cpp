/*
 * Examines the components and settings behind the level-end rewards and reports what it finds
 * through the ContentCheck handed to it, leaving the content itself unchanged. The checks gather
 * faults rather than stop at the first, except where a missing part leaves nothing more to look
 * at. Each works alone and shares no state with the others; RegisterLevelEndContentChecks ties
 * each one to the type it examines, so it must run before content is validated.
 */
#include "game/economy/level_end_content_checks.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/asset.h"
#include "engine/assets/content_validation.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/multiplier/character_running_multiplier_arrow_holder.h"
#include "game/economy/multiplier/finish_multiplier.h"
#include "game/economy/multiplier/finish_multiplier_character.h"
#include "game/economy/player_name/random_name_and_country_manager.h"

namespace Zarvik::Game {

// An empty list ends the check at once, because the holder's StartArrowAnimation selects the front
// block. Otherwise every slot is examined, and a fault is reported under its own index, such as
// "multipliers[2]" for the third.
void CheckMultiplierArrow(const FinishMultiplierCharacter::CharacterRunningMultiplierArrowHolder& holder,
                          eng::ContentCheck& check) {
  if (holder.multipliers.empty()) {
    check.Refuse("multipliers", "is empty: the arrow needs a block to start on");
    return;
  }
  // The layer names of the content being checked; the running engine's only when it has no project file.
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  const eng::ProjectSettings* project = index ? index->Project() : nullptr;
  const int store = project ? project->LayerIndex("Store") : eng::Layers::NameToLayer("Store");
  for (std::size_t i = 0; i < holder.multipliers.size(); ++i) {
    const std::string field = "multipliers[" + std::to_string(i) + "]";
    const auto* block = holder.multipliers[i].Get();
    if (!block) {
      check.Refuse(field, "names no FinishMultiplier");
      continue;
    }
    // A bad factor does not end the look at this block: one with factor 0 and no collider is
    // refused twice.
    if (block->multiplier < 1) {
      check.Refuse(field, "multiplies by " + std::to_string(block->multiplier) + "; a block gives 1 or more");
    }
    const eng::GameObject* object = block->GetGameObject();
    // Layer 0 passes as well as "Store", because FinishMultiplier::OnCreated moves its object to
    // "Store" before the arrow casts.
    if (!object->GetComponent<eng::Collider>()) {
      check.Refuse(field, "has no collider, so the arrow's cast never finds it");
    } else if (object->GetLayer() != 0 && object->GetLayer() != store) {
      check.Refuse(field, "has its collider off the \"Store\" layer the arrow's cast looks on");
    }
  }
}

// Looks up the animator the way the runner does when created, among its object's children, so the
// check judges the controller that will receive the triggers.
void CheckMultiplierRunner(const FinishMultiplierCharacter::FinishMultiplierCharacter& runner, eng::ContentCheck& check) {
  const auto* animator = runner.GetGameObject()->GetComponentInChildren<eng::Animator>(true);
  const eng::AnimatorController* controller = animator ? animator->GetController() : nullptr;
  if (!controller) {
    check.Refuse("", "has no animator controller to cheer and dance with");
    return;
  }
  for (const char* trigger : {"win", "dance"}) {
    const int index = controller->FindParameter(eng::Animator::StringToHash(trigger));
    // The sign is tested first, since a negative index cast to size_t would read far past the
    // parameters. A parameter of the right name but another type is refused too.
    if (index < 0 || controller->Parameters()[static_cast<std::size_t>(index)].type != eng::AnimatorParameterType::Trigger) {
      check.Refuse("", std::string("has a controller without the trigger \"") + trigger + "\"");
    }
  }
}

void CheckLeaderBoardSettings(Quennet::LeaderBoardSettings& settings, eng::ContentCheck& check) {
  if (settings.placeProgression.x < 1) {
    check.Refuse("placeProgression.x", "is below 1: a win must gain at least one place");
  }
  // Equal bounds pass, giving a fixed gain: 3 to 3 is accepted, 3 to 2 is refused.
  if (settings.placeProgression.y < settings.placeProgression.x) {
    check.Refuse("placeProgression.y", "is below placeProgression.x");
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative speeds.
  if (!(settings.scrollSpeed > 0)) check.Refuse("scrollSpeed", "must be above 0");
}

// The names and the flags are judged separately, so a missing file does not hide an empty country
// list.
void CheckInventedNames(const RandomNameAndCountryManager& manager, eng::ContentCheck& check) {
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  const auto* file = index ? index->Load<eng::TextAsset>(manager.namesListPath) : nullptr;
  if (!file) {
    check.Refuse("namesListPath", "names no text file: " + manager.namesListPath);
  } else {
    bool fits = false;
    for (const auto& name : RandomNameAndCountryManager::ParseNames(file->text(), manager.maxNameLength)) {
      // A blank line in a file with CRLF line ends can leave a lone "\r", which must not count as
      // a name.
      const bool blank = name.empty() || name == "\r";
      fits = fits || !blank;
    }
    // One usable name is enough; longer or blank entries beside it are not reported.
    if (!fits) {
      check.Refuse("namesListPath", "holds no name of at most " + std::to_string(manager.maxNameLength) + " characters");
    }
  }
  if (manager.countries.empty()) check.Refuse("countries", "is empty: rivals need a flag");
}

void RegisterLevelEndContentChecks() {
  eng::ContentValidation::AddComponentCheck<FinishMultiplierCharacter::CharacterRunningMultiplierArrowHolder>(
      &CheckMultiplierArrow);
  eng::ContentValidation::AddComponentCheck<FinishMultiplierCharacter::FinishMultiplierCharacter>(&CheckMultiplierRunner);
  eng::ContentValidation::AddAssetCheck<Quennet::LeaderBoardSettings>(&CheckLeaderBoardSettings);
  eng::ContentValidation::AddComponentCheck<RandomNameAndCountryManager>(&CheckInventedNames);
}

}  // namespace Zarvik::Game
