/*
 * Keeps the player's current quests as indices into a collection and stores the whole state as one
 * JSON record. Creation picks the collection, loads or rebuilds the record, starts the countdown
 * and only then listens for progress. Progress events raise values and announce completions, a
 * claim sets the mark that belongs to an active index, and a deadline that runs out replaces the
 * set. The values cover the whole collection, one per index, while the active and claimed lists
 * run in parallel over the chosen quests, so a change to one of them must keep the other in step.
 */
#include "game/quests/quest_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>

#include "engine/assets/fields.h"
#include "engine/assets/json_io.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/quests/quests_subscribtions.h"

namespace Zarvik {

using Game::GameEvents;

namespace {
eng::KeyValueStore& Store() { return eng::Engine::Current()->Store(); }
}  // namespace

QuestManager::QuestManager() = default;
QuestManager::~QuestManager() = default;

void QuestManager::DescribeFields(eng::Fields<QuestManager>& f) {
  f("questsLimit", &QuestManager::questsLimit)("refreshTime", &QuestManager::refreshTime)(
      "collectionControl", &QuestManager::collectionControl)("collectionMeta", &QuestManager::collectionMeta);
}

// A configured 0 or -5 gives 1. The longest wait and the deadline both take their interval from
// here, so they cannot disagree.
int QuestManager::RefreshSeconds() const { return std::max(refreshTime, 1); }

void QuestManager::OnCreated() {
  BaseSingleton::OnCreated();
  // Any branch other than control takes the meta collection.
  const bool meta = Global::ABVersion::Branch() != Global::ABBranch::control;
  collection = meta ? collectionMeta : collectionControl;
  eng::Log::Info(std::string("Quests of the ") + (meta ? "metaBranch" : "control") + " branch");
  // Static because the collection pointer keeps its address after this method returns; the methods
  // below can then use the pointer without null checks.
  static const QuestCollection empty;
  if (!collection) {
    eng::Log::Error("The quest manager has no collection for its A/B branch; no quests are offered", GetGameObject());
    collection = &empty;
  }
  if (refreshTime < 1) {
    eng::Log::Error("The quest refresh time " + std::to_string(refreshTime) + " s is below 1 s; 1 s is used",
                    GetGameObject());
  }
  // Load may leave fewer values than there are quests, so the padding follows it. The collection
  // has to be chosen before both, as they measure the record against it.
  Load();
  TryToFixValuesCount();
  dateObserver = std::make_unique<DateObserver>(dateObserverKey, this);
  {
    // A refresh and its deadline stand or fall together.
    eng::StoreWriteGroup group(Store());
    dateObserver->SetLongestWait(RefreshSeconds());
    if (dateObserver->IsExpired()) RefreshQuestList();
    RefreshTimer(false);
  }
  subscribtions = std::make_unique<QuestsSubscribtions>();
  // Subscribed last, since the handler reads the collection and the record, which are ready only
  // now.
  GameEvents::OnQuestProgression += Kestrin::Bind<&QuestManager::OnQuestProgression>(this);
}

void QuestManager::OnDestroyed() {
  GameEvents::OnQuestProgression -= Kestrin::Bind<&QuestManager::OnQuestProgression>(this);
  BaseSingleton::OnDestroyed();
}

// Compares the lists position by position: active {2, 5} needs marks for 2 and 5 in that order,
// and marks {5, 2} fail at once. The sizes are checked first because the loop reads claimed at the
// positions of active.
bool QuestManager::IsRecordValid(std::string& why) const {
  const int count = collection->GetQuestCount();
  if (currentSavedData.active.size() != currentSavedData.claimed.size()) {
    why = "holds " + std::to_string(currentSavedData.active.size()) + " active quests but " +
          std::to_string(currentSavedData.claimed.size()) + " claim marks";
    return false;
  }
  for (std::size_t i = 0; i < currentSavedData.active.size(); ++i) {
    const int index = currentSavedData.active[i];
    if (index < 0 || index >= count) {
      why = "names quest " + std::to_string(index) + " of a collection of " + std::to_string(count);
      return false;
    }
    if (currentSavedData.claimed[i].index != index) {
      why = "has the claim mark of quest " + std::to_string(currentSavedData.claimed[i].index) + " where quest " +
            std::to_string(index) + " is active";
      return false;
    }
  }
  return true;
}

// A missing or unreadable record leads to a new set. A readable one that does not fit the
// collection keeps its values, less any surplus, and only has its quests chosen again.
void QuestManager::Load() {
  auto& store = Store();
  if (!store.HasKey(saveDataKey)) {
    RefreshQuestList();
    return;
  }
  const std::string text = store.GetString(saveDataKey);
  // Read into a local, so that a parse which throws half way leaves nothing in the live record.
  QuestSaveData loaded;
  try {
    eng::ReadOptions options;
    options.allowUnknownFields = true;
    eng::FromJsonText(text, loaded, options);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("The quest record \"") + saveDataKey + "\" cannot be read (" + e.what() +
                    "); a fresh set is chosen");
    currentSavedData = QuestSaveData{};
    RefreshQuestList();
    return;
  }
  currentSavedData = std::move(loaded);
  // Progress of quests the collection no longer has means nothing.
  if (currentSavedData.values.size() > static_cast<std::size_t>(collection->GetQuestCount()))
    currentSavedData.values.resize(static_cast<std::size_t>(collection->GetQuestCount()));
  std::string why;
  if (!IsRecordValid(why)) {
    eng::Log::Error(std::string("The quest record \"") + saveDataKey + "\" " + why +
                    " (the collection changed?); the set is chosen afresh");
    TryToFixValuesCount();
    RefreshQuestList();
  }
}

// Only appends, so existing progress keeps its index: 4 values for 6 quests gain two zeros at the
// end.
void QuestManager::TryToFixValuesCount() {
  while (currentSavedData.values.size() < static_cast<std::size_t>(collection->GetQuestCount()))
    currentSavedData.values.push_back(0);
}

// The index must lie within the collection; it is not checked here. The reference holds only until
// values is next resized or replaced.
int& QuestManager::ValueAt(int index) {
  TryToFixValuesCount();
  return currentSavedData.values[static_cast<std::size_t>(index)];
}

// The order matters: repeatable quests are reopened before the completed ones are gathered for the
// choice, and unfinished progress drops to 0 rather than carrying over. Completed values stay, as
// they are the only memory of what was done. Both lists are filled before the UI event, because
// its listeners read them back.
void QuestManager::RefreshQuestList() {
  TryToFixValuesCount();
  TryResetRepeatableQuests();
  ResetUncompletedQuests();
  currentSavedData.active.clear();
  currentSavedData.claimed.clear();
  for (int index : collection->GetQuests(questsLimit, false, GetCompletedQuests())) {
    currentSavedData.active.push_back(index);
    currentSavedData.claimed.emplace_back(index, false);
  }
  GameEvents::OnRefreshQuestUI.Call();
  Save();
}

// Does nothing while a single quest is still open. With three completed quests, two of them
// repeatable, those two go back to 0 and the third stays completed.
void QuestManager::TryResetRepeatableQuests() {
  for (int i = 0; i < collection->GetQuestCount(); ++i)
    if (!IsCompleted(i)) return;
  for (int i = 0; i < collection->GetQuestCount(); ++i)
    if (collection->GetQuest(i).isRepeatable) ValueAt(i) = 0;
}

void QuestManager::ResetUncompletedQuests() {
  for (int i = 0; i < collection->GetQuestCount(); ++i)
    if (!IsCompleted(i)) ValueAt(i) = 0;
}

std::vector<int> QuestManager::GetCompletedQuests() const {
  std::vector<int> out;
  for (int i = 0; i < collection->GetQuestCount(); ++i)
    if (IsCompleted(i)) out.push_back(i);
  return out;
}

std::string QuestManager::FormatTimeLeft(TimeSpan remaining) {
  // Total hours: a wait longer than a day must not read as a few hours.
  const long long total = std::max<long long>(remaining.count(), 0);
  // 90061 s gives 25 h, 1501 % 60 = 1 min and 1 s, so "25:01:01"; a negative wait reads
  // "00:00:00".
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(h) + ":" + two(m) + ":" + two(s);
}

void QuestManager::RefreshTimer(bool overlap) {
  // The flag is passed on inverted: the observer gets true at creation and false after a deadline
  // has run out.
  dateObserver->SetSecondsFromNow(RefreshSeconds(), !overlap);
  dateObserver->Run()
      .DoOnTick([this](TimeSpan remaining) {
        if (OnTimeTick.SubscriberCount() > 0) OnTimeTick.Call(FormatTimeLeft(remaining));
      })
      .DoOnCancel([](TimeSpan remaining) { eng::Log::Info("Canceled on " + FormatTimeLeft(remaining)); })
      .DoOnComplete([this] { OnCompleteTimer(); });
}

void QuestManager::OnCompleteTimer() {
  // Grouped so that the new deadline is not stored without the new set.
  eng::StoreWriteGroup group(Store());
  RefreshTimer(true);
  RefreshQuestList();
}

void QuestManager::OnQuestProgression(QuestType questType, int value) {
  auto ofType = [&](int index) { return collection->GetQuest(index).questType == questType; };
  // A copy, because the callbacks and events below may lead to a refresh that rebuilds the active
  // list during the loop.
  const std::vector<int> active = currentSavedData.active;
  if (std::none_of(active.begin(), active.end(), ofType)) return;
  for (int index : active) {
    if (!ofType(index)) continue;
    int& stored = ValueAt(index);
    // Added in 64 bits and clamped: 2147483647 + 1 stays 2147483647, where an int sum would
    // overflow.
    stored = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{stored} + value, INT_MIN, INT_MAX));
    const Quest& quest = collection->GetQuest(index);
    // TryToComplete has already saved when it returns true, so only the other branch saves.
    if (TryToComplete(index)) {
      if (questCompleted) questCompleted(quest);
    } else {
      if (questProgress) questProgress(quest);
      Save();
    }
  }
}

bool QuestManager::TryToComplete(int index) {
  if (!IsCompleted(index)) return false;
  // Saved before the events, so listeners react to a state that is already written.
  Save();
  GameEvents::OnQuestCompleted.Call(index);
  GameEvents::OnRefreshQuestUI.Call();
  return true;
}

std::vector<const Quest*> QuestManager::GetActiveQuests() const {
  std::vector<const Quest*> out;
  for (int index : currentSavedData.active) out.push_back(&collection->GetQuest(index));
  return out;
}

const Quest& QuestManager::GetQuest(int questIndex) const { return collection->GetQuest(questIndex); }
int QuestManager::GetIndex(const Quest* quest) const { return collection ? collection->GetQuestIndex(quest) : -1; }

int QuestManager::GetCurrentProgress(int questIndex) const {
  // The -1 that GetIndex gives for an unknown quest reads as progress 0.
  if (questIndex < 0 || static_cast<std::size_t>(questIndex) >= currentSavedData.values.size()) return 0;
  return currentSavedData.values[static_cast<std::size_t>(questIndex)];
}

bool QuestManager::IsCompleted(int index) const {
  if (!collection || index < 0 || index >= collection->GetQuestCount()) return false;
  return GetCurrentProgress(index) >= collection->GetQuest(index).targetValue;
}

bool QuestManager::IsClaimed(int index) const {
  for (const ClaimData& c : currentSavedData.claimed)
    if (c.index == index) return c.claimed;
  return false;
}

bool QuestManager::CanClaim(int index) const {
  const auto& active = currentSavedData.active;
  return std::find(active.begin(), active.end(), index) != active.end() && IsCompleted(index) && !IsClaimed(index);
}

bool QuestManager::StoreClaim(int index) {
  if (!CanClaim(index)) return false;
  for (ClaimData& c : currentSavedData.claimed) {
    if (c.index == index) {
      c.claimed = true;
      break;
    }
  }
  Save();
  return true;
}

void QuestManager::NotifyClaimed(int index) {
  // The range check guards only QuestClaimed; the list refresh goes out whatever the index.
  if (index >= 0 && index < collection->GetQuestCount()) GameEvents::QuestClaimed.Call(&collection->GetQuest(index));
  GameEvents::OnRefreshQuestUI.Call();
}

void QuestManager::MarkAsClaimed(int index) {
  if (!StoreClaim(index)) return;
  NotifyClaimed(index);
}

bool QuestManager::RequestFocus() const {
  for (std::size_t i = 0; i < currentSavedData.active.size(); ++i) {
    const int index = currentSavedData.active[i];
    if (IsCompleted(index) && !IsClaimed(index)) return true;
  }
  return false;
}

// Claimed quests count too, because a claim leaves the progress value as it is.
int QuestManager::GetCompletedQuestsCount() const {
  return static_cast<int>(std::count_if(currentSavedData.active.begin(), currentSavedData.active.end(),
                                        [this](int index) { return IsCompleted(index); }));
}

const Quest* QuestManager::GetFirstAvailableQuest() const {
  for (int index : currentSavedData.active)
    if (!IsCompleted(index)) return &collection->GetQuest(index);
  return nullptr;
}

bool QuestManager::HasSavedValues() const { return Store().HasKey(saveDataKey); }

void QuestManager::Save() { Store().SetString(saveDataKey, eng::ToJsonText(currentSavedData)); }

}  // namespace Zarvik
