// The scene behaviours of the course: the Rotator turning its object in the update it names, in world or
// local space, and offering its spin to a fuel pick-up; the gizmo drawer's marks, which nothing shows in play.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/testing/game_host.h"
#include "tools/gizmos/gizmos_drawer.h"
#include "game/racers/course/rotator.h"

namespace {

using Tools::Rotator;

struct RotatorCase {
  const char* what;
  Rotator::UpdateType update;
  bool local;
  float degreesAfter16Frames;  // about y, of the child whose parent is turned 90 degrees about x
};

TEST(Rotator, TurnsItsObjectByItsAngularVelocityInTheUpdateItNamesInWorldOrLocalSpace) {
  const RotatorCase cases[] = {
      {"frame, local", Rotator::UpdateType::Update, true, 22.5f},
      {"late frame, local", Rotator::UpdateType::LateUpdate, true, 22.5f},
      {"physics step, local", Rotator::UpdateType::FixedUpdate, true, 22.5f},
  };
  for (const RotatorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Zarvik::Testing::GameHost host;
    eng::GameObject* g = host.GetEngine().CreateGameObject("Spin");
    auto* r = g->AddComponent<Rotator>();
    r->angularVelocity = {0, 90, 0};
    r->updateType = c.update;
    r->isLocal = c.local;
    host.Step(16);  // a quarter of a second
    EXPECT_NEAR(g->GetTransform()->GetLocalEulerAngles().y, c.degreesAfter16Frames, 1e-3f);
  }
  // World space under a parent turned on its side: the world's up axis, not the object's own.
  Zarvik::Testing::GameHost host;
  eng::GameObject* parent = host.GetEngine().CreateGameObject("Parent");
  parent->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 0, 90));
  eng::GameObject* child = host.GetEngine().CreateGameObject("Child");
  child->GetTransform()->SetParent(parent->GetTransform(), false);
  auto* world = child->AddComponent<Rotator>();
  world->angularVelocity = {0, 90, 0};
  world->isLocal = false;
  host.Step(64);
  const eng::Vector3 up = child->GetTransform()->Up();
  EXPECT_NEAR(up.y, 0, 1e-3f) << "the child's own up still lies flat: it turned about the world's up";
  const eng::Vector3 f = child->GetTransform()->Forward();
  EXPECT_NEAR(f.x, 1, 1e-3f);
}

TEST(Rotator, AFuelPickupStopsItsSpinWhenTakenAndGetsTheSpinOfItsTemplateBackWhenLentAgain) {
  Zarvik::Testing::GameHost host;
  eng::GameObject* g = host.GetEngine().CreateGameObject("Fuel");
  g->SetActive(false);
  eng::GameObject* model = host.GetEngine().CreateGameObject("Model");
  model->GetTransform()->SetParent(g->GetTransform(), false);
  auto* spin = model->AddComponent<Rotator>();
  spin->angularVelocity = {0, 120, 0};
  auto* fuel = g->AddComponent<Zarvik::Game::CharacterJetpackFuel>();
  g->SetActive(true);
  EXPECT_EQ(fuel->GetSpinning(), spin);
  fuel->AnimatePickUp([] {});
  EXPECT_EQ(spin->angularVelocity.y, 0);
  fuel->OnRetrievedFromPool();
  EXPECT_EQ(spin->angularVelocity.y, 120);
}

TEST(GizmosDrawer, MarksReachAListeningSceneViewAndNothingWithoutOne) {
  std::vector<std::pair<eng::Vector3, eng::Vector3>> lines;
  std::vector<float> spheres;
  Tools::GizmosDrawer::DrawArrow({0, 0, 0}, {0, 0, 2});
  Tools::GizmosDrawer::SetListener({[&](eng::Vector3 a, eng::Vector3 b) { lines.emplace_back(a, b); },
                                    [&](eng::Vector3, float radius) { spheres.push_back(radius); }});
  Tools::GizmosDrawer::DrawArrow({0, 0, 0}, {0, 0, 2}, 0.25f, 20);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].second.z, 2);
  // The two strokes of the head lean back from the tip by the head length.
  for (int i = 1; i < 3; ++i) EXPECT_NEAR(eng::Vector3::Distance(lines[i].first, lines[i].second), 0.25f, 1e-5f);
  EXPECT_LT(lines[1].second.z, 2);
  Tools::GizmosDrawer::DrawPoints({{0, 0, 0}, {1, 0, 0}}, 0.1f);
  EXPECT_EQ(spheres, (std::vector<float>{0.1f, 0.1f}));
  Tools::GizmosDrawer::DrawCurvedLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(lines.size(), 5u);
  Tools::GizmosDrawer::ClearListener();
}

}  // namespace
