// The sources of quest progress in a headless race: which news counts for which quest, by how much, in which
// branch and in which order at a won level.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/ui_driver.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/quests/quest_manager.h"
#include "tests/game/quests/quest_world.h"
#include "game/racers/character.h"
#include "game/skins/power_up_skin_events.h"
#include "game/skins/skin_events.h"
#include "meta/orlesk_sdk.h"
#include "tests/game/flow/flow_world.h"
#include "tests/game/quests/quest_list_rig.h"

namespace quest_sources_test {
namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Quest;
using Zarvik::QuestCollection;
using Zarvik::QuestManager;
using Zarvik::QuestType;
using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;

/// One quest per type, index = type.
void EveryType(QuestCollection& c) {
  // Pushing in type order is what lets SourceWorld use a type as a quest index. The bound 13 must
  // match the limit of 14 set there and the loop in All.
  for (int t = 0; t <= 13; ++t) {
    Quest q;
    q.description = "{0}";
    q.questType = static_cast<QuestType>(t);
    // Far above what these tests add up to (150 at most), so no quest completes halfway and
    // progress stays a plain sum.
    q.targetValue = 1000;
    c.quests.push_back(q);
  }
}

// A race world with a quest manager that has every type active at once. Tests raise game events or
// play a level, then read progress per type or the recorded OnQuestProgression calls. The branch
// is set, and the SDK initialised for the meta branch, before the manager is created.
struct SourceWorld {
  explicit SourceWorld(Zarvik::Global::ABBranch branch, LevelSpec spec = {}) {
    Zarvik::Global::ABVersion::branch = branch;
    if (branch == Zarvik::Global::ABBranch::metaBranch) Orlesk::Meta::OrleskSDK::Api.Initialize();
    EveryType(collection);
    world.LobbyWith("Level", spec);
    eng::GameObject* object = eng::CreateGameObject("Quests");
    // Kept inactive until its limit and collections are set, so the manager does not start with
    // default fields.
    object->SetActive(false);
    manager = object->AddComponent<QuestManager>();
    // One slot for each of the 14 quests, so none is left out of the active set.
    manager->questsLimit = 14;
    // Both branches get the same collection, so an index means the same type in either.
    manager->collectionControl = &collection;
    manager->collectionMeta = &collection;
    object->SetActive(true);
    watch.Watch(GameEvents::OnQuestProgression);
  }
  // The manager expects a quest index; the cast is right because EveryType put type t at index t.
  int Progress(QuestType t) { return manager->GetCurrentProgress(static_cast<int>(t)); }
  std::vector<int> All() {
    std::vector<int> v;
    for (int t = 0; t <= 13; ++t) v.push_back(Progress(static_cast<QuestType>(t)));
    return v;
  }

  FlowWorld world;
  QuestCollection collection;
  QuestManager* manager = nullptr;
  Kestrin::Testing::EventWatcher watch;
};

TEST(QuestSources, EachSourceAdvancesItsTypeByItsAmountInTheControlBranch) {
  SourceWorld w(Zarvik::Global::ABBranch::control);
  GlobalEvents::RequestInGameGemPickUpAnimation.Call({0, 0, 0}, 7);  // a gem counts 1 whatever its count
  // A bot's power-up must not count: of the two activations here just the player's does, so the
  // expected entry is 1, not 2.
  Zarvik::PowerUpSkin::PowerUpSkinEvents::PowerUpActivated.Call(w.world.bots[0], Zarvik::PowerUpType::jetpack);
  Zarvik::PowerUpSkin::PowerUpSkinEvents::PowerUpActivated.Call(w.world.player, Zarvik::PowerUpType::giant);
  // The argument 4 does not become the amount: the skin entry is expected to rise by 1.
  Zarvik::Skin::SkinEvents::SkinUnlocked.Call(4);
  GameEvents::PlayerJumped.Call();
  GameEvents::PlayerJumped.Call();
  GameEvents::PlayerRespawned.Call();
  GameEvents::PlayerHitByObstacle.Call({1, 0, 0});
  GameEvents::PlayerHitAnotherCharacter.Call({1, 0, 0});
  // Coins never count in the control branch.
  GlobalEvents::RequestCoinsPickUpAnimationFrom.Call({0, 0, 0}, 30);
  //                          coins gems pu skin loc nofall first level jump fall obst enemy build city
  EXPECT_EQ(w.All(), (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 0, 2, 1, 1, 1, 0, 0}));
}

TEST(QuestSources, CoinsRoomItemsAndRoomsCountOnlyInTheMetaBranch) {
  SourceWorld w(Zarvik::Global::ABBranch::metaBranch);
  GlobalEvents::RequestCoinsPickUpAnimationFrom.Call({0, 0, 0}, 30);
  Orlesk::Meta::OrleskSDK::Api.RaisePassiveEarningsReceived(120);
  // Both sources add their full amounts to the same quest: 30 picked up + 120 passive = 150.
  EXPECT_EQ(w.Progress(QuestType::CollectCoins), 150);
}

TEST(QuestSources, AWonLevelCountsFirstPlaceThenNoFallThenTheWin) {
  struct Case {
    const char* name;
    bool podium;
    int botsFirst;
    int respawns;
    std::vector<int> raised;  // the quest types told, in order
  };
  // Type 6 is first place, 5 is no fall and 7 is the won level. Without a podium there is no
  // first-place call, even though no bot finished ahead.
  const std::vector<Case> cases = {
      {"first on the podium, no fall", true, 0, 0, {6, 5, 7}},
      {"second on the podium", true, 1, 0, {5, 7}},
      {"one respawn", true, 0, 1, {6, 7}},
      {"no podium", false, 0, 0, {5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSpec spec;
    if (!c.podium) spec.NoPodium();
    // A new world for each case, so no progress or finished racers carry over.
    SourceWorld w(Zarvik::Global::ABBranch::control, spec);
    w.world.Play();
    // Written straight into the counter, so no respawn has to be played out.
    w.world.player->respawnsCount = c.respawns;
    // Bots that finish before the player take the better places; one is enough to make the player
    // second.
    for (int i = 0; i < c.botsFirst; ++i) w.world.Finish(w.world.bots[static_cast<std::size_t>(i)]);
    // Drops whatever the race has raised so far, leaving just the calls made by the player's
    // finish, in order.
    w.watch.Clear();
    w.world.Finish(w.world.player);
    std::vector<int> raised;
    for (const auto& [type, amount] : w.watch.Arguments(GameEvents::OnQuestProgression)) {
      raised.push_back(static_cast<int>(type));
      EXPECT_EQ(amount, 1);
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(w.Progress(QuestType::CompleteLevel), 1);
  }
}

// The whole path in one run: two quests are completed by racing, then claimed by clicking their
// buttons, while the third stays open for contrast.
TEST(QuestSources, AScriptedRaceJumpsWinsAndClaimsThroughTheList) {
  Zarvik::Global::ABVersion::branch = Zarvik::Global::ABBranch::control;
  FlowWorld world;
  QuestCollection collection;
  // Rewards of 20 coins, 30 crystals and 40 coins: the different currencies and amounts show which
  // claim paid what.
  collection.quests = {quest_test::MakeQuest(QuestType::Jump, 2, 20),
                       quest_test::MakeQuest(QuestType::CompleteLevel, 1, 30, false, Zarvik::CurrencyType::Crystals),
                       quest_test::MakeQuest(QuestType::Fall, 1, 40)};
  world.LobbyWith("Level");
  eng::GameObject* object = eng::CreateGameObject("Quests");
  object->SetActive(false);
  auto* manager = object->AddComponent<QuestManager>();
  manager->collectionControl = &collection;
  manager->collectionMeta = &collection;
  object->SetActive(true);
  quest_test::ListRig rig(true);
  eng::UiDriver ui(world.host);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::QuestClaimed).Watch(GameEvents::OnQuestCompleted);

  world.Play();
  // Two jumps meet the target of 2, so quest 0 completes before the finish completes quest 1; the
  // watcher checks that order.
  GameEvents::PlayerJumped.Call();
  GameEvents::PlayerJumped.Call();
  world.Finish(world.player);
  ASSERT_TRUE(world.Game()->IsGameSucceed());
  EXPECT_EQ(world.coins->GetCoinsCount(), 100) << "first place's level reward";
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"OnQuestCompleted(0)", "OnQuestCompleted(1)"}));

  GlobalEvents::RequestGlobalQuestsShow.Call();
  ASSERT_EQ(rig.screen->GetRows().size(), 3u);
  EXPECT_EQ(quest_test::ListRig::LookOf(rig.Row(2)), quest_test::ListRig::Look::InProgress);
  world.host.Step();
  // Each row's button where a finger would press it (the canvas has one pixel per unit).
  auto press = [&](std::size_t row) {
    // The row is looked up again at each press, because a claim replaces the rows and a kept
    // pointer would go stale.
    const eng::Vector3 at = rig.Row(row)->claim->GetGameObject()->GetTransform()->GetPosition();
    ui.ClickAt({at.x, at.y});
  };
  press(0);
  // The 100 from the level plus quest 0's 20. The coins are there before the 1.7 seconds pass.
  EXPECT_EQ(world.coins->GetCoinsCount(), 120) << "paid at the click";
  world.host.AdvanceSeconds(1.7f);
  // The rows were rebuilt when the claim landed.
  press(1);
  world.host.AdvanceSeconds(1.7f);
  // Unchanged, since the second quest pays crystals: those 30 show up in the gems count.
  EXPECT_EQ(world.coins->GetCoinsCount(), 120);
  EXPECT_EQ(world.gems->GetCoinsCount(), 30);
  EXPECT_EQ(watch.Count(GameEvents::QuestClaimed), 2u);
  // Claimed quests keep their places in the active list and their reached values; quest 2 stays at
  // 0, as the player never respawned.
  EXPECT_EQ(world.host.Store().GetString(QuestManager::saveDataKey, ""),
            R"({"active":[0,1,2],"claimed":[{"index":0,"claimed":true},{"index":1,"claimed":true},{"index":2,"claimed":false}],"values":[2,1,0]})");
  EXPECT_EQ(quest_test::ListRig::LookOf(rig.Row(0)), quest_test::ListRig::Look::Done);
  EXPECT_EQ(quest_test::ListRig::LookOf(rig.Row(1)), quest_test::ListRig::Look::Done);
}

}  // namespace
}  // namespace quest_sources_test
