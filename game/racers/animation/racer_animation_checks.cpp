/*
 * Refuses racer content that would load but could not play as configured: animator clips and
 * variant counts, ragdoll muscle indices, airbag blend shapes and bomb tuning. Each check reads
 * one object and reports through the ContentCheck it is given, naming the field at fault, and goes
 * on after a refusal where later tests still make sense. The checks share no state and can run in
 * any order. The two helpers at the top serve the animator check: one looks up the operations that
 * clip events call, the other counts the variants a controller can tell apart.
 */
#include "game/racers/animation/racer_animation_checks.h"

#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/racers/animation/character_animator.h"
#include "game/racers/animation/character_ragdoll_presets.h"
#include "game/racers/obstacles/obstacles.h"

namespace Zarvik::Game {

namespace {

// An operation that takes an argument does not count, since the caller asks by name alone. The
// search then goes on, because another component may offer the same name without one. A component
// whose type is not registered is passed over.
bool ObjectOffers(const eng::GameObject& object, std::string_view operation) {
  for (const auto& c : object.Components()) {
    const eng::TypeInfo* type = eng::TypeRegistry::Of(*c);
    const auto* op = type ? type->Operations().Find(operation) : nullptr;
    if (op && !op->TakesArgument()) return true;
  }
  return false;
}

/// The variants the controller tells apart by `parameter`: the distinct values its "equals" conditions test.
int VariantsOf(const eng::AnimatorController& controller, std::string_view parameter) {
  // A set, because several transitions may test the same value: conditions equal to 0, 1, 1 and 2
  // make 3 variants, not 4.
  std::set<int> values;
  const auto scan = [&](const std::vector<eng::AnimatorTransition>& transitions) {
    for (const auto& t : transitions)
      for (const auto& c : t.conditions)
        if (c.parameter == parameter && c.mode == eng::AnimatorConditionMode::Equals) values.insert(c.intThreshold);
  };
  const eng::AnimatorLayer& layer = controller.BaseLayer();
  // A variant may be entered from any state or from one particular state, so both kinds of
  // transition are scanned, on the base layer alone.
  scan(layer.anyStateTransitions);
  for (const auto& s : layer.states) scan(s.transitions);
  return static_cast<int>(values.size());
}

}  // namespace

void CheckCharacterAnimatorContent(const CharacterAnimator& a, eng::ContentCheck& check) {
  const eng::Animator* animator = a.animator.Get();
  if (!animator) {
    check.Refuse("animator", "is not set; the racer's motions reach the model through it");
    return;
  }
  const eng::AnimatorController* controller = animator->GetController();
  // Without a controller there are no clips and no parameters to compare with, so the check ends
  // here without a refusal.
  if (!controller) return;
  const eng::AnimatorLayer& layer = controller->BaseLayer();
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    const eng::AnimationClip* clip = layer.states[i].clip;
    if (!clip) continue;
    for (const eng::AnimationEvent& e : clip->Events())
      if (!ObjectOffers(*animator->GetGameObject(), e.operation))
        check.Refuse("animator",
                     "the clip of state " + layer.states[i].name + " calls " + e.operation +
                         ", which no component of the model (" + animator->GetGameObject()->GetName() + ") offers");
  }
  // Compares the number of variants, not their values. With conditions on 0, 1 and 2 a count of 3
  // or less passes and 4 is refused, as the fourth variant would have no transition of its own.
  const auto refuseCount = [&](int count, const char* field, const char* parameter) {
    const int variants = VariantsOf(*controller, parameter);
    if (count > variants)
      check.Refuse(field, std::to_string(count) + " is more than the " + std::to_string(variants) +
                              " variants the controller plays by \"" + parameter + "\"");
  };
  refuseCount(a.runAnimationsCount, "runAnimationsCount", "runParameter");
  refuseCount(a.poseAnimationsCount, "poseAnimationsCount", "poseParameter");
}

void CheckCharacterRagdollPresetsContent(const CharacterRagdollPresets& p, eng::ContentCheck& check) {
  const eng::RagdollPuppet* puppet = p.ragdollPuppet.Get();
  if (!puppet) {
    check.Refuse("ragdollPuppet", "is not set; the presets are applied to it");
    return;
  }
  const std::pair<const char*, const CharacterRagdollPresets::PuppetState*> presets[] = {
      {"moveState", &p.moveState},         {"poseState", &p.poseState},
      {"airState", &p.airState},           {"jetpackState", &p.jetpackState},
      {"pogoJumpState", &p.pogoJumpState}, {"stateRagdoll", &p.stateRagdoll},
      {"stateBeforeMove", &p.stateBeforeMove}, {"stateFinish", &p.stateFinish}};
  // The names become the field path of the refusal: a bad third entry of poseState is reported as
  // poseState.muscles[2].muscleIndex. A new preset must be added to the table above to be checked.
  for (const auto& [name, state] : presets)
    for (std::size_t i = 0; i < state->muscles.size(); ++i) {
      const int index = state->muscles[i].muscleIndex;
      // Indices count from 0, so a puppet with 15 muscles accepts 0 to 14 and refuses both -1 and
      // 15.
      if (index < 0 || index >= puppet->MuscleCount())
        check.Refuse(std::string(name) + ".muscles[" + std::to_string(i) + "].muscleIndex",
                     std::to_string(index) + " is outside the puppet's " + std::to_string(puppet->MuscleCount()) +
                         " muscles");
    }
}

void CheckAirbagContent(const AirbagObstacle& a, eng::ContentCheck& check) {
  const eng::SkinnedMeshRenderer* r = a.airbagRenderer.Get();
  const eng::Mesh* mesh = r ? r->GetSharedMesh() : nullptr;
  // Two shapes are the least that gives both index 0 and index 1. A missing renderer and a
  // renderer without a mesh both end up as a null mesh and share one message.
  if (!mesh || mesh->BlendShapeCount() < 2)
    check.Refuse("airbagRenderer", std::string(mesh ? "its mesh has " + std::to_string(mesh->BlendShapeCount()) +
                                                          " blend shapes"
                                                    : "has no mesh") +
                                       "; the airbag inflates by blend shapes 0 and 1");
}

void CheckBombSettings(GameSettings& settings, eng::ContentCheck& check) {
  const GameSettings::BombSettings& b = settings.bombSettings;
  // Written as a negated comparison so that a NaN speed is refused along with zero and negative
  // ones.
  if (!(b.speed > 0))
    check.Refuse("bombSettings.speed", "is " + std::to_string(b.speed) + "; a bomb needs a speed to fly at");
  // No curve at all is a straight descent; a curve must land.
  const float end = b.ballisticCurve.Evaluate(1);
  // The tolerance allows for float rounding: an end of 0.99995 passes, 0.999 is refused, and so is
  // NaN, for which the inner comparison is false.
  if (b.ballisticCurve.Length() > 0 && !(std::abs(end - 1) < 1e-4f))
    check.Refuse("bombSettings.ballisticCurve",
                 "ends at " + std::to_string(end) + "; it must end at 1 for the bomb to reach its landing point");
}

}  // namespace Zarvik::Game
