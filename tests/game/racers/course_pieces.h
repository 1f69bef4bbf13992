#pragma once
// Course pieces built in code for headless runs on real physics: a stretch of ground on the "Ground" layer,
// a trigger volume carrying a course component, and the bare test player made a whole racer.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/jetpack/character_jetpack.h"

namespace course_pieces {

/// The layers the fixtures name "Ground" and "CharacterCapsule".
inline constexpr int kGround = 8;
inline constexpr int kRacer = 9;

/// A bare player made a whole racer: body, capsule and the parts beside the character, standing on "Ground".
inline void MakeWhole(Zarvik::Game::Character& c) {
  eng::GameObject* g = c.GetGameObject();
  g->SetLayer(kRacer);
  g->AddComponent<eng::Rigidbody>()->SetConstraints(eng::FreezeRotation);
  auto* capsule = g->AddComponent<eng::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  g->AddComponent<Zarvik::Game::CharacterJetpack>();
  g->AddComponent<Zarvik::Game::CharacterGroundPoint>();
  g->AddComponent<Zarvik::Game::BaseballBat>();
  g->AddComponent<Zarvik::Game::BombThrower>();
  auto* m = c.GetCharacterMovement();
  m->groundCheckOffset = 0.5f;
  m->groundCheckLength = 0.6f;
  m->groundLayerMask = 1 << kGround;
}

/// A slab 10 wide under y = 0 from z0 to z1.
inline eng::GameObject* Ground(const char* name, float z0, float z1) {
  eng::GameObject* g = eng::CreateGameObject(name);
  g->SetLayer(kGround);
  g->GetTransform()->SetPosition({0, -0.5f, (z0 + z1) / 2});
  g->AddComponent<eng::BoxCollider>()->SetSize({10, 1, z1 - z0});
  return g;
}

/// A trigger box at `at` holding a `T`.
template <class T>
T* Volume(const char* name, eng::Vector3 at, eng::Vector3 size) {
  eng::GameObject* g = eng::CreateGameObject(name);
  g->GetTransform()->SetPosition(at);
  auto* box = g->AddComponent<eng::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return g->AddComponent<T>();
}

}  // namespace course_pieces
