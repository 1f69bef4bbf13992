#pragma once
// A quest manager over a collection built in code, on the fake clock and the in-memory store. A restart
// throws the engine away and starts a new one on the same stored values and wall-clock time, as a player
// closing and reopening the game would.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "framework/testing/event_watcher.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/quests/quest.h"
#include "game/quests/quest_manager.h"
#include "game/testing/game_host.h"

namespace quest_test {

using Zarvik::CurrencyType;
using Zarvik::Quest;
using Zarvik::QuestCollection;
using Zarvik::QuestManager;
using Zarvik::QuestType;

inline Quest MakeQuest(QuestType type, int target, int reward = 10, bool repeatable = false,
                       CurrencyType currency = CurrencyType::Money) {
  Quest q;
  q.description = "Do it {0} times";
  q.questType = type;
  q.targetValue = target;
  q.rewardCount = reward;
  q.rewardType = currency;
  q.isRepeatable = repeatable;
  return q;
}

/// 2026-01-01 00:00:00 UTC.
inline constexpr std::int64_t kStart = 1767225600000;

class QuestWorld {
 public:
  std::unique_ptr<Zarvik::Testing::GameHost> host;
  QuestCollection control;
  QuestCollection meta;
  QuestManager* manager = nullptr;
  Zarvik::Game::CoinsManager* coins = nullptr;
  Zarvik::Game::GemsManager* gems = nullptr;
  std::unique_ptr<Kestrin::Testing::EventWatcher> watcher;
  int questsLimit = 3;
  int refreshTime = 3600;
  Zarvik::Global::ABBranch branch = Zarvik::Global::ABBranch::control;
  std::int64_t now = kStart;

  explicit QuestWorld(std::vector<Quest> quests = {}) { control.quests = std::move(quests); }

  /// A new run: fresh engine, the stored values kept, the clock where it was; the manager is created.
  void Start(bool withManager = true) {
    std::map<std::string, eng::MemoryKeyValueStore::Value, std::less<>> kept;
    if (host) kept = host->Store().Values();
    watcher.reset();
    manager = nullptr;
    host.reset();
    host = std::make_unique<Zarvik::Testing::GameHost>();
    host->GetClock().Set(now);
    for (auto& entry : kept) std::visit([&](auto& v) { Put(entry.first, v); }, entry.second);
    Zarvik::Global::ABVersion::branch = branch;
    watcher = std::make_unique<Kestrin::Testing::EventWatcher>();
    watcher->Watch(Zarvik::Game::GameEvents::OnRefreshQuestUI)
        .Watch(Zarvik::Game::GameEvents::OnQuestCompleted)
        .Watch(Zarvik::Game::GameEvents::QuestClaimed);
    eng::GameObject* currencies = eng::CreateGameObject("Currencies");
    coins = currencies->AddComponent<Zarvik::Game::CoinsManager>();
    gems = currencies->AddComponent<Zarvik::Game::GemsManager>();
    if (withManager) CreateManager();
  }
  void CreateManager() {
    eng::GameObject* object = eng::CreateGameObject("QuestManager");
    object->SetActive(false);
    manager = object->AddComponent<QuestManager>();
    manager->questsLimit = questsLimit;
    manager->refreshTime = refreshTime;
    manager->collectionControl = &control;
    manager->collectionMeta = &meta;
    object->SetActive(true);
  }

  eng::MemoryKeyValueStore& Store() { return host->Store(); }
  std::string Record() { return Store().GetString(QuestManager::saveDataKey, "<none>"); }
  std::string Deadline() { return Store().GetString(QuestManager::dateObserverKey, "<none>"); }
  static std::string At(std::int64_t millis) { return eng::Clock::FormatUtc(millis); }
  int Count(const Kestrin::IEvent& e) const { return static_cast<int>(watcher->Count(e)); }
  void Progress(QuestType type, int amount = 1) { Zarvik::Game::GameEvents::OnQuestProgression.Call(type, amount); }

  /// Wall clock and frame time forward together, one real second per frame.
  void Seconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      now += 1000;
      host->GetClock().Set(now);
      host->Step(4, 0.25f);
    }
  }

 private:
  void Put(const std::string& key, int v) { host->Store().SetInt(key, v); }
  void Put(const std::string& key, float v) { host->Store().SetFloat(key, v); }
  void Put(const std::string& key, const std::string& v) { host->Store().SetString(key, v); }
};

}  // namespace quest_test
