#pragma once
// The racers' world with a course around them: the podium and its finder, the player's controller, and
// volumes of every kind built in code as a level template would carry them.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/player_manager.h"
#include "tests/game/racers/racer_world.h"

namespace racers_test {

class CourseWorld : public RacerWorld {
 public:
  CourseWorld() {
    eng::GameObject* managers = host.GetEngine().CreateGameObject("Managers");
    pedestals = managers->AddComponent<Zarvik::Game::FinishPedestalManager>();
    players = managers->AddComponent<Zarvik::Game::PlayerManager>();
  }

  /// A podium at `at` with its two variants, each with a model; its places 2 m apart along x.
  Zarvik::Game::FinishPedestal* Podium(eng::Vector3 at) {
    eng::GameObject* g = host.GetEngine().CreateGameObject("Podium");
    g->GetTransform()->SetPosition(at);
    one = Child(g, "Podium1", {});
    three = Child(g, "Podium123", {});
    auto* podium = g->AddComponent<Zarvik::Game::FinishPedestal>();
    podium->pedestalPoints1.mesh = one;
    podium->pedestalPoints1.points.emplace_back(Child(one, "First", {0, 1.5f, 0})->GetTransform());
    podium->pedestalPoints123.mesh = three;
    const float heights[] = {1.5f, 1, 0.5f};
    const float xs[] = {0, -2, 2};
    for (int i = 0; i < 3; ++i)
      podium->pedestalPoints123.points.emplace_back(
          Child(three, "Place" + std::to_string(i), {xs[i], heights[i], 0})->GetTransform());
    return podium;
  }

  /// A trigger volume that is also a holder of points: `points` are world positions.
  template <class T>
  T* Holder(eng::Vector3 at, eng::Vector3 size, const std::vector<eng::Vector3>& points) {
    eng::BoxCollider* box = Volume<T>(at, size);
    T* holder = box->template GetComponent<T>();
    for (std::size_t i = 0; i < points.size(); ++i) {
      eng::GameObject* p = Child(box->GetGameObject(), "Point" + std::to_string(i), {});
      p->GetTransform()->SetPosition(points[i]);
      holder->respawnPoints.emplace_back(p->GetTransform());
    }
    return holder;
  }

  eng::GameObject* Child(eng::GameObject* parent, const std::string& name, eng::Vector3 local) {
    eng::GameObject* c = host.GetEngine().CreateGameObject(name);
    c->GetTransform()->SetParent(parent->GetTransform(), false);
    c->GetTransform()->SetLocalPosition(local);
    return c;
  }

  Zarvik::Game::FinishPedestalManager* pedestals = nullptr;
  Zarvik::Game::PlayerManager* players = nullptr;
  eng::GameObject* one = nullptr;
  eng::GameObject* three = nullptr;
};

}  // namespace racers_test
