// Course obstacles: who they push and which way, the airbag's and the pressure ball's cycles, the checkpoint
// flag, the bot's random look; and the shipped player running into an obstacle, knocked over with a hit
// burst where it touched, and back on its feet after its ragdoll time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/pools/pools_manager.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/obstacles/course_objects.h"
#include "game/racers/obstacles/obstacles.h"
#include "game/racers/player_manager.h"
#include "game/racers/power_up_visuals/bomb.h"
#include "tests/game/racers/racer_world.h"
#include "tests/game/racers/shipped_racer.h"

namespace {

using racers_test::Racer;
using racers_test::RacerWorld;
using namespace Zarvik::Game;

// Compares component by component with a strict bound, so a NaN in either vector makes the check
// fail instead of slipping through.
bool Near(eng::Vector3 a, eng::Vector3 b, float tolerance = 1e-5f) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}

// The pose is set before the component is added, so the obstacle never exists at the origin or
// unturned. The yaw is in degrees about the vertical axis; at 0 the obstacle faces +z.
template <class T>
T* MakeObstacle(RacerWorld& world, eng::Vector3 at, float yaw = 0) {
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Obstacle");
  g->GetTransform()->SetPosition(at);
  g->GetTransform()->SetRotation(eng::Quaternion::Euler(0, yaw, 0));
  return g->AddComponent<T>();
}

TEST(Obstacles, WhoIsPushedAndWhichWay) {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  struct Case {
    const char* what;
    eng::Vector3 racerAt;
    eng::Vector3 obstacleAt;
    float yaw;
    bool interactable;
    bool eligible;
  };
  // Eligibility follows the angle between the obstacle's facing and the offset to the racer, and
  // 90 degrees is already out. At {2, 0, 0} the offset is square to +z and fails; a z of 0.01
  // brings the angle to about 89.7 degrees and passes. Standing right on the obstacle gives a zero
  // offset, whose dot product is also 0, yet it must pass, so a bare "dot greater than 0" test
  // would break that row.
  const std::vector<Case> directional{
      {"in front of a forward obstacle", {0, 0, 2}, {0, 0, 0}, 0, true, true},
      {"behind it", {0, 0, -2}, {0, 0, 0}, 0, true, false},
      {"beside it, at 90 degrees", {2, 0, 0}, {0, 0, 0}, 0, true, false},
      {"just in front of beside", {2, 0, 0.01f}, {0, 0, 0}, 0, true, true},
      {"right on it", {1, 0, 1}, {1, 0, 1}, 0, true, true},
      {"behind it once it is turned round", {0, 0, -2}, {0, 0, 0}, 180, true, true},
      {"in front while it is resting", {0, 0, 2}, {0, 0, 0}, 0, false, false},
  };
  for (const Case& c : directional) {
    SCOPED_TRACE(c.what);
    racer.object->GetTransform()->SetPosition(c.racerAt);
    auto* o = MakeObstacle<ObstacleWithDirection>(world, c.obstacleAt, c.yaw);
    // The last row repeats the geometry of the first with this flag off, so the flag alone
    // accounts for the different answer.
    o->SetIsInteractable(c.interactable);
    EXPECT_EQ(o->IsCharacterEligibleForPush(*racer.character), c.eligible);
    eng::Destroy(o->GetGameObject());
  }

  auto* side = MakeObstacle<ObstacleWithDirection>(world, {0, 0, 0});
  // The racer is 2 to the left and 0.5 in front, so the default forward facing would accept it as
  // well. The refusal after the switch to the right shows that the side replaces the forward
  // direction rather than adding to it.
  racer.object->GetTransform()->SetPosition({-2, 0, 0.5f});
  side->SetObstacleDirectionLeft();
  EXPECT_TRUE(side->IsCharacterEligibleForPush(*racer.character));
  side->SetObstacleDirectionRight();
  EXPECT_FALSE(side->IsCharacterEligibleForPush(*racer.character));

  // The plain push: away from the contact, with its height replaced by 0.2 before normalising.
  auto* plain = MakeObstacle<IObstacle>(world, {5, 0, 5});
  // Measured from a contact at the origin the offset is (3, 5, 0); with its height replaced it
  // becomes (3, 0.2, 0), about (0.998, 0.067, 0) once normalised. The obstacle stands at (5, 0,
  // 5), so a push worked out from its centre instead of the contact would fail here.
  racer.object->GetTransform()->SetPosition({3, 5, 0});
  EXPECT_TRUE(plain->IsCharacterEligibleForPush(*racer.character));
  EXPECT_TRUE(Near(plain->GetCharacterPushDirection(*racer.character, {0, 0, 0}), eng::Vector3{3, 0.2f, 0}.Normalized()));
  // The offset (0, 6, 0) has no horizontal part, and the fixed 0.2 is what leaves a vector that
  // can still be normalised.
  EXPECT_TRUE(Near(plain->GetCharacterPushDirection(*racer.character, {3, -1, 0}), {0, 1, 0}))
      << "a contact right under the racer pushes straight up";
  // This obstacle still faces right and has just refused the racer: the push direction is worked
  // out without asking about eligibility.
  EXPECT_TRUE(Near(side->GetCharacterPushDirection(*racer.character, {0, 0, 0}), eng::Vector3{3, 0.2f, 0}.Normalized()))
      << "the directional obstacle pushes as the plain one";

  // The airbag: its own direction, turned with it, whoever it hits and wherever.
  auto* bag = MakeObstacle<AirbagObstacle>(world, {0, 0, 0}, 90);
  // The yaw of 90 turns +z into +x, and the length of 2 is normalised away, which leaves (1, 0,
  // 0).
  bag->constantPushDirection = {0, 0, 2};
  EXPECT_TRUE(Near(bag->GetCharacterPushDirection(*racer.character, {7, 1, 3}), {1, 0, 0}));
  // An unset direction has to come out as zero; dividing by its length would give NaN, which Near
  // rejects.
  bag->constantPushDirection = {};
  EXPECT_TRUE(Near(bag->GetCharacterPushDirection(*racer.character, {7, 1, 3}), {0, 0, 0}));
}

/// A renderer whose mesh inflates by two blend shapes, on an inactive object so fields come before creation.
eng::SkinnedMeshRenderer* BagRenderer(eng::GameObject* g) {
  auto* r = g->AddComponent<eng::SkinnedMeshRenderer>();
  r->SetSharedMesh(eng::ProceduralMesh::Bag(0.5f, 8));
  return r;
}

TEST(AirbagObstacle, AHitInflatesItAndItRestsUntilDeflated) {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Airbag");
  auto* r = BagRenderer(g);
  auto* bag = g->AddComponent<AirbagObstacle>();
  bag->airbagRenderer = r;
  eng::GameObject* inflated = world.host.GetEngine().CreateGameObject("Inflated");
  // Starts off, so finding it active later can only be the work of the hit.
  inflated->SetActive(false);
  bag->pushedCollider = inflated;

  // The hit is reported by a direct call, without physics. The bag must refuse further pushes at
  // once, before any time has passed.
  bag->OnInteractedWithCharacter(*racer.character);
  EXPECT_FALSE(bag->IsCharacterEligibleForPush(*racer.character));
  world.host.AdvanceSeconds(0.25f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 60);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 60);
  EXPECT_TRUE(inflated->IsActiveSelf());
  world.host.AdvanceSeconds(0.5f);  // 0.75 s in: deflating
  EXPECT_GT(r->GetBlendShapeWeight(0), 0);
  EXPECT_LT(r->GetBlendShapeWeight(0), 60);
  EXPECT_FALSE(bag->IsCharacterEligibleForPush(*racer.character)) << "resting for the whole 0.9 s";
  // Now 0.95 s after the hit, just past the 0.9 s cycle: the weight, the eligibility and the extra
  // collider must all be back where they began.
  world.host.AdvanceSeconds(0.2f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 0);
  EXPECT_TRUE(bag->IsCharacterEligibleForPush(*racer.character));
  EXPECT_FALSE(inflated->IsActiveSelf());
}

TEST(PressureBallObstacle, PumpsOnALoopAndKnocksOverARacerAlreadyTouchingIt) {
  RacerWorld world;
  world.Floor(0, 0, 20);
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  RacerWorld::Start(racer);
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Ball");
  // Kept inactive until the fields are filled, so the ball's cycle starts from these values when
  // the object is switched on.
  g->SetActive(false);
  g->GetTransform()->SetPosition({1.2f, 0.9f, 0});
  auto* sphere = g->AddComponent<eng::SphereCollider>();
  auto* r = BagRenderer(g);
  auto* ball = g->AddComponent<PressureBallObstacle>();
  ball->ballSkinRenderer = r;
  ball->sphereCollider = sphere;
  ball->fromBallSkinBlendShapeWeight = 20;
  ball->fromSphereColliderRadius = 0.85f;  // already touching the racer's capsule (0.4 at 1.2 away)
  ball->sphereColliderRadius = 1.2f;
  ball->beforeBlowDelay = 0.5f;
  ball->beforeBlowAwayDelay = 0.25f;
  ball->pushForce = 2;
  g->SetActive(true);

  ball->SetBlowProgress(0.5f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 60) << "halfway between 20 and 100";
  // The radius follows the same progress as the skin: 0.85 + (1.2 - 0.85) * 0.5 = 1.025.
  EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.85f + 0.35f * 0.5f);
  // Put back to rest before time runs, otherwise the checks on the resting ball would begin with
  // it half blown up.
  ball->SetBlowProgress(0);

  world.host.AdvanceSeconds(0.25f);
  EXPECT_FALSE(ball->IsCharacterEligibleForPush(*racer.character)) << "at rest it does not push";
  EXPECT_FALSE(racer.character->IsRagdoll()) << "touching a resting ball does nothing";
  int knocked = 0;
  racer.character->onRagdollEnter.Add([&] { ++knocked; });
  std::optional<eng::Vector3> hit;
  racer.character->onHitByObstacle.Add([&](eng::Vector3 p) { hit = p; });
  // This makes 0.55 s since the ball was enabled, 0.05 s beyond its delay of 0.5 s.
  world.host.AdvanceSeconds(0.3f);  // past the delay: the collider comes back while it blows up
  EXPECT_EQ(knocked, 1) << "the racer already against it gets a fresh contact";
  ASSERT_TRUE(hit.has_value());
  // The capsule's side is at x = 0.4 and the resting ball reaches to 1.2 - 0.85 = 0.35, so the
  // contact belongs between these bounds.
  EXPECT_GT(hit->x, 0.3f);
  EXPECT_LT(hit->x, 0.5f) << "the hit is where they touch";
  world.host.AdvanceSeconds(0.25f);
  EXPECT_FALSE(ball->IsCharacterEligibleForPush(*racer.character)) << "blown up, it rests again";
  world.host.AdvanceSeconds(0.5f);
  EXPECT_NEAR(ball->GetBlowProgress(), 0, 1e-6f) << "deflated by the end of one cycle";
  EXPECT_NEAR(r->GetBlendShapeWeight(0), 20, 1e-4f);
  // The loop runs on: it blows up again one delay later.
  world.host.AdvanceSeconds(0.6f);
  // About 1.9 s after enabling; a cycle that ran only once would still read 0.
  EXPECT_GT(ball->GetBlowProgress(), 0.5f);
}

TEST(CheckpointFlag, SwingsFromItsStartToItsFinishRotation) {
  RacerWorld world;
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Flag");
  g->SetActive(false);
  auto* flag = g->AddComponent<CheckpointFlag>();
  flag->startRotation = {0, 0, -80};
  flag->finishRotation = {0, 0, 0};
  g->SetActive(true);
  // Compares rotations by the angle between them, in degrees, because differing quaternion
  // components can describe the same rotation.
  const auto angleTo = [g](eng::Vector3 euler) {
    return eng::Quaternion::Angle(g->GetTransform()->GetLocalRotation(), eng::Quaternion::Euler(euler));
  };
  // No time has passed yet: enabling the flag is enough to put it in its start rotation.
  EXPECT_LT(angleTo({0, 0, -80}), 0.01f);
  flag->AnimateRaise();
  // A check partway through the 80 degree swing, at least a degree from both ends, so a flag that
  // jumps straight to its finish fails.
  world.host.AdvanceSeconds(0.1f);
  EXPECT_GT(angleTo({0, 0, -80}), 1.0f);
  EXPECT_GT(angleTo({0, 0, 0}), 1.0f);
  world.host.AdvanceSeconds(0.15f);
  EXPECT_LT(angleTo({0, 0, 0}), 0.01f);
}

TEST(RandomBotMeshOnEnable, DrawsOnceAmongTheOtherSkinsOrTheSettingsMeshes) {
  eng::Random random(7);
  struct Case {
    const char* what;
    std::vector<int> skins;
    int worn;
    std::set<int> drawn;  // empty: none
  };
  const std::vector<Case> cases{
      {"no skins", {}, 0, {}},
      {"one skin, the worn one: no endless draw", {5}, 5, {}},
      {"two skins", {5, 7}, 5, {7}},
      {"three skins", {1, 2, 3}, 2, {1, 3}},
      {"the worn skin not among them", {1, 2}, 9, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> drawn;
    // Forty draws from a fixed seed give each allowed skin ample chance to appear and repeat
    // identically on every run. The set comparison then fails both for a forbidden skin and for
    // one that never comes up.
    for (int i = 0; i < 40; ++i)
      if (auto s = DrawBotSkin(c.skins, c.worn, random)) drawn.insert(*s);
    EXPECT_EQ(drawn, c.drawn);
  }

  RacerWorld world;
  const auto a = eng::ProceduralMesh::Sphere(0.5f, 6), b = eng::ProceduralMesh::Sphere(0.5f, 8);
  // The settings take plain pointers, so a and b have to stay alive while the bot draws from the
  // list.
  world.Tuning().botMeshes = {a.get(), b.get()};
  std::set<const eng::Mesh*> worn;
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Bot");
  auto* r = g->AddComponent<eng::SkinnedMeshRenderer>();
  // Added after the renderer and on an active object, so the first look is drawn right here. The
  // loop records the mesh before it toggles the object; an undrawn first look would put a foreign
  // entry in the set.
  g->AddComponent<RandomBotMeshOnEnable>();
  for (int i = 0; i < 20; ++i) {
    worn.insert(r->GetSharedMesh());
    g->SetActive(false);
    g->SetActive(true);
  }
  EXPECT_EQ(worn, (std::set<const eng::Mesh*>{a.get(), b.get()})) << "a fresh look at every enable";
}

TEST(ObstacleRun, ThePlayerRunsIntoAnObstacleFallsWithAHitBurstAndGetsUpAfterItsRagdollTime) {
  shipped_racer::ShippedRacerWorld world;
  Character* player = world.Spawn({0, 0, 0});
  // The player's controller, only to republish the racer's hits; its own states are not run here.
  eng::GameObject* pm = world.host.GetEngine().CreateGameObject("Player");
  // Inactive until its character is assigned, so the controller is enabled with a racer to listen
  // to.
  pm->SetActive(false);
  pm->AddComponent<PlayerManager>()->character = player;
  pm->SetActive(true);
  world.host.GetEngine().CreateGameObject("HitParticles")->AddComponent<CharactersHitParticlesManager>();

  eng::GameObject* wall = world.host.GetEngine().CreateGameObject("Wall");
  wall->GetTransform()->SetPosition({0, 1, 4});
  // With a depth of 1 centred on z = 4, the face towards the racer lies at z = 3.5, which is where
  // the hit is expected.
  wall->AddComponent<eng::BoxCollider>()->SetSize({4, 2, 1});
  wall->AddComponent<IObstacle>()->pushForce = 3;

  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::PlayerHitByObstacle);
  player->SetDirectionInput({0, 0, 1});
  player->SetIsMoving(true);
  // The world runs 64 steps a second, so the racer gets at most five seconds to reach the wall.
  world.host.StepUntil([&] { return player->IsRagdoll(); }, 64 * 5, "running into the wall");
  const auto args = watch.Arguments(GameEvents::PlayerHitByObstacle);
  ASSERT_EQ(args.size(), 1u);
  std::vector<eng::Vector3> hits{std::get<0>(args[0])};
  EXPECT_NEAR(hits[0].z, 3.5f, 0.1f) << "on the wall's face";
  const auto particles = Kestrin::PoolsManager::GetActiveElements<CharactersHitParticle>();
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_TRUE(Near(particles[0]->GetTransform()->GetPosition(), hits[0]));
  // Movement is released while the racer is down, so that it does not head for the wall again once
  // it is up.
  player->SetIsMoving(false);

  const std::int64_t fell = eng::Time::frameCount();
  world.host.StepUntil([&] { return player->IsMove(); }, 64 * 10, "getting up");
  const double seconds = static_cast<double>(eng::Time::frameCount() - fell) / 64.0;
  // Frames are converted to seconds at 64 a second: the expected 2 s are 128 frames, with two
  // frames of slack either way.
  EXPECT_NEAR(seconds, 1.5 + 0.5, 2.0 / 64) << "ragdollTime plus the transition of the shipped tuning";
  world.host.AdvanceSeconds(1.0f);
  EXPECT_TRUE(Kestrin::PoolsManager::GetActiveElements<CharactersHitParticle>().empty())
      << "the burst went back to its pool";
}

}  // namespace
