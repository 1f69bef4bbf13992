// The bots' navigation of a level: which layers it bakes, and the two questions the rules ask of it.
#include "game/racers/bots/bots_navigation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/racers/finish_pedestal.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Game::BotsNavigation;

TEST(BotsNavigation, BakesTheLevelsGroundAndDefaultPiecesButNotOtherLayersAndAnswersPathsAndNearestPoints) {
  Zarvik::Testing::GameHost host;
  eng::Layers::SetName(8, "Ground");
  eng::Layers::SetName(10, "NotInteractable");
  auto& engine = host.GetEngine();
  eng::GameObject* level = engine.CreateGameObject("Level");
  auto slab = [&](const char* name, eng::Vector3 centre, eng::Vector3 size, int layer) {
    eng::GameObject* g = engine.CreateGameObject(name);
    g->GetTransform()->SetParent(level->GetTransform());
    g->GetTransform()->SetPosition(centre);
    g->SetLayer(layer);
    g->AddComponent<eng::BoxCollider>()->SetSize(size);
  };
  // Start floor on "Ground", a tile strip on "Default", and a far island only on another layer.
  slab("Ground", {0, -0.25f, 0}, {6, 0.5f, 6}, 8);
  slab("Tiles", {0, -0.25f, 6}, {6, 0.5f, 6}, 0);
  slab("Other", {0, -0.25f, 20}, {6, 0.5f, 6}, 10);
  BotsNavigation* nav = BotsNavigation::Instance();
  ASSERT_EQ(nav->Bake(*level), eng::NavBakeResult::Baked);
  EXPECT_EQ(nav->GetLastBakeResult(), eng::NavBakeResult::Baked);

  const auto path = nav->TryCalculatePath({0, 0, -2}, {0, 0, 7});
  ASSERT_TRUE(path.has_value());
  EXPECT_GE(path->size(), 2u);
  EXPECT_NEAR(path->back().z, 7, 0.05f);
  EXPECT_FALSE(nav->TryCalculatePath({0, 0, -2}, {0, 0, 20}).has_value()) << "the other layer is not walkable";

  const auto nearest = nav->FindNearest({0, 1, 0}, 2);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_NEAR(nearest->y, 0, 0.15f);
  EXPECT_FALSE(nav->FindNearest({0, 0, 20}, 2).has_value());

  // A level with nothing walkable leaves no mesh: every question answers none.
  eng::GameObject* bare = engine.CreateGameObject("Bare");
  EXPECT_NE(nav->Bake(*bare), eng::NavBakeResult::Baked);
  EXPECT_FALSE(nav->TryCalculatePath({0, 0, -2}, {0, 0, 7}).has_value());
}

// The finish puts racers on the podium; walking, bots only pass it. Its blocks are left out of the bake, so the
// point just past the finish, over the first block, lies on the floor under it rather than on the block's top.
TEST(BotsNavigation, ThePodiumsBlocksAreLeftOutOfTheBakeButTheFloorUnderThemIsNot) {
  Zarvik::Testing::GameHost host;
  auto& engine = host.GetEngine();
  eng::GameObject* level = engine.CreateGameObject("Level");
  auto box = [&](const char* name, eng::Transform* parent, eng::Vector3 centre, eng::Vector3 size) {
    eng::GameObject* g = engine.CreateGameObject(name);
    g->GetTransform()->SetParent(parent);
    g->GetTransform()->SetPosition(centre);
    g->AddComponent<eng::BoxCollider>()->SetSize(size);
    return g;
  };
  box("Floor", level->GetTransform(), {0, -0.5f, 0}, {8, 1, 12});
  eng::GameObject* podium = engine.CreateGameObject("Podium");
  podium->GetTransform()->SetParent(level->GetTransform());
  auto* pedestal = podium->AddComponent<Zarvik::Game::FinishPedestal>();
  pedestal->pedestalPoints123.mesh = box("Blocks", podium->GetTransform(), {0, 0.75f, 4}, {2, 1.5f, 2});
  box("Step", podium->GetTransform(), {0, 0.1f, -4}, {8, 0.2f, 2});  // the podium's own floor still counts

  eng::NavGeometry geometry;
  BotsNavigation::CollectLevelPieces(*level, ~0u, geometry);
  EXPECT_EQ(geometry.TriangleCount(), 2 * 12) << "the floor and the step, not the block";
  eng::NavMesh mesh;
  ASSERT_EQ(mesh.Bake(geometry), eng::NavBakeResult::Baked);
  const eng::NavPath path = mesh.FindPath({0, 0, -2}, {0, 0.3f, 4});
  ASSERT_TRUE(path.Found());
  EXPECT_NEAR(path.corners.back().y, 0, 0.15f);
}

}  // namespace
