#pragma once
// The lobby's settings: a fold-out column of buttons under a gear that follows the lobby, and the modal
// pop-up the lobby screen's settings button asks for.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik::Global::UI {

/// The gear and its column. It opens folded every time; the buttons pop out first to last and go back
/// last to first, the whole cascade taking FoldTime.
class Settings : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(Settings)

  static constexpr float FoldTime = 0.15f;

  /// The gear, turned half round while unfolded.
  eng::Ref<Kestrin::Core::Base> settingsButton;
  /// The rect that grows and shrinks.
  eng::Ref<Kestrin::Core::Base> holder;
  float holderFoldHeight = 0;
  float holderUnfoldHeight = 0;
  /// The column's buttons, top first.
  std::vector<eng::Ref<Kestrin::Core::Base>> buttons;
  bool isFolded = true;

  void Subscribe() override;
  /// Shows the column and follows the stores and quests, unless it is shown and staying so.
  void TryShowAndSubscribe();
  void HideAndUnsubscribe();
  void Fold();
  void Unfold();

  void Click_OpenSettings();
  void Click_OpenPrivacy();

  static void DescribeFields(eng::Fields<Settings>& f);
  static void DescribeOperations(eng::Operations<Settings>& o);

 protected:
  void OnStartShowing() override;

 private:
  /// The holder and gear over FoldTime, then the buttons' cascade, first to last or last to first.
  void Animate(float holderHeight, float gearZ, float buttonScale, eng::Ease buttonEase, bool lastFirst);
  void OnHide() { Hide(); }
  void OnShow() { Show(); }
  void OnInstantHide() { InstantHide(); }
  void OnInstantShow() { InstantShow(); }

  Kestrin::SubscriptionSet lobbyListening_;
  Kestrin::SubscriptionSet overlaysListening_;
};

/// The modal settings pop-up: fades its background in and pops its body; a level being built closes it.
class SettingsPopUp : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(SettingsPopUp)

  static constexpr float BackgroundFadeTime = 0.25f;
  static constexpr float PopUpTime = 0.3f;

  /// The dimming background.
  eng::Ref<Kestrin::Core::Base> background;
  /// The pop-up's body.
  eng::Ref<Kestrin::Core::Base> holder;
  /// The background's authored alpha, read at creation.
  float backgroundFade = 0;

  void Subscribe() override;
  void Unsubscribe() override;
  void AnimateBackground();
  void AnimatePopUp();

  void Click_Close();

  static void DescribeFields(eng::Fields<SettingsPopUp>& f);
  static void DescribeOperations(eng::Operations<SettingsPopUp>& o);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  void OnShow() { Show(); }
  void OnHide() { Hide(); }

  Kestrin::SubscriptionSet listening_;
};

}  // namespace Zarvik::Global::UI
