/*
 * Validates authored course objects and reports each problem as a refusal, changing nothing in the
 * objects themselves. AddCourseContentChecks ties a check function to each component type; each
 * check then gets one component and the eng::ContentCheck that collects its refusals. Two private
 * helpers carry the shared rules: one for place point lists, one for the trigger collider a volume
 * needs beside it. Checks mostly carry on after a refusal, so one object can report several
 * problems together.
 */
#include "game/racers/course/course_content_checks.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/levels/i_level.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/finish_pedestal.h"

namespace Zarvik::Game {

namespace {

// One trigger among several colliders is enough; an object with only solid colliders, or with
// none, gives false.
bool HasTriggerCollider(const eng::GameObject& object) {
  for (const eng::Collider* c : object.GetComponents<eng::Collider>())
    if (c->IsTrigger()) return true;
  return false;
}

// Refuses a wrong count first and stops there, so 2 points where 3 are expected give one refusal
// about the count and none about the slots. With the right count, each unset slot is refused by
// its index, such as pedestalPoints123.points[1].
void CheckPoints(const FinishPedestal::PedestalInfo& info, std::size_t expected, const std::string& field,
                 eng::ContentCheck& check) {
  if (info.points.size() != expected) {
    check.Refuse(field + ".points", "holds " + std::to_string(info.points.size()) + " place points; this variant has " +
                                        std::to_string(expected));
    return;
  }
  for (std::size_t i = 0; i < info.points.size(); ++i)
    if (!info.points[i].Get()) check.Refuse(field + ".points[" + std::to_string(i) + "]", "is not set");
}

// The racer finds a volume's component only on the object of the collider it touched.
template <class T>
void CheckOnTriggerCollider(const T& volume, eng::ContentCheck& check) {
  if (!HasTriggerCollider(*volume.GetGameObject()))
    check.Refuse("", std::string(volume.TypeName()) + " sits on " + volume.GetGameObject()->GetName() +
                         ", which has no trigger collider; racers look the volume up on the object of the trigger "
                         "they touch, so put it beside a collider with isTrigger");
}

}  // namespace

void CheckRandomPointsHolderContent(const IRandomPointsHolder& holder, eng::ContentCheck& check) {
  // A missing trigger collider does not end the check, so the points are still examined and both
  // problems can appear together.
  CheckOnTriggerCollider(holder, check);
  if (holder.respawnPoints.empty()) {
    check.Refuse("respawnPoints", "is empty; a fallen racer is put back at one of these points");
    return;
  }
  for (std::size_t i = 0; i < holder.respawnPoints.size(); ++i)
    if (!holder.respawnPoints[i].Get()) check.Refuse("respawnPoints[" + std::to_string(i) + "]", "is not set");
}

void CheckTurnContent(const Turn& turn, eng::ContentCheck& check) {
  CheckOnTriggerCollider(turn, check);
  if (!turn.startDirection.Get()) check.Refuse("startDirection", "is not set; a bend needs both its ends");
  if (!turn.endDirection.Get()) check.Refuse("endDirection", "is not set; a bend needs both its ends");
}

// The expected counts matter because FinishPedestal takes its number of places from the length of
// these lists: a missing entry would silently make the podium smaller.
void CheckFinishPedestalContent(const FinishPedestal& podium, eng::ContentCheck& check) {
  CheckPoints(podium.pedestalPoints1, 1, "pedestalPoints1", check);
  CheckPoints(podium.pedestalPoints123, 3, "pedestalPoints123", check);
}

void CheckLevelCourseContent(const ILevel& level, eng::ContentCheck& check) {
  const GameModeType mode = level.GetGameMode();
  // Modes not decided on the podium pass without a finish. This asks only that a finish trigger
  // exists under the level; whether it sits beside a trigger collider is left to that component's
  // own check.
  if (IsDecidedOnPodium(mode) && !level.GetComponentInChildren<CharacterFinishTrigger>(true))
    check.Refuse("", "a " + std::string(GameModeTypeName(mode)) +
                         " level is won at its finish: add a CharacterFinishTrigger beside a trigger collider");
}

void CheckJetpackFuelContent(const CharacterJetpackFuel& fuel, eng::ContentCheck& check) {
  const eng::GameObject& object = *fuel.GetGameObject();
  const eng::Rigidbody* body = object.GetComponent<eng::Rigidbody>();
  // A missing body and a body that is not kinematic get the same refusal. The collider test below
  // runs regardless, so a bare object is refused twice.
  if (!body || !body->IsKinematic())
    check.Refuse("", "a fuel pick-up needs a kinematic Rigidbody beside it, so that racers' touches reach it");
  if (!HasTriggerCollider(object))
    check.Refuse("", "a fuel pick-up needs a trigger collider beside it; racers take it by touching it");
}

void AddCourseContentChecks() {
  using eng::ContentValidation;
  ContentValidation::AddComponentCheck<IRandomPointsHolder>(&CheckRandomPointsHolderContent);
  ContentValidation::AddComponentCheck<Turn>(&CheckTurnContent);
  // These three volumes need nothing beyond the collider rule, so the template is registered
  // directly for each type.
  ContentValidation::AddComponentCheck<CharacterFinishTrigger>(&CheckOnTriggerCollider<CharacterFinishTrigger>);
  ContentValidation::AddComponentCheck<CharacterFallOutTrigger>(&CheckOnTriggerCollider<CharacterFallOutTrigger>);
  ContentValidation::AddComponentCheck<CharacterSecondFloorTrigger>(&CheckOnTriggerCollider<CharacterSecondFloorTrigger>);
  ContentValidation::AddComponentCheck<FinishPedestal>(&CheckFinishPedestalContent);
  ContentValidation::AddComponentCheck<ILevel>(&CheckLevelCourseContent);
  ContentValidation::AddComponentCheck<CharacterJetpackFuel>(&CheckJetpackFuelContent);
}

}  // namespace Zarvik::Game
