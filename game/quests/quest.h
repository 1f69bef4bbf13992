#pragma once
// The quest records: one quest of a collection, the claim mark of an active quest, the stored state of the
// whole set, and the collection made in the editor. Quests are known by their index in the collection.
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "game/economy/quest_type.h"

namespace Zarvik {

/// The currency a quest pays in.
enum class CurrencyType : int { Money = 0, Crystals = 1 };

struct Quest {
  /// Shown with {0} replaced by the target value.
  std::string description;
  int targetValue = 1;
  QuestType questType = QuestType::CollectCoins;
  CurrencyType rewardType = CurrencyType::Money;
  int rewardCount = 0;
  /// Starts over once every quest of the collection has been finished.
  bool isRepeatable = false;

  /// The description with {0} replaced by the target value ({{ and }} stand for braces).
  std::string FormattedDescription() const;

  static void DescribeFields(eng::Fields<Quest>& f);
};

struct ClaimData {
  int index = 0;
  bool claimed = false;

  ClaimData() = default;
  ClaimData(int index, bool claimed) : index(index), claimed(claimed) {}
  static void DescribeFields(eng::Fields<ClaimData>& f);
};

/// The stored quest state: the active indices in selection order, their claim marks in the same order,
/// and the progress of every quest of the collection by index.
struct QuestSaveData {
  std::vector<int> active;
  std::vector<ClaimData> claimed;
  std::vector<int> values;

  static void DescribeFields(eng::Fields<QuestSaveData>& f);
};

class QuestCollection : public eng::Asset {
 public:
  std::vector<Quest> quests;

  /// The quest at `index`; throws std::out_of_range outside the collection.
  const Quest& GetQuest(int index) const;
  /// The index of this very record (not of an equal one); -1 when it is not one of the collection's.
  int GetQuestIndex(const Quest* quest) const;
  int GetQuestCount() const { return static_cast<int>(quests.size()); }
  /// The indices of the quests not in `ignore`, in collection order (shuffled when `randomize`), at most
  /// max(count, 0) of them.
  std::vector<int> GetQuests(int count, bool randomize, const std::vector<int>& ignore) const;

  static void DescribeFields(eng::Fields<QuestCollection>& f);
};

/// Whether a description formats: every brace is doubled or part of {0}. Empty when it does; else what
/// is wrong with it.
std::string DescriptionFault(const std::string& description);

}  // namespace Zarvik
