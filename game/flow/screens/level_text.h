#pragma once
// The current level's number as the player sees it ("BATTLE 7", or "BONUS LEVEL" on a bonus level), refreshed
// when enabled and after every level reset.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class RichText;
}

namespace Zarvik::Game::UI {

/// The stored count of passed levels ("level", 0 when missing); a corrupt negative or overflowing value is
/// kept in range, so the level texts always show a number.
int ReadStoredPassedLevels();

class LevelText : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(LevelText)

  /// A bonus level reads "BONUS LEVEL" rather than "B".
  bool consideringBonusLevels = false;
  bool withLevelPrefix = false;
  /// The mesh text on the same object, taken when the component is created.
  eng::Ref<eng::RichText> text;

  void UpdateText();
  /// The text UpdateText shows for stored "level" = `storedLevel`.
  std::string TextFor(int storedLevel);

  static void DescribeFields(eng::Fields<LevelText>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnAfterGenerationReset() { UpdateText(); }
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
