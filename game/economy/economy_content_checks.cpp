/*
 * Checks currency content and reports each problem through ContentCheck::Refuse. Pick-ups are
 * judged by the components on their own object, whereas spawners and counters are judged by
 * searching the resource index for a template that can supply the type they lend. Both kinds of
 * lender share RequirePool, with a dynamic_cast choosing the type to look for.
 */
#include "game/economy/economy_content_checks.h"

#include <string>
#include <typeindex>

#include "engine/assets/content_validation.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/course_pick_ups.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/economy/soft_currency_screens.h"

namespace Zarvik::Game {

namespace {

// Whether some template of the index has a T on its root, as the pools need to make a T.
template <class T>
bool HasPool(const eng::ContentCheck& check) {
  // The index being checked takes precedence over the currently loaded one. With neither, the pool
  // counts as missing and the content is refused.
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  if (!index) return false;
  // The search ends at the first match but keeps no result, so each check walks the templates
  // again.
  for (const eng::Template* tpl : index->LoadAll<eng::Template>())
    if (tpl->Prototype(index).GetComponent<T>()) return true;
  return false;
}

// `type` only feeds the message and must be kept in step with T by hand.
template <class T>
void RequirePool(eng::ContentCheck& check, const char* type) {
  if (!HasPool<T>(check))
    check.Refuse("", std::string("lends the pooled type ") + type + ", but no template in resources/ has one on its root, "
                     "so there is no pool to lend it from");
}

}  // namespace

void CheckCoursePickUp(const ICoursePickUp& pickUp, eng::ContentCheck& check) {
  const eng::GameObject* object = pickUp.GetGameObject();
  const auto* body = object->GetComponent<eng::Rigidbody>();
  // Body and collider are tested independently, so an object lacking both gets two refusals in one
  // pass.
  if (!body) {
    check.Refuse("", "needs a kinematic Rigidbody on its object: the physics reports trigger pairs with a body");
  } else if (!body->IsKinematic()) {
    check.Refuse("", "has a Rigidbody that is not kinematic: a pick-up must lie still on the course");
  }
  const auto* collider = object->GetComponent<eng::Collider>();
  if (!collider) {
    check.Refuse("", "needs a trigger collider on its object");
  } else if (!collider->IsTrigger()) {
    check.Refuse("", "has a collider that is not a trigger: racers must run through it");
  }
}

void CheckCoursePickUpSpawner(const ICoursePickUpSpawner& spawner, eng::ContentCheck& check) {
  // The check receives any spawner through its base class. A new spawner type needs its own line
  // here, otherwise it passes without a pool test.
  if (dynamic_cast<const GemsSpawner*>(&spawner)) RequirePool<Gem>(check, "Gem");
  if (dynamic_cast<const BricksSpawner*>(&spawner)) RequirePool<Brick>(check, "Brick");
}

}  // namespace Zarvik::Game

namespace Zarvik::Global::UI {

void CheckSoftCurrencyScreen(const ISoftCurrencyScreen& screen, eng::ContentCheck& check) {
  // RequirePool sits in an unnamed namespace inside Zarvik::Game, so it is reachable here through
  // Game:: but only within this source file. A screen that is neither of these two types passes
  // without a search.
  if (dynamic_cast<const GemsScreen*>(&screen)) Game::RequirePool<Game::InGameGemImage>(check, "InGameGemImage");
  if (dynamic_cast<const BricksScreen*>(&screen))
    Game::RequirePool<Game::InGameBrickImage>(check, "InGameBrickImage");
}

}  // namespace Zarvik::Global::UI
