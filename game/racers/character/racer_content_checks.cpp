/*
 * Checks racer content and reports each problem to the content check under the name of the field
 * at fault. The racer check goes through the references set on the character, then the components
 * beside it, then the bones of its ragdoll. Separate checks cover the ground mask and jetpack of
 * the movement, and the tank size in the settings. No check returns after a refusal, so one pass
 * can report several problems.
 */
#include "game/racers/character/racer_content_checks.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/jetpack/character_jetpack.h"

namespace Zarvik::Game {

namespace {

// Looks on the character's own object only, so a component on a child or parent object does not
// satisfy it.
template <class T>
void RefuseMissing(const Character& c, eng::ContentCheck& check, const char* what) {
  if (!c.GetComponent<T>())
    check.Refuse("", std::string("a racer needs a ") + what + " beside its Character; the character looks it up");
}

}  // namespace

void CheckCharacterContent(const Character& c, eng::ContentCheck& check) {
  // The callers pass the result of Get(), so a reference that no longer leads to a live object is
  // refused like one never set.
  const auto refuseUnset = [&check](bool set, const char* field) {
    if (!set) check.Refuse(field, "is not set; the character reaches the racer's parts through it");
  };
  refuseUnset(c.giantCapsuleCollider.Get() != nullptr, "giantCapsuleCollider");
  refuseUnset(c.ragdollTarget.Get() != nullptr, "ragdollTarget");
  refuseUnset(c.ragdollPuppet.Get() != nullptr, "ragdollPuppet");
  refuseUnset(c.animator.Get() != nullptr, "animator");
  refuseUnset(c.indicatorPivot.Get() != nullptr, "indicatorPivot");
  refuseUnset(c.jetpackPoint.Get() != nullptr, "jetpackPoint");
  refuseUnset(c.runballCollider.Get() != nullptr, "runballCollider");
  RefuseMissing<eng::Rigidbody>(c, check, "Rigidbody");
  RefuseMissing<eng::CapsuleCollider>(c, check, "CapsuleCollider");
  RefuseMissing<CharacterMovement>(c, check, "CharacterMovement");
  RefuseMissing<CharacterTurnController>(c, check, "CharacterTurnController");
  RefuseMissing<CharacterGroundPoint>(c, check, "CharacterGroundPoint");
  RefuseMissing<CharacterJetpack>(c, check, "CharacterJetpack");
  RefuseMissing<BombThrower>(c, check, "BombThrower");
  RefuseMissing<BaseballBat>(c, check, "BaseballBat");
  RefuseMissing<CharacterRespawn>(c, check, "CharacterRespawn");
  // A knocked-over racer pulls on every bone: each needs its body, and each below the root its joint.
  if (const eng::RagdollPuppet* puppet = c.ragdollPuppet.Get()) {
    for (int i = 0; i < puppet->MuscleCount(); ++i) {
      // The index leads to the bone at fault: the fourth one is reported as
      // ragdollPuppet.muscles[3].body.
      const std::string field = "ragdollPuppet.muscles[" + std::to_string(i) + "]";
      const eng::Rigidbody* body = puppet->GetMuscleBody(i);
      // The body must be tested first, since both the joint lookup and the bone's name in the
      // message go through it. Index 0 is the root and has no parent bone to be joined to.
      if (!body) {
        check.Refuse(field + ".body", "the bone has no body");
      } else if (i > 0 && !body->GetComponent<eng::Joint>()) {
        check.Refuse(field + ".body", "the bone " + body->GetGameObject()->GetName() + " has no joint to its parent bone");
      }
    }
  }
}

void CheckCharacterMovementContent(const CharacterMovement& m, eng::ContentCheck& check) {
  const int racers = eng::Layers::NameToLayer("CharacterCapsule");
  const int own = m.GetGameObject()->GetLayer();
  // The range test comes before the shift, which is undefined for a negative layer or one past the
  // width of an int. A layer outside 0 to 31 counts as not in the mask; layer 3 tests bit 8.
  const auto has = [&m](int layer) { return layer >= 0 && layer < 32 && (m.groundLayerMask & (1 << layer)) != 0; };
  // The object's own layer is tested as well as the named one, because nothing here ensures that
  // the two are the same.
  if (has(racers) || has(own))
    check.Refuse("groundLayerMask", "holds the racers' own layer: a racer would stand on itself and on other racers");
  if (!m.jetpack.Get()) check.Refuse("jetpack", "is not set; the movement flies on the racer's jetpack");
}

void CheckJetpackSettings(GameSettings& settings, eng::ContentCheck& check) {
  // A duration of exactly 0 is refused too, not just a negative one.
  if (!(settings.gameTrellonSettings.maxJetpackDuration > 0))
    check.Refuse("gameTrellonSettings.maxJetpackDuration",
                 "is " + std::to_string(settings.gameTrellonSettings.maxJetpackDuration) +
                     "; the fuel race's tank must hold some flight time");
}

}  // namespace Zarvik::Game
