/*
 * Supplies the flag, level and request that the shared hint manager needs to offer the countdown
 * hint.
 */
#pragma once
// The countdown hint, after "Go!" in the fuel race's second level.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/persistence/prefs_keys.h"
#include "game/flow/tutorials/trellon_hint_tutorial_manager.h"

namespace Quennet::Game {

class TrellonShowCountdownTutorialManager : public TrellonHintTutorialManager<TrellonShowCountdownTutorialManager> {
 public:
  ENG_COMPONENT(TrellonShowCountdownTutorialManager)

  static constexpr const char* Key = Kestrin::PrefsKeys::ShowCountdownTutorialKey;
  // Compared for equality, so a player already past level 2 is not offered the hint.
  static constexpr int LevelOfMode = 2;
  // A reference to the same event that the countdown screen subscribes to.
  static auto& Request() { return Kestrin::Events::RequestShowTrellonCountdownTutorial; }

  static void DescribeFields(eng::Fields<TrellonShowCountdownTutorialManager>& f);
};

}  // namespace Quennet::Game
