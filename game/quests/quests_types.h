#pragma once
namespace eng {
class ContentCheck;
}

namespace Zarvik {

class QuestCollection;
class QuestManager;

/// Registers the quest manager, collections and screens for content, with their content checks.
void RegisterQuestTypes();

/// A quest needs a target of 1 or more, a reward of 0 or more and a description whose only placeholder is {0}.
void CheckQuestCollection(QuestCollection& collection, eng::ContentCheck& check);
/// At least one active quest and a refresh time of at least a second.
void CheckQuestManager(const QuestManager& manager, eng::ContentCheck& check);

}  // namespace Zarvik
