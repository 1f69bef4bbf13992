#pragma once
// The shipped racer template on the shipped project (layers, settings, controller, clips, pools), on a flat
// ground box: what the animation, obstacle and power-up tests drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/racers/character.h"
#include "game/racers/character/state_name.h"
#include "game/testing/game_host.h"

namespace shipped_racer {

inline Zarvik::Testing::GameHost::Options Unstarted() {
  Zarvik::Testing::GameHost::Options o;
  o.start = false;
  return o;
}

class ShippedRacerWorld {
 public:
  Zarvik::Testing::GameHost host{Unstarted()};
  std::unique_ptr<eng::Resources> resources;

  ShippedRacerWorld() {
    const std::string content = std::string(GAME_SOURCE_DIR) + "/content";
    eng::ApplyProject(host.GetEngine(), eng::LoadProject(content));
    resources = std::make_unique<eng::Resources>(content);
    host.GetEngine().Start();
    eng::GameObject* floor = host.GetEngine().CreateGameObject("Floor");
    floor->SetLayer(eng::Layers::NameToLayer("Ground"));
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<eng::BoxCollider>()->SetSize({60, 1, 60});
  }

  /// A racer of the template, reset at `at` facing +z and let loose.
  Zarvik::Game::Character* Spawn(eng::Vector3 at, bool pushable = false) {
    const auto* tpl = resources->Load<eng::Template>("Racers/Racer");
    EXPECT_NE(tpl, nullptr);
    auto* c = eng::Instantiate(*tpl)->GetComponent<Zarvik::Game::Character>();
    c->isPushableByCharacters = pushable;
    c->OnReset(at, eng::Quaternion::Identity());
    c->EnterMoveState();
    return c;
  }

  static eng::Animator* AnimatorOf(Zarvik::Game::Character* c) { return c->animator.Get(); }
  static const std::string& State(Zarvik::Game::Character* c) {
    return Zarvik::Game::StateName(*c->GetCurrentState());
  }
};

}  // namespace shipped_racer
