#pragma once
// A racer on real physics for the racers' tests: the game's layers by name, the character tuning, a flat
// floor of ground boxes and racers built of the same parts as the racer template (body, capsule, the
// character and its movement, jetpack, ground point, bat and bomb thrower; the jointed figure when asked).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/racer_model.h"
#include "game/flow/game_settings.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/state_name.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/testing/game_host.h"

namespace racers_test {

inline constexpr int kGroundLayer = 8;
inline constexpr int kRacerLayer = 9;
inline constexpr int kBoneLayer = 14;

struct Racer {
  eng::GameObject* object = nullptr;
  Zarvik::Game::Character* character = nullptr;
  Zarvik::Game::CharacterMovement* movement = nullptr;
  Zarvik::Game::CharacterJetpack* jetpack = nullptr;
  Zarvik::Game::BaseballBat* bat = nullptr;
  Zarvik::Game::BombThrower* bombs = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::CapsuleCollider* capsule = nullptr;
  eng::RacerModel model;

  eng::Vector3 Position() const { return object->GetTransform()->GetPosition(); }
  eng::Vector3 Velocity() const { return body->GetVelocity(); }
  const std::string& MovementState() {
    return Zarvik::Game::StateName(*movement->GetCurrentState());
  }
  const std::string& CharacterState() { return Zarvik::Game::StateName(*character->GetCurrentState()); }
};

class RacerWorld {
 public:
  Zarvik::Testing::GameHost host;
  eng::Resources resources;
  Zarvik::Game::GameSettings* settings = nullptr;

  explicit RacerWorld(float fixedStep = 1.0f / 64) : host(HostOptions(fixedStep)) {
    eng::Layers::SetName(kGroundLayer, "Ground");
    eng::Layers::SetName(kRacerLayer, "CharacterCapsule");
    eng::Layers::SetName(kBoneLayer, "Ragdoll");
    settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    auto& c = settings->characterSettings;
    // Exact binary values keep the frame counts of the tables free of rounding.
    c.jumpNotCheckGroundTime = 0.25f;
    c.ragdollTime = 0.5f;
    c.ragdollTransitionToNormalStateTime = 0.25f;
    c.rotationLerp = 8;
  }

  Zarvik::Game::GameSettings::CharacterSettings& Tuning() { return settings->characterSettings; }

  /// A ground box whose top is at `top`, centred at (x, z), `size` across.
  eng::BoxCollider* Floor(float x, float z, float size, float top = 0) {
    eng::GameObject* g = host.GetEngine().CreateGameObject("Floor");
    g->SetLayer(kGroundLayer);
    g->GetTransform()->SetPosition({x, top - 0.5f, z});
    auto* box = g->AddComponent<eng::BoxCollider>();
    box->SetSize({size, 1, size});
    return box;
  }

  /// A trigger volume centred at `at`, `size` across, carrying the mark T.
  template <class T>
  eng::BoxCollider* Volume(eng::Vector3 at, eng::Vector3 size) {
    eng::GameObject* g = host.GetEngine().CreateGameObject("Volume");
    g->GetTransform()->SetPosition(at);
    auto* box = g->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    g->AddComponent<T>();
    return box;
  }

  Racer MakeRacer(const std::string& name, eng::Vector3 at, bool figure = false) {
    Racer r;
    r.object = host.GetEngine().CreateGameObject(name);
    r.object->SetLayer(kRacerLayer);
    r.object->GetTransform()->SetPosition(at);
    r.body = r.object->AddComponent<eng::Rigidbody>();
    r.body->SetConstraints(eng::FreezeRotation);
    r.capsule = r.object->AddComponent<eng::CapsuleCollider>();
    r.capsule->SetRadius(0.4f);
    r.capsule->SetHeight(1.8f);
    r.capsule->SetCenter({0, 0.9f, 0});
    r.jetpack = r.object->AddComponent<Zarvik::Game::CharacterJetpack>();
    r.movement = r.object->AddComponent<Zarvik::Game::CharacterMovement>();
    r.movement->groundCheckOffset = 0.5f;
    r.movement->groundCheckLength = 0.6f;
    r.movement->groundLayerMask = 1 << kGroundLayer;
    r.object->AddComponent<Zarvik::Game::CharacterGroundPoint>();
    r.bat = r.object->AddComponent<Zarvik::Game::BaseballBat>();
    r.bombs = r.object->AddComponent<Zarvik::Game::BombThrower>();
    r.object->AddComponent<Zarvik::Game::CharacterRespawn>();
    if (figure) {
      r.model = eng::BuildRacerModel(*r.object->GetTransform());
      r.model.puppet->IgnoreCollisions(*r.capsule);
      r.model.model->AddComponent<eng::Animator>();
    }
    r.character = r.object->AddComponent<Zarvik::Game::Character>();
    if (figure) {
      r.character->ragdollPuppet = r.model.puppet;
      r.character->ragdollTarget = r.model.ragdollTarget;
      r.character->animator = r.model.model->GetComponent<eng::Animator>();
    }
    return r;
  }

  /// The racer reset at its place and let loose, as the controllers do when a race starts.
  static void Start(Racer& r) {
    r.character->OnReset(r.Position(), r.object->GetTransform()->GetRotation());
    r.character->EnterMoveState();
  }

  void Step(int frames = 1) { host.Step(frames); }

 private:
  static Zarvik::Testing::GameHost::Options HostOptions(float fixedStep) {
    Zarvik::Testing::GameHost::Options o;
    o.fixedDeltaTime = fixedStep;
    return o;
  }
};

}  // namespace racers_test
