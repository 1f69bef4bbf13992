// The freeze power-up: who is frozen and thawed, what the timer reports, how a running freeze is lengthened,
// what ends it, and the development key that runs it.
#include "game/racers/freeze/freeze_bots_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/player/player_dev_keys.h"
#include "game/skins/power_up_skin_events.h"
#include "tests/game/flow/flow_world.h"

namespace {

using Zarvik::PowerUpType;
using Zarvik::Game::Character;
using Zarvik::Game::FreezeBotsManager;
using Zarvik::Game::GameEvents;
using Zarvik::PowerUpSkin::PowerUpSkinEvents;

// Being a power of two, it sums exactly in a float: 256 frames make 4 s with no rounding, which
// the extension checks rely on.
constexpr float kDt = 1.0f / 64.0f;

/// A tiles race under way with the player and three shown bots, and the freeze manager of the main scene.
struct FreezeWorld {
  // Declared first, so it is built before the members that depend on it and destroyed after them.
  flow_test::FlowWorld world;
  FreezeBotsManager* freeze = nullptr;
  Kestrin::Testing::EventWatcher watch;
  // Filled by handlers that hold this object's address, so a FreezeWorld must not be copied or
  // moved. Names pile up over successive freezes, as nothing clears the list.
  std::vector<std::string> frozenOrder;

  FreezeWorld() {
    world.LobbyWith("Race");
    // The manager is added before play begins, so it is already in the scene when the game starts.
    freeze = world.host.GetEngine().CreateGameObject("Freeze")->AddComponent<FreezeBotsManager>();
    world.Play();
    world.host.Step(1, kDt);
    // Watching begins after the start and one frame, so counts and arguments hold only what the
    // test itself causes.
    watch.Watch(PowerUpSkinEvents::PowerUpActivated)
        .Watch(PowerUpSkinEvents::PowerUpProgressChanged)
        .Watch(PowerUpSkinEvents::PowerUpDeactivated);
    for (Character* c : Racers()) {
      const std::string name = c->GetGameObject()->GetName();
      c->onFrozen.Add([this, name] { frozenOrder.push_back(name); });
    }
  }
  // Bots in index order, then the player. The letters of Frozen follow this order, and the
  // expected freezing order matches it with the runner left out.
  std::vector<Character*> Racers() const {
    std::vector<Character*> all = world.bots;
    all.push_back(world.player);
    return all;
  }
  /// Which racers are frozen, bots first, then the player: "bbbp" letters in upper case when frozen.
  std::string Frozen() const {
    // Reads the flag of every racer, including one whose object is inactive, so a bot that left
    // the race while frozen still shows as 'B'.
    std::string s;
    for (Character* c : Racers()) s += c == world.player ? (c->isFrozen ? 'P' : 'p') : (c->isFrozen ? 'B' : 'b');
    return s;
  }
  // Gathers each share since watching began, oldest first, so the last element is the latest
  // report; it is empty when no progress was raised.
  std::vector<float> Shares() const {
    std::vector<float> shares;
    for (const auto& [c, type, share] : watch.Arguments(PowerUpSkinEvents::PowerUpProgressChanged)) shares.push_back(share);
    return shares;
  }
  std::size_t Count(const Kestrin::IEvent& e) const { return watch.Count(e); }
};

TEST(FreezeBotsManager, TheRunnerFreezesEveryOtherRacerAndTheTimerReportsAtOnceThenEveryFrame) {
  struct Case {
    const char* who;
    int runner;  // a bot's index, or -1 for the player
    std::string frozen;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases{
      {"the player", -1, "BBBp", {"Bot 0", "Bot 1", "Bot 2"}},
      {"a bot", 1, "BbBP", {"Bot 0", "Bot 2", "Player"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    FreezeWorld w;
    Character* runner = c.runner < 0 ? w.world.player : w.world.bots[static_cast<std::size_t>(c.runner)];
    ASSERT_TRUE(w.freeze->TryRunFreeze(runner, 0.1f));
    EXPECT_EQ(w.Frozen(), c.frozen);
    EXPECT_EQ(w.frozenOrder, c.order);
    EXPECT_EQ(w.watch.Arguments(PowerUpSkinEvents::PowerUpActivated),
              (std::vector<std::tuple<Character*, PowerUpType>>{{runner, PowerUpType::freeze}}));
    // The first report is made inside the call and already holds this frame's time.
    ASSERT_EQ(w.Shares().size(), 1u);
    // One frame of 1/64 s out of 0.1 s is already spent: 1 - 0.15625 = 0.84375.
    EXPECT_NEAR(w.Shares()[0], 1 - kDt / 0.1f, 1e-5f);
    EXPECT_TRUE(w.freeze->IsFreezeRunning());
    // A refused call must change nothing, so the activation count checked next stays at one.
    EXPECT_FALSE(w.freeze->TryRunFreeze(w.world.bots[0], 5)) << "one freeze at a time";
    EXPECT_EQ(w.Count(PowerUpSkinEvents::PowerUpActivated), 1u);

    // 1/32 s frames over 0.1 s: reports at 1/64 + 1/32 k, the last one past the end and so negative.
    w.world.host.Step(3, 2 * kDt);
    EXPECT_TRUE(w.freeze->IsFreezeRunning());
    EXPECT_EQ(w.Count(PowerUpSkinEvents::PowerUpDeactivated), 0u);
    w.world.host.Step(1, 2 * kDt);
    const std::vector<float> shares = w.Shares();
    // One report from the call and three from the frames; the frame that ends the freeze adds
    // none. The last share is 1 - 0.109375 / 0.1 = -0.09375, so listeners can receive a value
    // below zero.
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_NEAR(shares.back(), 1 - (7 * kDt) / 0.1f, 1e-5f);
    EXPECT_LT(shares.back(), 0);
    EXPECT_FALSE(w.freeze->IsFreezeRunning());
    EXPECT_EQ(w.Frozen(), "bbbp");
    EXPECT_EQ(w.watch.Arguments(PowerUpSkinEvents::PowerUpDeactivated),
              (std::vector<std::tuple<Character*, PowerUpType>>{{runner, PowerUpType::freeze}}));
    EXPECT_TRUE(w.freeze->charactersThatRunFreeze.empty());
    EXPECT_TRUE(w.freeze->TryRunFreeze(w.world.bots[0], 5)) << "the next freeze may start";
  }
}

TEST(FreezeBotsManager, AddedDurationCountsFromNowOnTopOfWhatIsLeft) {
  FreezeWorld w;
  ASSERT_TRUE(w.freeze->TryRunFreeze(w.world.player, 5));
  // The call itself counts one frame, so 255 more make 256 frames, or 4 s.
  w.world.host.Step(255, kDt);  // 4 s run, the first frame's time included
  EXPECT_FLOAT_EQ(w.freeze->passedTime, 4);
  // Of the 5 s, 1 s is left; with 3 added the new length is 4 s and the count restarts at 0.
  w.freeze->AddFreezeDuration(3);
  EXPECT_FLOAT_EQ(w.freeze->duration, 4);
  EXPECT_FLOAT_EQ(w.freeze->passedTime, 0);
  w.world.host.Step(1, kDt);
  EXPECT_GT(w.Shares().back(), 0.99f) << "the share jumps back up";
  // Together with the step above this is 256 frames, exactly 4 s. The share reaches 0 while the
  // freeze still runs, and one more frame ends it.
  w.world.host.Step(255, kDt);
  EXPECT_TRUE(w.freeze->IsFreezeRunning()) << "4 s from the extension have just run out";
  EXPECT_FLOAT_EQ(w.Shares().back(), 0);
  w.world.host.Step(1, kDt);
  EXPECT_FALSE(w.freeze->IsFreezeRunning());
  EXPECT_EQ(w.Frozen(), "bbbp");
}

TEST(FreezeBotsManager, AnyOfTheFourStopEventsEndsAFreezeOnceAndThawsTheRacersTakingPartThen) {
  using Stop = Kestrin::Event<>;
  // Pointers to the real global events, so calling one reaches the manager the same way the game's
  // own raise would.
  const std::vector<std::pair<const char*, Stop*>> stops{{"GameSucceed", &GameEvents::GameSucceed},
                                                          {"GameLosed", &GameEvents::GameLosed},
                                                          {"AfterGenerationReset", &GameEvents::AfterGenerationReset},
                                                          {"ExitGameState", &GameEvents::ExitGameState}};
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    FreezeWorld w;
    // Bot 0 is out of the race at the start and back before the stop; bot 2 leaves during the freeze.
    w.world.bots[0]->GetGameObject()->SetActive(false);
    ASSERT_TRUE(w.freeze->TryRunFreeze(w.world.player, 30));
    EXPECT_EQ(w.Frozen(), "bBBp");
    w.world.host.Step(2, kDt);
    w.world.bots[0]->GetGameObject()->SetActive(true);
    w.world.bots[2]->GetGameObject()->SetActive(false);
    // The stop acts inside the call; no frame is needed. Who is thawed is decided now, from the
    // racers active at this moment, and not from a list kept since the start.
    stop->Call();
    EXPECT_FALSE(w.freeze->IsFreezeRunning());
    EXPECT_EQ(w.Frozen(), "bbBp") << "bot 2 left the race frozen: its next reset thaws it, not the freeze";
    EXPECT_EQ(w.Count(PowerUpSkinEvents::PowerUpDeactivated), 1u);
    // Raises all four events again, the first one included, to show that an ended freeze is not
    // ended twice.
    for (const auto& again : stops) again.second->Call();
    w.world.host.Step(2, kDt);
    EXPECT_EQ(w.Count(PowerUpSkinEvents::PowerUpDeactivated), 1u) << "a stop while idle does nothing";
  }
}

TEST(FreezeBotsManager, AFreezeOfNoLengthThawsAtOnceAndLeavesTheNextOneFree) {
  // NaN compares false with every number, so it tells whether a length that is not a number is
  // taken as already over instead of endless.
  for (const float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(seconds);
    FreezeWorld w;
    ASSERT_TRUE(w.freeze->TryRunFreeze(w.world.bots[1], seconds));
    // The racers really were frozen, in the usual order, and thawed again before the call
    // returned, so the freeze still counts as run and is deactivated once.
    EXPECT_EQ(w.frozenOrder, (std::vector<std::string>{"Bot 0", "Bot 2", "Player"}));
    EXPECT_EQ(w.Frozen(), "bbbp");
    EXPECT_FALSE(w.freeze->IsFreezeRunning());
    EXPECT_EQ(w.Count(PowerUpSkinEvents::PowerUpDeactivated), 1u);
    // With no time to measure, no share is reported at all.
    EXPECT_TRUE(w.Shares().empty());
    EXPECT_TRUE(w.freeze->TryRunFreeze(w.world.player, 1));
    EXPECT_EQ(w.Frozen(), "BBBp");
  }
}

TEST(PlayerDevKeys, TheFreezeKeyRunsTheFreezeForThePlayerAndEndsARunningOne) {
  FreezeWorld w;
  auto* keys = w.world.player->GetGameObject()->AddComponent<Zarvik::Game::PlayerDevKeys>();
  // The toggle is called directly, without a key press. It returns true both when it starts a
  // freeze and when it ends one, so the result alone does not tell which happened.
  ASSERT_TRUE(keys->ToggleFreeze());
  EXPECT_EQ(w.Frozen(), "BBBp");
  // The length comes from the keys component's own setting and is passed on unchanged.
  EXPECT_FLOAT_EQ(w.freeze->duration, keys->powerUpDuration);
  ASSERT_TRUE(keys->ToggleFreeze());
  EXPECT_EQ(w.Frozen(), "bbbp");
  EXPECT_FALSE(w.freeze->IsFreezeRunning());
}

}  // namespace
