#pragma once
// Course pieces built in code for headless runs on real physics: a stretch of ground on the "Ground" layer
// and a trigger volume carrying a course component.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace course_pieces {

/// The layer the fixtures name "Ground".
inline constexpr int kGround = 8;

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
