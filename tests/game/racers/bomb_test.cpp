// Bombs on the shipped racer and pools: the flight along the ballistic curve, the explosion once (one frame
// after arriving, or on touching a rival of the player), the blast's pushes, the trail, a flight of no time,
// and the throw at the bomb clip's moment; and the hit bursts the player's hits play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/pools/pools_manager.h"
#include "game/flow/game_events.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/obstacles/course_objects.h"
#include "game/racers/player_manager.h"
#include "game/racers/power_up_visuals/bomb.h"
#include "engine/render/particle_system.h"
#include "tests/game/racers/shipped_racer.h"

namespace {

using shipped_racer::ShippedRacerWorld;
using namespace Zarvik::Game;
using Kestrin::PoolsManager;

// Every comparison with NaN is false, so a position holding NaN is reported as not near. The test
// of a flight of no time relies on that.
bool Near(eng::Vector3 a, eng::Vector3 b, float tolerance = 1e-4f) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}

// The shipped racer world with its player registered in a PlayerManager, which the tests about
// rivals need. The player stands at z -10, out of the way of most flights, and tests that need it
// elsewhere move it with OnReset.
struct BombWorld : ShippedRacerWorld {
  PlayerManager* manager = nullptr;
  Character* player = nullptr;
  BombWorld() {
    player = Spawn({0, 0, -10});
    eng::GameObject* pm = host.GetEngine().CreateGameObject("Player");
    manager = pm->AddComponent<PlayerManager>();
    manager->character = player;
  }
  // Takes a bomb from the pool and throws it. The tuning must be in place before Throw, which
  // already takes the first step of the flight, and it is passed by address, so it has to outlive
  // the flight. With null the bomb keeps the settings it came with.
  Bomb* Throw(eng::Vector3 from, eng::Vector3 to, const GameSettings::BombSettings* tuning = nullptr) {
    Bomb* b = PoolsManager::RetrieveElement<Bomb>();
    if (tuning) b->settings = tuning;
    b->Throw(from, to);
    return b;
  }
};

TEST(Bomb, FliesAlongItsCurveAndExplodesOneFrameAfterArriving) {
  BombWorld world;
  GameSettings::BombSettings tuning;
  tuning.speed = 8;  // 4 units in half a second: 32 frames
  // A straight curve makes the height fall evenly from 2 to 0, so positions can be worked out by
  // hand.
  tuning.ballisticCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  Bomb* bomb = world.Throw({0, 2, 20}, {4, 0, 20}, &tuning);
  std::vector<eng::Vector3> path;
  int frames = 0;
  // The cap is about twice the expected flight, so a bomb that does not return fails the assertion
  // below instead of looping forever.
  while (bomb->IsLent() && frames < 64) {
    world.host.Step(1);
    ++frames;
    // Skips the frame in which the bomb explodes. The 32nd step reaches the end and is recorded;
    // the 33rd returns the bomb, so the path holds 32 points.
    if (bomb->IsLent()) path.push_back(bomb->GetTransform()->GetPosition());
  }
  ASSERT_FALSE(bomb->IsLent()) << "back in its pool";
  // Fatal, because index 15 is read next.
  ASSERT_GE(path.size(), 16u);
  // Index 15 is the position after 16 of 32 steps, which gives (2, 1, 20).
  EXPECT_TRUE(Near(path[15], {4 * 16.0f / 32, 2 - 2 * 16.0f / 32, 20})) << "half way at half time, linear in x";
  EXPECT_TRUE(Near(path.back(), {4, 0, 20}));
  EXPECT_EQ(path.size(), 32u) << "at its end for one frame, then exploded";
  const auto blasts = PoolsManager::GetActiveElements<BombExplosionParticle>();
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_TRUE(Near(blasts[0]->GetTransform()->GetPosition(), {4, 0, 20}));
}

TEST(Bomb, AFlightOfNoTimeLandsAtOnce) {
  BombWorld world;
  // Two ways to a flight without a usable duration: 3 units at speed 0, and 0 horizontal units at
  // speed 8. Dividing by the speed or by the duration would break down here.
  for (const float speed : {0.0f, 8.0f}) {
    SCOPED_TRACE(speed);
    GameSettings::BombSettings tuning;
    tuning.speed = speed;
    tuning.ballisticCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    const eng::Vector3 end = speed == 0 ? eng::Vector3{3, 0, 20} : eng::Vector3{0, 0, 20};
    Bomb* bomb = world.Throw({0, 1, 20}, end, &tuning);  // no speed, or no horizontal distance
    EXPECT_TRUE(Near(bomb->GetTransform()->GetPosition(), end)) << "no NaN: at its end in the first step";
    world.host.Step(1);
    EXPECT_FALSE(bomb->IsLent()) << "and exploded the frame after";
  }
}

TEST(Bomb, TheBlastPushesRivalsOfThePlayerUpAndAwayOnce) {
  BombWorld world;
  Character* beside = world.Spawn({1, 0, 0});
  Character* far = world.Spawn({0, 0, 8});
  // The player is put as close to the blast as the bot beside it, on the other side, so distance
  // cannot be why it is spared.
  world.player->OnReset({-1, 0, 0}, eng::Quaternion::Identity());
  world.player->EnterMoveState();
  world.host.Step(2);
  // This bomb is placed by hand and not thrown, so the blast is tested without a flight.
  Bomb* bomb = PoolsManager::RetrieveElement<Bomb>();
  bomb->GetTransform()->SetPosition({0, 0, 0});
  bomb->TryExplode();
  EXPECT_TRUE(beside->IsRagdoll());
  // One part away from the bomb and three parts up: (1, 3, 0) has length √10, which gives about
  // (0.316, 0.949, 0).
  EXPECT_TRUE(Near(beside->stateRagdoll.characterPushDirectionNormalized, eng::Vector3{1, 3, 0}.Normalized()));
  EXPECT_FLOAT_EQ(beside->stateRagdoll.pushForce, bomb->BombTuning().characterPushSpeed);
  EXPECT_FALSE(far->IsRagdoll()) << "outside the radius";
  EXPECT_FALSE(world.player->IsRagdoll()) << "never the player";
  EXPECT_FALSE(bomb->IsLent());
  // The bomb is already back in its pool; a second call must not add another explosion.
  bomb->TryExplode();
  EXPECT_EQ(PoolsManager::GetActiveElements<BombExplosionParticle>().size(), 1u) << "once";
}

TEST(Bomb, TouchingARivalExplodesItTouchingThePlayerDoesNot) {
  BombWorld world;
  Character* bot = world.Spawn({5, 0, 0});
  world.host.Step(2);
  // This bomb is taken just to copy its tuning and is not thrown. The copy is then changed without
  // touching the shipped settings.
  GameSettings::BombSettings slow = PoolsManager::RetrieveElement<Bomb>()->BombTuning();  // the shipped tuning
  // At 0.5 units a second the 0.6 unit flights below last 1.2 seconds, about 77 frames. Neither
  // the 16 nor the 4 frames stepped reach the end, so an explosion can come from contact alone.
  slow.speed = 0.5f;
  slow.ballisticCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  Bomb* past = world.Throw({-0.3f, 1, -10}, {0.3f, 1, -10}, &slow);  // through the player
  world.host.Step(16);
  EXPECT_TRUE(past->IsLent()) << "the player's body does not set it off";
  Bomb* hit = world.Throw({4.7f, 1, 0}, {5.3f, 1, 0}, &slow);  // through the bot
  world.host.Step(4);
  EXPECT_FALSE(hit->IsLent());
  EXPECT_TRUE(bot->IsRagdoll());
}

TEST(Bomb, ItsTrailStartsOffAndComesOnAfterAMoment) {
  BombWorld world;
  // Thrown with the shipped tuning over 10 horizontal units. The checks at 0.03 and 0.07 seconds
  // bracket the moment the trail begins.
  Bomb* bomb = world.Throw({0, 1, 20}, {0, 0, 30});
  ASSERT_NE(bomb->trail.Get(), nullptr);
  EXPECT_FALSE(bomb->trail->IsPlaying());
  world.host.AdvanceSeconds(0.03f);
  EXPECT_FALSE(bomb->trail->IsPlaying());
  world.host.AdvanceSeconds(0.04f);
  EXPECT_TRUE(bomb->trail->IsPlaying());
}

TEST(Bomb, ARacerHoldingBombsThrowsOneAtEachThrowOfTheClip) {
  BombWorld world;
  int thrown = 0;
  Character* thrower = world.player;
  thrower->OnReset({0, 0, 0}, eng::Quaternion::Identity());
  thrower->EnterMoveState();
  world.host.Step(2);
  ASSERT_TRUE(thrower->TryPickUpBombThrower(2));
  EXPECT_TRUE(ShippedRacerWorld::AnimatorOf(thrower)->GetBool("bomb"));
  int frames = 0;
  std::size_t lastActive = 0;
  // Gives up after 256 frames, 4 seconds at 64 a second, so a clip that throws nothing cannot hang
  // the test.
  while (thrower->GetBombThrower()->HasBombsToThrow() && frames++ < 64 * 4) {
    world.host.Step(1);
    const std::size_t active = PoolsManager::GetActiveElements<Bomb>().size();
    // Just increases count as throws: a bomb that explodes lowers the number of active ones and
    // must not be subtracted.
    if (active > lastActive) thrown += static_cast<int>(active - lastActive);
    lastActive = active;
  }
  EXPECT_EQ(thrown, 2);
  EXPECT_FALSE(ShippedRacerWorld::AnimatorOf(thrower)->GetBool("bomb")) << "the throwing stops with the last bomb";
  const auto bombs = PoolsManager::GetActiveElements<Bomb>();
  ASSERT_FALSE(bombs.empty());
  // The thrower stands at the origin with no rotation, so forward is positive z.
  EXPECT_GT(bombs.back()->GetTransform()->GetPosition().z, 0.0f) << "thrown forward";
}

TEST(CharactersHitParticlesManager, ThePlayersHitsBurstWhereTheyHappened) {
  BombWorld world;
  // Added before the events are raised, since it is what answers them by playing bursts.
  world.host.GetEngine().CreateGameObject("Hits")->AddComponent<CharactersHitParticlesManager>();
  GameEvents::PlayerHitAnotherCharacter.Call({1, 2, 3});
  GameEvents::PlayerHitByObstacle.Call({4, 5, 6});
  const auto bursts = PoolsManager::GetActiveElements<CharactersHitParticle>();
  ASSERT_EQ(bursts.size(), 2u);
  // The comparison also expects the pool to list the bursts in the order the hits were raised.
  EXPECT_TRUE(Near(bursts[0]->GetTransform()->GetPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(bursts[1]->GetTransform()->GetPosition(), {4, 5, 6}));
  world.host.AdvanceSeconds(1.0f);
  EXPECT_TRUE(PoolsManager::GetActiveElements<CharactersHitParticle>().empty()) << "each returns after its duration";
}

}  // namespace
