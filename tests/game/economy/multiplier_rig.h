/*
 * Assembles a small scene wired to a multiplier holder and reads back what its arrow and holder
 * have picked. ApplyGameLayers has to run before Rig::Build, which looks up the "Store" layer by
 * name while creating the blocks. Build returns its root inactive, and the tests drive the holder
 * once it is activated. PointedAt casts from the arrow and Selected reads the holder's choice;
 * both answer with an index into the same block list, so the two can be compared.
 */
#pragma once
// A level-end multiplier rig for tests: a pendulum at the origin under five blocks on an arc of radius 5
// (at -48, -24, 0, 24 and 48 degrees about z, multipliers 2, 3, 5, 4, 6), each a box collider on the
// "Store" layer with a highlight material and a number, and a runner with a "win"/"dance" controller.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/content_error.h"
#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/multiplier/character_running_multiplier_arrow_holder.h"
#include "game/economy/multiplier/finish_multiplier.h"
#include "game/economy/multiplier/finish_multiplier_arrow.h"
#include "game/economy/multiplier/finish_multiplier_character.h"

namespace multiplier_test {

namespace fm = Zarvik::FinishMultiplierCharacter;

// Read in parallel with kBlockMultipliers by index, so both lists must keep the same length. Build
// loops over this one.
inline const std::vector<float> kBlockAngles = {-48, -24, 0, 24, 48};
inline const std::vector<int> kBlockMultipliers = {2, 3, 5, 4, 6};
// The two number colours differ clearly in red, 0.2 against 1, so a test can tell dark from lit by
// that channel alone.
inline const eng::Color kDarkNumber{0.2f, 0.2f, 0.2f, 1};
inline const eng::Color kLitNumber{1, 0.9f, 0.1f, 1};

inline const char* kRunnerController = R"({
  "parameters": [{"name": "win", "type": "trigger"}, {"name": "dance", "type": "trigger"}],
  "baseLayer": {"defaultState": "Run", "states": [
    {"name": "Run"}, {"name": "Win", "transitions": []}, {"name": "Dance"}],
    "anyStateTransitions": [{"to": "Win", "conditions": [{"parameter": "win"}]},
                            {"to": "Dance", "conditions": [{"parameter": "dance"}]}]}})";

/// Gives the project's layer names to the running engine, so "Store" resolves.
inline void ApplyGameLayers(eng::Engine& engine) {
  eng::ApplyProject(engine, eng::LoadProject(std::string(GAME_SOURCE_DIR) + "/content"));
}

// Meant for one Build per Rig: a second call would append to blocks and materials and overwrite
// the other pointers.
struct Rig {
  fm::CharacterRunningMultiplierArrowHolder* holder = nullptr;
  fm::FinishMultiplierArrow* arrow = nullptr;
  fm::FinishMultiplierCharacter* runner = nullptr;
  eng::GameObject* runnerParent = nullptr;
  std::vector<fm::FinishMultiplier*> blocks;
  // The Animator receives a raw pointer to this, so the Rig must outlive any use of the runner's
  // animation.
  std::unique_ptr<eng::AnimatorController> controller;

  /// Built under `parent` (may be null) while `root` stays inactive, so the parts are created with their fields
  /// set; the caller activates `root`.
  eng::GameObject* Build(eng::GameObject* parent, float rotation = 48, float duration = 1) {
    // Needs a current engine; the pointer is dereferenced unchecked.
    eng::Engine& engine = *eng::Engine::Current();
    eng::GameObject* root = engine.CreateGameObject("Rig");
    root->SetActive(false);
    if (parent) root->GetTransform()->SetParent(parent->GetTransform(), false);
    holder = root->AddComponent<fm::CharacterRunningMultiplierArrowHolder>();
    eng::GameObject* a = engine.CreateGameObject("Arrow");
    a->GetTransform()->SetParent(root->GetTransform(), false);
    arrow = a->AddComponent<fm::FinishMultiplierArrow>();
    arrow->rotation = rotation;
    arrow->duration = duration;
    // Constant speed lets a test infer the block from elapsed time: with the defaults, 0.5 s into
    // a swing the arrow is near the centre, over block 2.
    arrow->ease = eng::Ease::Linear;
    const int store = eng::Layers::NameToLayer("Store");
    for (std::size_t i = 0; i < kBlockAngles.size(); ++i) {
      const eng::Quaternion turn = eng::Quaternion::Euler(0, 0, kBlockAngles[i]);
      eng::GameObject* b = engine.CreateGameObject("Block" + std::to_string(i));
      b->SetLayer(store);
      b->GetTransform()->SetParent(root->GetTransform(), false);
      // The same turn places the block and tilts it, so its local up points away from the pivot.
      // At -48 degrees the position is about (3.72, 3.35, 0), so negative angles lie toward +x.
      b->GetTransform()->SetLocalPosition(turn * eng::Vector3{0, 5, 0});
      b->GetTransform()->SetLocalRotation(turn);
      // Centres are 24 degrees apart, and this width leaves a narrow gap halfway between them, so
      // the arrow can point at nothing, as at -12 degrees.
      b->AddComponent<eng::BoxCollider>()->SetSize({1.9f, 1, 1});
      // A material of its own for each block, so lighting one cannot light the others.
      b->AddComponent<eng::MeshRenderer>()->SetMaterial(std::make_shared<eng::Material>());
      eng::GameObject* number = engine.CreateGameObject("Number");
      number->GetTransform()->SetParent(b->GetTransform(), false);
      auto numberMaterial = std::make_shared<eng::Material>();
      numberMaterial->SetColor(kDarkNumber);
      auto* numberRenderer = number->AddComponent<eng::MeshRenderer>();
      numberRenderer->SetSharedMaterial(numberMaterial);
      eng::GameObject* snap = engine.CreateGameObject("Snap");
      snap->GetTransform()->SetParent(b->GetTransform(), false);
      // Half the box height above its centre, which is the block's top face.
      snap->GetTransform()->SetLocalPosition({0, 0.5f, 0});
      auto* block = b->AddComponent<fm::FinishMultiplier>();
      block->multiplier = kBlockMultipliers[i];
      block->multiplierNumberRenderer = numberRenderer;
      block->multiplierNumberColor = kLitNumber;
      block->playerSnapPoint = snap->GetTransform();
      blocks.push_back(block);
      holder->multipliers.emplace_back(block);
      materials.push_back(numberMaterial);
    }
    runnerParent = engine.CreateGameObject("RunnerSpot");
    runnerParent->GetTransform()->SetParent(root->GetTransform(), false);
    runnerParent->GetTransform()->SetLocalPosition({0, -1, 0});
    eng::GameObject* r = engine.CreateGameObject("Runner");
    r->GetTransform()->SetParent(runnerParent->GetTransform(), false);
    // Off the parent's origin on purpose of a visible difference: a runner put back after a
    // celebration must return to x = 0.5, not to 0.
    r->GetTransform()->SetLocalPosition({0.5f, 0, 0});
    controller = eng::AnimatorController::FromJson(eng::ParseJson(kRunnerController, "runner"), "runner.json");
    r->AddComponent<eng::Animator>()->SetController(controller.get());
    runner = r->AddComponent<fm::FinishMultiplierCharacter>();
    holder->character = runner;
    holder->arrow = arrow;
    return root;
  }

  /// Which block the arrow points at now, or -1.
  int PointedAt() {
    eng::RaycastHit hit;
    if (!arrow->TryGetHitOnFinishMultiplier(hit)) return -1;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (hit.collider->GetGameObject() == blocks[i]->GetGameObject()) return static_cast<int>(i);
    }
    return -2;
  }
  int Selected() {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (holder->selectedMultiplier.Get() == blocks[i]) return static_cast<int>(i);
    }
    return -1;
  }
  static float Highlight(fm::FinishMultiplier* block) {
    return block->GetGameObject()->GetComponent<eng::MeshRenderer>()->GetMaterial()->GetFloat(
        eng::PropertyToID("_OverrideColorLerp"));
  }

 private:
  std::vector<std::shared_ptr<eng::Material>> materials;
};

}  // namespace multiplier_test
