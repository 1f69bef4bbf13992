#pragma once
// The start-of-level power-up choice, on the level templates that offer it. The game start leaves the
// countdown to a level carrying it: on the level object's first frame the component requests the countdown.
// While the choice is switched on (it never is in this game) it offers the collection's power-ups to the
// choice screen instead, from the catalogue's first level of the choice on.
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "game/skins/power_up_type.h"

namespace Zarvik::Game {

/// One offer of the choice.
struct PowerUpSelectionDisplayData {
  PowerUpType powerUpType = PowerUpType::nothing;
  static void DescribeFields(eng::Fields<PowerUpSelectionDisplayData>& f);
};

/// Where the offers of a choice come from.
class IPowerUpCollection : public eng::Asset {
 public:
  virtual std::vector<PowerUpSelectionDisplayData*> GetPowerUpsToSelect() = 0;
};

/// The same offers every time, in list order.
class PowerUpCollection : public IPowerUpCollection {
 public:
  std::vector<PowerUpSelectionDisplayData> powerUps;
  std::vector<PowerUpSelectionDisplayData*> GetPowerUpsToSelect() override;
  static void DescribeFields(eng::Fields<PowerUpCollection>& f);
};

class LevelBoosterSelection : public eng::Component {
 public:
  ENG_COMPONENT(LevelBoosterSelection)
  /// The offers; read only while the choice is switched on.
  IPowerUpCollection* collection = nullptr;

  /// The game's switch of the choice (ABTestManager::IsPowerUpsChoiceOf3); a test may replace it.
  static bool (*isPowerUpsChoiceOf3)();

  static void DescribeFields(eng::Fields<LevelBoosterSelection>& f);

 protected:
  void OnFirstFrame() override;

 private:
  bool IsChoiceOffered() const;
};

}  // namespace Zarvik::Game
