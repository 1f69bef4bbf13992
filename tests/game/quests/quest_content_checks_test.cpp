// What the content check refuses of the quests, the flying gem and the offline earnings, naming the file and
// the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace quest_content_test {
namespace {

TEST(QuestContentChecks, EachFaultIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // Each entry holds the file, the path of the field and a piece of the message. Indexes count
  // from 0, and quests[0] and rewards[0] are absent because no refusal is expected for them.
  // Several entries share one file, so the check has to go on after the first fault it finds
  // there.
  const std::vector<content_test::Refusal> expected = {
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
  // The bad content sits in its own folder under the fixtures. A new faulty file there needs its
  // entries in the list above.
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/quests_bad", expected);
}

}  // namespace
}  // namespace quest_content_test
