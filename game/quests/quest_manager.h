#pragma once
// The player's set of active quests: chosen from the collection of the A/B branch, advanced by game events,
// claimed from the quest list, and refreshed on a wall-clock deadline that survives restarts. The state is
// one stored JSON record of indices into the collection.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/events/event.h"
#include "game/quests/date_observer.h"
#include "game/quests/quest.h"

class QuestsSubscribtions;

namespace Zarvik {

class IQuestTrackerProvider {
 public:
  virtual ~IQuestTrackerProvider() = default;
  virtual std::function<void(const Quest&)>& QuestProgress() = 0;
  virtual std::function<void(const Quest&)>& QuestCompleted() = 0;
  /// The first active quest not completed yet; null when there is none.
  virtual const Quest* GetFirstAvailableQuest() const = 0;
};

class QuestManager : public Kestrin::BaseSingleton<QuestManager>, public IQuestTrackerProvider {
 public:
  ENG_COMPONENT(QuestManager)

  static constexpr const char* saveDataKey = "QuestsProgression_v2";
  static constexpr const char* dateObserverKey = "quest_manager_date_observer";

  int questsLimit = 3;
  /// Seconds from one refresh to the next; below 1 is read as 1.
  int refreshTime = 86400;
  const QuestCollection* collectionControl = nullptr;
  const QuestCollection* collectionMeta = nullptr;

  /// Told the time left ("hh:mm:ss", total hours) once a second while listened to.
  Kestrin::Event<std::string> OnTimeTick{"OnTimeTick"};

  QuestManager();
  ~QuestManager() override;

  std::function<void(const Quest&)>& QuestProgress() override { return questProgress; }
  std::function<void(const Quest&)>& QuestCompleted() override { return questCompleted; }
  const Quest* GetFirstAvailableQuest() const override;

  /// The collection in use; null before creation.
  const QuestCollection* GetCollection() const { return collection; }
  /// The active quests in active order, as pointers into the collection.
  std::vector<const Quest*> GetActiveQuests() const;
  const std::vector<int>& GetActiveIndices() const { return currentSavedData.active; }
  const Quest& GetQuest(int questIndex) const;
  /// The index of this very record; -1 when it is not one of the collection's.
  int GetIndex(const Quest* quest) const;
  int GetCurrentProgress(int questIndex) const;
  int GetCurrentProgress(const Quest* quest) const { return GetCurrentProgress(GetIndex(quest)); }
  bool IsCompleted(int index) const;
  bool IsClaimed(int index) const;
  /// Whether the index is active, completed and not claimed yet: what a claim needs.
  bool CanClaim(int index) const;
  /// Marks the claim and saves, then tells of it; nothing for an index that cannot be claimed.
  void MarkAsClaimed(int index);
  /// Marks the claim and stores it with nothing told yet; false, changing nothing, when the index cannot be
  /// claimed. For a caller that pays in the same write group.
  bool StoreClaim(int index);
  /// Tells of a claim stored before: QuestClaimed, then the list refresh.
  void NotifyClaimed(int index);
  bool RequestFocus() const;
  int GetCompletedQuestsCount() const;
  bool HasSavedValues() const;
  void Save();

  const QuestSaveData& GetSaveData() const { return currentSavedData; }
  DateObserver* GetDateObserver() const { return dateObserver.get(); }
  /// The text of a time left: total hours, minutes and seconds, two digits at least each.
  static std::string FormatTimeLeft(TimeSpan remaining);

  static void DescribeFields(eng::Fields<QuestManager>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Load();
  void TryToFixValuesCount();
  void RefreshQuestList();
  void RefreshTimer(bool overlap);
  void OnCompleteTimer();
  void OnQuestProgression(QuestType questType, int value);
  bool TryToComplete(int index);
  void TryResetRepeatableQuests();
  void ResetUncompletedQuests();
  std::vector<int> GetCompletedQuests() const;
  /// Whether the record fits the collection: every active index in it, one claim entry per active index.
  bool IsRecordValid(std::string& why) const;
  int RefreshSeconds() const;
  int& ValueAt(int index);

  const QuestCollection* collection = nullptr;
  std::unique_ptr<QuestsSubscribtions> subscribtions;
  QuestSaveData currentSavedData;
  std::unique_ptr<DateObserver> dateObserver;
  std::function<void(const Quest&)> questProgress;
  std::function<void(const Quest&)> questCompleted;
};

}  // namespace Zarvik
