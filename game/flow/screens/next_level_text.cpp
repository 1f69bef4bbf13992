/*
 * Shows the number of the level after the current one, taken from the same stored count as
 * LevelText but without asking LevelsManager, and refreshed on enabling and on resets.
 */
#include "game/flow/screens/next_level_text.h"

#include <algorithm>
#include <climits>

#include "engine/assets/fields.h"
#include "engine/ui/text.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/screens/level_text.h"

namespace Zarvik::Game::UI {

void NextLevelText::DescribeFields(eng::Fields<NextLevelText>& f) { f("withLevelPrefix", &NextLevelText::withLevelPrefix); }

void NextLevelText::OnCreated() {
  Base::OnCreated();
  text = GetComponent<eng::Text>();
}

void NextLevelText::OnEnabled() {
  Base::OnEnabled();
  // Catches up with resets that came while the component was disabled and not listening.
  UpdateText();
  listening.Add(Zarvik::Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&NextLevelText::OnAfterGenerationReset>(this));
}

void NextLevelText::OnDisabled() {
  Base::OnDisabled();
  listening.Clear();
}

// Static, so the prefix comes from the parameter and not the field. The clamp guards direct
// callers too: -3 gives 2, and INT_MAX gives INT_MAX rather than overflowing.
std::string NextLevelText::TextFor(int storedLevel, bool withLevelPrefix) {
  // Bonus levels are not taken off here: the number counts every level.
  const int n = std::clamp(storedLevel, 0, INT_MAX - 2) + 2;
  return withLevelPrefix ? "LEVEL " + std::to_string(n) : std::to_string(n);
}

void NextLevelText::UpdateText() {
  if (text) text->SetText(TextFor(ReadStoredPassedLevels(), withLevelPrefix));
}

}  // namespace Zarvik::Game::UI
