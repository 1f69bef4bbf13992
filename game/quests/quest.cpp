/*
 * Formats quest texts and picks quests out of a collection. Quests are chosen and stored by index,
 * so GetQuests returns positions that GetQuest turns back into records. DescriptionFault alone
 * decides which braces are legal; FormattedDescription asks it first and then relies on that
 * result while it replaces them.
 */
#include "game/quests/quest.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace Zarvik {

void Quest::DescribeFields(eng::Fields<Quest>& f) {
  f("description", &Quest::description)("targetValue", &Quest::targetValue)("questType", &Quest::questType)(
      "rewardType", &Quest::rewardType)("rewardCount", &Quest::rewardCount)("isRepeatable", &Quest::isRepeatable);
}

void ClaimData::DescribeFields(eng::Fields<ClaimData>& f) {
  f("index", &ClaimData::index)("claimed", &ClaimData::claimed);
}

void QuestSaveData::DescribeFields(eng::Fields<QuestSaveData>& f) {
  f("active", &QuestSaveData::active)("claimed", &QuestSaveData::claimed)("values", &QuestSaveData::values);
}

void QuestCollection::DescribeFields(eng::Fields<QuestCollection>& f) { f("quests", &QuestCollection::quests); }

std::string DescriptionFault(const std::string& d) {
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (d[i] == '{') {
      // The doubled brace is tested before {0}, so {{0}} is legal and is shown as a literal {0}.
      if (i + 1 < d.size() && d[i + 1] == '{') {
        ++i;
      } else if (d.compare(i, 3, "{0}") == 0) {
        // Together with the loop's own step this passes all three characters, so the closing brace
        // is not judged on its own.
        i += 2;
      } else {
        const std::size_t close = d.find('}', i);
        if (close == std::string::npos) return "has a '{' at " + std::to_string(i) + " that is never closed";
        return "has the placeholder " + d.substr(i, close - i + 1) + "; only {0} (the target value) is filled in";
      }
    } else if (d[i] == '}') {
      if (i + 1 < d.size() && d[i + 1] == '}') {
        ++i;
      } else {
        return "has a '}' at " + std::to_string(i) + " that closes nothing";
      }
    }
  }
  return {};
}

std::string Quest::FormattedDescription() const {
  // Content refuses any other brace, so a fault here can only be a record made in code: shown as written.
  if (!DescriptionFault(description).empty()) return description;
  std::string out;
  out.reserve(description.size() + 8);
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    // A doubled brace gives one brace and skips its twin. With a target of 5, "Win {0} {{now}}"
    // becomes "Win 5 {now}".
    if ((c == '{' || c == '}') && i + 1 < description.size() && description[i + 1] == c) {
      out += c;
      ++i;
    } else if (c == '{') {
      // After the check at the top, a single opening brace can only begin {0}, so the next two
      // characters are skipped unread.
      out += std::to_string(targetValue);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

const Quest& QuestCollection::GetQuest(int index) const {
  if (index < 0 || index >= GetQuestCount())
    throw std::out_of_range("Quest index " + std::to_string(index) + " is outside the collection of " +
                            std::to_string(GetQuestCount()));
  return quests[static_cast<std::size_t>(index)];
}

int QuestCollection::GetQuestIndex(const Quest* quest) const {
  for (std::size_t i = 0; i < quests.size(); ++i)
    if (&quests[i] == quest) return static_cast<int>(i);
  return -1;
}

std::vector<int> QuestCollection::GetQuests(int count, bool randomize, const std::vector<int>& ignore) const {
  std::vector<int> out;
  // Indices in ignore that are repeated or outside the collection have no effect.
  for (int i = 0; i < GetQuestCount(); ++i)
    if (std::find(ignore.begin(), ignore.end(), i) == ignore.end()) out.push_back(i);
  if (randomize) {
    // A fresh random key per quest, then sorted by key: a uniform order.
    std::vector<std::pair<float, int>> keyed;
    // Keys are drawn once, before the sort. Drawing them inside the comparison would give
    // contradictory answers for the same pair, which the sort does not allow.
    for (int i : out) keyed.emplace_back(eng::Engine::Current()->GetRandom().Range(0.0f, 1.0f), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < keyed.size(); ++k) out[k] = keyed[k].second;
  }
  // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge size and
  // return everything. Asking for 10 out of 3 gives 3. The cut comes after the shuffle, so each
  // candidate can be picked.
  out.resize(std::min(out.size(), static_cast<std::size_t>(std::max(count, 0))));
  return out;
}

}  // namespace Zarvik
