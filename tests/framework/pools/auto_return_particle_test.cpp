/*
 * Drives a pooled particle through its countdown by stepping the host a fixed number of frames,
 * then reads its lent state and its count of returns. The pool tests retrieve the element, play it
 * and check that one countdown gives one return, also after an early return-all, a replay or a
 * stop. SetUp adds the templates before it starts the framework, which builds its pools from them.
 * The last test goes around the pool and plays a component that has no effect.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/framework/pools/pool_test_types.h"

namespace {

using namespace pool_test;
using Kestrin::PoolsManager;

// Half a second is 32 frames of the host's 1/64 s.
const char* const kSpark = R"({"name": "spark", "components": [
  {"$type": "ParticleSystem", "duration": 0.5, "looping": false, "playOnAwake": false},
  {"$type": "Spark"}]})";

class AutoReturnParticleTest : public PoolFixture {
 protected:
  void SetUp() override {
    AddTemplate("Pools/Spark", kSpark);
    AddTemplate("Pools/Dud", R"({"name": "dud", "components": [{"$type": "Crate"}]})");
    Start();
  }
  int Errors() { return host.Logs().Count(eng::LogType::Error); }
  // Needs the Spark pool to exist, so it is usable only after Start.
  std::size_t Available() { return PoolsManager::FindPool<Spark>()->InactiveElements().size(); }
};

TEST_F(AutoReturnParticleTest, ReturnsItselfAfterOneDurationOfItsEffect) {
  Spark* spark = PoolsManager::RetrieveElement<Spark>();
  ASSERT_NE(spark->Effect(), nullptr);  // found on creation
  spark->Play();
  EXPECT_TRUE(spark->Effect()->IsPlaying());
  // 31 frames are 31/64 s, just short of 0.5 s; the next one reaches 32/64.
  host.Step(31);
  EXPECT_TRUE(spark->IsLent());
  host.Step(1);
  EXPECT_FALSE(spark->IsLent());
  EXPECT_EQ(spark->returns, 1);
  EXPECT_FALSE(spark->GetGameObject()->IsActiveSelf());
  host.Step(64);
  EXPECT_EQ(spark->returns, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(AutoReturnParticleTest, AReturnAllBeforeItsTimeIsTheOnlyReturn) {
  Spark* spark = PoolsManager::RetrieveElement<Spark>();
  spark->Play();
  host.Step(16);
  PoolsManager::ReturnAllElements();
  EXPECT_EQ(spark->returns, 1);
  host.Step(64);
  EXPECT_EQ(spark->returns, 1);
  EXPECT_EQ(Errors(), 0);  // the countdown died with the deactivation, so nothing even tried
  EXPECT_EQ(Available(), 1u);

  // Lent again, it counts down afresh.
  ASSERT_EQ(PoolsManager::RetrieveElement<Spark>(), spark);
  spark->Play();
  host.Step(32);
  EXPECT_EQ(spark->returns, 2);
  EXPECT_EQ(Available(), 1u);
}

TEST_F(AutoReturnParticleTest, PlayingAgainRestartsTheCountdown) {
  Spark* spark = PoolsManager::RetrieveElement<Spark>();
  spark->Play();
  host.Step(16);
  spark->Play();
  // 32 frames since the first Play, when its countdown would have ended; the second has run only
  // 16.
  host.Step(16);
  EXPECT_TRUE(spark->IsLent());
  host.Step(16);
  EXPECT_FALSE(spark->IsLent());
  host.Step(32);
  EXPECT_EQ(spark->returns, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(AutoReturnParticleTest, StopEndsTheEffectButNotTheReturn) {
  Spark* spark = PoolsManager::RetrieveElement<Spark>();
  spark->Play();
  host.Step(8);
  spark->Stop();
  EXPECT_FALSE(spark->Effect()->IsPlaying());
  // 8 + 24 = 32 frames since Play, the full countdown.
  host.Step(24);
  EXPECT_EQ(spark->returns, 1);
}

class NoEffect : public Kestrin::AutoReturnablePoolableParticle {
 public:
  ENG_COMPONENT(NoEffect)
};

TEST_F(AutoReturnParticleTest, PlayWithoutAnEffectIsAnError) {
  // Not among the types the shared host registers, so the test registers it itself.
  ENG_REGISTER_COMPONENT(NoEffect);
  NoEffect* bare = eng::CreateGameObject("bare")->AddComponent<NoEffect>();
  EXPECT_THROW(bare->Play(), std::logic_error);
}

}  // namespace
