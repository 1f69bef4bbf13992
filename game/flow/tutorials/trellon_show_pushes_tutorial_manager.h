/*
 * Fills in the hint manager template for the pushes hint. The class passes itself as the template
 * argument and offers its flag key, level number and request event as static members.
 */
#pragma once
// The pushes hint, after "Go!" in the fuel race's third level.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/persistence/prefs_keys.h"
#include "game/flow/tutorials/trellon_hint_tutorial_manager.h"

namespace Quennet::Game {

class TrellonShowPushesTutorialManager : public TrellonHintTutorialManager<TrellonShowPushesTutorialManager> {
 public:
  ENG_COMPONENT(TrellonShowPushesTutorialManager)

  static constexpr const char* Key = Kestrin::PrefsKeys::ShowPushesTutorialKey;
  static constexpr int LevelOfMode = 3;
  // Returned by reference, so this is the same event object that
  // TrellonShowPushesTutorialScreen::Request() hands out.
  static auto& Request() { return Kestrin::Events::RequestShowTrellonPushesTutorial; }

  static void DescribeFields(eng::Fields<TrellonShowPushesTutorialManager>& f);
};

}  // namespace Quennet::Game
