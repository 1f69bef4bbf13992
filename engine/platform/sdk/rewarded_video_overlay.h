#pragma once
// The SDK stand-in's picture of a rewarded video in a window: a full-screen canvas over everything, a
// stand-in "video" panel, a countdown on real time (a paused game does not stop it) and a close button.
// It only reports; the SDK decides what the end of the countdown and a press of the close button mean.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Text;

class RewardedVideoOverlay : public Component {
 public:
  ENG_COMPONENT(RewardedVideoOverlay)
  /// Sorting order of the overlay's canvas: above every screen of the game.
  static constexpr int kSortingOrder = 30000;

  /// Builds the overlay as a new root object kept across scene loads (with an event system of its own when
  /// none is running, so that the close button can be pressed).
  static RewardedVideoOverlay* Create(const std::string& placementName, float countdownSeconds);

  /// Runs once, on the first frame on which the countdown has run out.
  std::function<void()> onCountdownEnd;
  /// Runs on every press of the close button.
  std::function<void()> onClose;

  /// Whole seconds left, rounded up; 0 once the countdown has run out.
  int SecondsLeft() const;
  bool CountdownEnded() const { return ended_; }
  /// The countdown's text object.
  Text* CountdownText() const;

  /// Press of the close button (its pointer handler calls this).
  void PressClose();

 protected:
  void OnFrame() override;

 private:
  void Refresh();

  double startTime_ = 0;
  float countdownSeconds_ = 0;
  bool ended_ = false;
  Ref<Text> countdownText_;
};

/// The overlay's close button: a click anywhere on it presses close.
class RewardedVideoOverlayCloseButton : public Component, public IPointerClickHandler {
 public:
  ENG_COMPONENT(RewardedVideoOverlayCloseButton)
  Ref<RewardedVideoOverlay> overlay;
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace eng
