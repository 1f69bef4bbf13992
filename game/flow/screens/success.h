#pragma once
// The win screen: shown only once the publisher SDK has been told of the completed level, with the mode's
// winner text, a climb on the leaderboard and the level-end reward offer, whose buttons lead on.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_element.h"

namespace Quennet::UI {
class Leaderboard;
}
namespace Zarvik::Game {
class FinishMultiplierHolder;
}

namespace Zarvik::Game::UI {

class Success : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(Success)

  eng::Ref<Kestrin::UI::BaseMeshText> infoText;
  eng::Ref<Kestrin::Core::Base> background;
  /// The panel that pops in.
  eng::Ref<Kestrin::Core::Base> holder;
  eng::Ref<Quennet::UI::Leaderboard> leaderboard;
  eng::Ref<Zarvik::Game::FinishMultiplierHolder> finishMultiplierHolder;
  /// The background's alpha as laid out, read when the screen is created.
  float backgroundFade = 0;

  void Subscribe() override;
  void Unsubscribe() override;
  /// Tells the SDK of the completed level and shows the screen in its callback.
  void ShowAfterOmbrelTavix();

  static void DescribeFields(eng::Fields<Success>& f);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnFinishShowing() override;

 private:
  void ResetBackground();
  void ResetHolder();
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
