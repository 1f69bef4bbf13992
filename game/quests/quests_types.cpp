/*
 * Makes the quest types known to the content system and attaches the checks that hold quest data
 * to its limits. A check changes no data: it reports each fault through Refuse with the path of
 * the field and a text that includes the offending value or the fault found.
 */
#include "game/quests/quests_types.h"

#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/quests/quest.h"
#include "game/quests/quest_manager.h"
#include "game/quests/quest_screens.h"

namespace Zarvik {

// No fault ends the loop, so one quest can be refused for up to three fields in a single pass. A
// second quest with target 0 is reported at "quests[1].targetValue" with a text starting "is 0".
void CheckQuestCollection(QuestCollection& collection, eng::ContentCheck& check) {
  for (std::size_t i = 0; i < collection.quests.size(); ++i) {
    const Quest& q = collection.quests[i];
    const std::string at = "quests[" + std::to_string(i) + "]";
    if (q.targetValue < 1)
      check.Refuse(at + ".targetValue", "is " + std::to_string(q.targetValue) + "; a quest needs a target of 1 or more");
    if (q.rewardCount < 0)
      check.Refuse(at + ".rewardCount", "is " + std::to_string(q.rewardCount) + "; a reward cannot take currency away");
    // An empty string from DescriptionFault means that the description is fine.
    if (const std::string fault = DescriptionFault(q.description); !fault.empty())
      check.Refuse(at + ".description", fault);
  }
}

void CheckQuestManager(const QuestManager& manager, eng::ContentCheck& check) {
  if (manager.questsLimit < 1)
    check.Refuse("questsLimit", "is " + std::to_string(manager.questsLimit) + "; at least one quest must be active");
  if (manager.refreshTime < 1)
    check.Refuse("refreshTime", "is " + std::to_string(manager.refreshTime) + " s; the quests refresh after 1 s or more");
}

// Only the collection, an asset, and the manager, a component, get a check; the screens are
// registered without one.
void RegisterQuestTypes() {
  ENG_REGISTER_ASSET(QuestCollection);
  ENG_REGISTER_COMPONENT(QuestManager);
  ENG_REGISTER_COMPONENT(QuestListElement);
  ENG_REGISTER_COMPONENT(QuestListScreen);
  ENG_REGISTER_COMPONENT(MissionButtonProgress);
  ENG_REGISTER_COMPONENT(MissionButton);
  ENG_REGISTER_COMPONENT(SingleQuestTrackerScreen);
  ENG_REGISTER_COMPONENT(QuestRefreshedNotifications);
  eng::ContentValidation::AddAssetCheck<QuestCollection>(&CheckQuestCollection);
  eng::ContentValidation::AddComponentCheck<QuestManager>(&CheckQuestManager);
}

}  // namespace Zarvik
