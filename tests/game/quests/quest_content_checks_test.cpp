// What the content check refuses of the quests, the flying gem and the offline earnings, naming the file and
// the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_error.h"
#include "game/testing/game_host.h"

namespace quest_content_test {
namespace {

struct Refusal {
  std::string file;
  std::string field;
  std::string says;
  bool operator<(const Refusal& o) const { return std::tie(file, field, says) < std::tie(o.file, o.field, o.says); }
};

std::vector<Refusal> Found(const std::string& root) {
  std::vector<Refusal> out;
  for (const auto& e : eng::CheckContent(root).errors) {
    const auto at = e.File().find("resources/");
    if (at == std::string::npos) continue;
    out.push_back({e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(QuestContentChecks, EachFaultIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  std::vector<Refusal> expected = {
      {"Quests/BadQuests.json", "quests[1].targetValue", "target of 1 or more"},
      {"Quests/BadQuests.json", "quests[2].rewardCount", "cannot take currency away"},
      {"Quests/BadQuests.json", "quests[3].description", "{1}"},
      {"Quests/BadQuests.json", "quests[4].description", "never closed"},
      {"Quests/BadQuests.json", "quests[5].description", "closes nothing"},
      {"Quests/BadManager.tpl.json", "QuestManager.questsLimit", "at least one quest"},
      {"Quests/BadManager.tpl.json", "QuestManager.refreshTime", "1 s or more"},
      {"Economy/NoGemRewards.json", "rewards", "is empty"},
      {"Economy/NegativeGemRewards.json", "rewards[1]", "1 gem or more"},
      {"Economy/NegativeGemRewards.json", "rewards[2]", "1 gem or more"},
      {"Economy/BadOffline.json", "maxTimeInSeconds", "not above minTimeInSeconds"},
      {"Economy/BadOffline.json", "rewardCurve", "no key"},
  };
  std::sort(expected.begin(), expected.end());
  const auto found = Found(std::string(GAME_FIXTURES_DIR) + "/quests_bad");
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].file + " " + found[i].field + ": " + found[i].says);
    EXPECT_EQ(found[i].file, expected[i].file);
    EXPECT_EQ(found[i].field, expected[i].field);
    EXPECT_NE(found[i].says.find(expected[i].says), std::string::npos) << "expected: " << expected[i].says;
  }
}

}  // namespace
}  // namespace quest_content_test
