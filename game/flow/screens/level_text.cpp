/*
 * Turns the stored count of passed levels into the label of the level now being played. UpdateText
 * reads the count through ReadStoredPassedLevels and formats it in TextFor, which asks
 * LevelsManager about bonus levels. It runs on enabling and on each reset heard while enabled.
 */
#include "game/flow/screens/level_text.h"

#include <algorithm>
#include <climits>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/ui/rich_text.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/levels_manager.h"

namespace Zarvik::Game::UI {

int ReadStoredPassedLevels() {
  auto* engine = eng::Engine::Current();
  const int stored = engine ? engine->Store().GetInt(Zarvik::Game::LevelsManager::LevelKey, 0) : 0;
  // The upper bound leaves room for the + 1 in LevelText::TextFor and the + 2 in
  // NextLevelText::TextFor without overflow.
  return std::clamp(stored, 0, INT_MAX - 2);
}

void LevelText::DescribeFields(eng::Fields<LevelText>& f) {
  f("consideringBonusLevels", &LevelText::consideringBonusLevels)("withLevelPrefix", &LevelText::withLevelPrefix);
}

void LevelText::OnCreated() {
  Base::OnCreated();
  text = GetComponent<eng::RichText>();
}

void LevelText::OnEnabled() {
  Base::OnEnabled();
  // Resets are not heard while disabled, so the text is brought up to date here.
  UpdateText();
  listening.Add(Zarvik::Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&LevelText::OnAfterGenerationReset>(this));
}

void LevelText::OnDisabled() {
  Base::OnDisabled();
  listening.Clear();
}

std::string LevelText::TextFor(int storedLevel) {
  const int n = std::clamp(storedLevel, 0, INT_MAX - 2) + 1;
  auto* levels = Zarvik::Game::LevelsManager::GetInstance();
  if (!levels) {
    eng::Log::Error("LevelText: no LevelsManager; the stored level is shown as it is", this);
    return withLevelPrefix ? "BATTLE " + std::to_string(n) : std::to_string(n);
  }
  // A bonus level has no number, so withLevelPrefix plays no part in this case.
  if (levels->IsBonusLevel(levels->GetLevelIndex(n))) return consideringBonusLevels ? "BONUS LEVEL" : "B";
  // For a stored 6, n is 7; should the manager map 7 to 6, the label reads "BATTLE 6" with the
  // prefix and "6" without.
  const int m = levels->GetLevelConsideringSkipLevels(n);
  return withLevelPrefix ? "BATTLE " + std::to_string(m) : std::to_string(m);
}

void LevelText::UpdateText() {
  if (text) text->SetText(TextFor(ReadStoredPassedLevels()));
}

}  // namespace Zarvik::Game::UI
