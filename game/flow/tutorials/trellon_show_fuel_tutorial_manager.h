/*
 * Fills in the hint manager template for the fuel hint. The class passes itself as the template
 * argument and offers its flag key, level number and request event as static members.
 */
#pragma once
// The fuel hint, after "Go!" in the fuel race's first level.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/persistence/prefs_keys.h"
#include "game/flow/tutorials/trellon_hint_tutorial_manager.h"

namespace Quennet::Game {

class TrellonShowFuelTutorialManager : public TrellonHintTutorialManager<TrellonShowFuelTutorialManager> {
 public:
  ENG_COMPONENT(TrellonShowFuelTutorialManager)

  static constexpr const char* Key = Kestrin::PrefsKeys::ShowFuelTutorialKey;
  static constexpr int LevelOfMode = 1;
  // Returned by reference, so this is the same event object that
  // TrellonShowFuelTutorialScreen::Request() hands out.
  static auto& Request() { return Kestrin::Events::RequestShowTrellonFuelTutorial; }

  static void DescribeFields(eng::Fields<TrellonShowFuelTutorialManager>& f);
};

}  // namespace Quennet::Game
