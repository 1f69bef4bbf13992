/*
 * Gives content its view of a level's shared fields, answers where the level finishes, and refuses
 * at load a level the flow could not decide. CheckContent builds on the two mode predicates: first
 * whether the mode can be played at all, then which parts that mode needs.
 */
#include "game/levels/i_level.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/levels/level_trellon_infos.h"
#include "game/racers/finish_pedestal.h"

namespace Zarvik::Game {

void ILevel::DescribeFields(eng::Fields<ILevel>& f) {
  // tileShape is refused by the tile levels' own check, with the message spawning would give.
  f("isWatchAdsToPlay", &ILevel::isWatchAdsToPlay)("isSkipLevelNumber", &ILevel::isSkipLevelNumber)(
      "tileShape", &ILevel::tileShape)("endPoint", &ILevel::endPoint);
}

eng::Vector3 ILevel::GetLevelFinishPosition() {
  // GetLevelLength reads its z through here, so without an endPoint it logs too and yields the
  // level's own z.
  if (eng::Transform* end = endPoint.Get()) return end->GetPosition();
  eng::Log::Error("The level " + GetGameObject()->GetName() + " has no endPoint.", this);
  return GetPosition();
}

eng::Quaternion ILevel::GetLevelFinishRotation() {
  if (eng::Transform* end = endPoint.Get()) return end->GetRotation();
  eng::Log::Error("The level " + GetGameObject()->GetName() + " has no endPoint.", this);
  return GetRotation();
}

ILevel* ILevel::OfTemplate(const eng::Template& tpl) { return tpl.Prototype().GetComponent<ILevel>(); }

bool HasGameState(GameModeType mode) {
  // Every enumerator is listed without a default, so compilers that check enum switches can flag a
  // new mode; integers outside the enumeration fall through to false.
  switch (mode) {
    case GameModeType::GameDefault:
    case GameModeType::GameArena:
    case GameModeType::GameBonus:
    case GameModeType::GamePerfectMatch:
    case GameModeType::GameTipToe:
    case GameModeType::GameDefaultTrivia:
    case GameModeType::GameFallio:
    case GameModeType::GameTrellon: return true;
    case GameModeType::RandomInfo:
    case GameModeType::GameChoiceBonus: return false;
  }
  return false;
}

bool IsDecidedOnPodium(GameModeType mode) {
  return mode == GameModeType::GameDefault || mode == GameModeType::GameDefaultTrivia ||
         mode == GameModeType::GameTipToe || mode == GameModeType::GameTrellon;
}

void ILevel::CheckContent(const ILevel& level, eng::ContentCheck& check) {
  const GameModeType mode = level.GetGameMode();
  const std::string name(GameModeTypeName(mode));
  // The bonus choice passes although HasGameState is false for it. RandomInfo is refused by name,
  // while a value such as 12 has no name and is shown as its number.
  if (!HasGameState(mode) && mode != GameModeType::GameChoiceBonus) {
    check.Refuse("", "the level plays " + (name.empty() ? std::to_string(static_cast<int>(mode)) : name) +
                         ", which no game state plays; a level plays one of the eight modes or is the bonus choice");
    return;
  }
  if (IsDecidedOnPodium(mode) && !level.GetComponentInChildren<FinishPedestal>(true))
    check.Refuse("", "a " + name + " level is decided on its finish podium: add a FinishPedestal");
  // GameTrellon is also decided on the podium, so a level lacking both parts gets both refusals.
  // Unlike the pedestal, this component is not looked for in children.
  if (mode == GameModeType::GameTrellon && !level.GetComponent<LevelTrellonInfos>())
    check.Refuse("", "a GameTrellon level needs a LevelTrellonInfos on its root (its bots and colour-call ticks)");
}

}  // namespace Zarvik::Game
