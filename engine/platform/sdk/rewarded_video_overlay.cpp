/*
 * Builds the overlay's object tree and runs its countdown on unscaled time. Create returns an
 * active overlay whose callbacks are still empty, so the caller sets them right after. From then
 * on OnFrame rewrites the text and reports the end once, while a click on the close button travels
 * through PressClose to onClose. Nothing here takes the overlay down; that is left to whoever
 * created it.
 */
#include "engine/platform/sdk/rewarded_video_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

namespace {

const Color kBackdrop{0.04f, 0.04f, 0.06f, 1};
const Color kVideo{0.15f, 0.35f, 0.75f, 1};
const Color kClose{0.85f, 0.85f, 0.85f, 1};
const Color kCloseLabel{0.1f, 0.1f, 0.1f, 1};

// A child rectangle between two anchors of its parent, offset and sized in canvas units.
GameObject* Place(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                  Vector2 position, Vector2 sizeDelta) {
  GameObject* g = CreateUiObject(name, parent);
  RectTransform* rect = GetRectTransform(g);
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(sizeDelta);
  rect->SetAnchoredPosition(position);
  return g;
}

Text* AddText(GameObject* g, const std::string& text, float size, Color color) {
  auto* t = g->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  // Text takes no presses, so a click on the "X" label reaches the close button's image behind it.
  t->raycastTarget = false;
  return t;
}

}  // namespace

RewardedVideoOverlay* RewardedVideoOverlay::Create(const std::string& placementName, float countdownSeconds) {
  GameObject* root = CreateUiObject("RewardedVideoOverlay");
  // Built inactive so everything is in place before the canvas lays it out.
  root->SetActive(false);
  KeepAcrossLoads(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  // A second event system is not added beside a running one. One added here sits on the root and
  // goes away with it.
  if (!EventSystem::Current()) root->AddComponent<EventSystem>();
  Transform* parent = root->GetTransform();

  // The backdrop also catches every press, so nothing of the game underneath can be pressed.
  Place("Backdrop", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>()->color = kBackdrop;
  GameObject* video = Place("Video", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 506});
  auto* videoImage = video->AddComponent<Image>();
  videoImage->color = kVideo;
  videoImage->raycastTarget = false;
  AddText(Place("Title", video->GetTransform(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "Rewarded video", 72,
          Color::White());
  AddText(Place("Placement", video->GetTransform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}), placementName,
          48, Color::White());
  // The video spans 120 ± 253 units around the middle (-133 to 373) and this text -300 ± 60 (-360
  // to -240), so the two do not overlap.
  Text* countdown = AddText(Place("Countdown", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {900, 120}),
                            "", 64, Color::White());

  GameObject* close = Place("Close", parent, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
  close->AddComponent<Image>()->color = kClose;
  AddText(Place("Label", close->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "X", 80, kCloseLabel);

  auto* overlay = root->AddComponent<RewardedVideoOverlay>();
  // A negative length counts as 0 and ends on the first frame.
  overlay->countdownSeconds_ = std::max(0.0f, countdownSeconds);
  overlay->startTime_ = Time::unscaledTime();
  overlay->countdownText_ = countdown;
  close->AddComponent<RewardedVideoOverlayCloseButton>()->overlay = overlay;
  // Writes the first text now, so the countdown is not blank before the first OnFrame.
  overlay->Refresh();
  root->SetActive(true);
  return overlay;
}

int RewardedVideoOverlay::SecondsLeft() const {
  if (ended_) return 0;
  const double left = countdownSeconds_ - (Time::unscaledTime() - startTime_);
  // With 5 seconds set and 1.2 gone, 3.8 is left and 4 is shown. The small subtraction keeps a
  // rounding error such as 3.0000000001 from showing as 4, and the lower bound covers time past
  // the end before OnFrame has set ended_.
  return std::max(0, static_cast<int>(std::ceil(left - 1e-9)));
}

Text* RewardedVideoOverlay::CountdownText() const { return countdownText_.Get(); }

void RewardedVideoOverlay::PressClose() {
  if (onClose) onClose();
}

void RewardedVideoOverlay::OnFrame() {
  // Uses the same tolerance as SecondsLeft, so the end falls where the count reaches 0.
  if (!ended_ && Time::unscaledTime() - startTime_ + 1e-9 >= countdownSeconds_) {
    // Set before the callback, so later frames cannot report the end again and the text already
    // says "Reward granted" when the handler runs.
    ended_ = true;
    Refresh();
    if (onCountdownEnd) onCountdownEnd();
    return;
  }
  Refresh();
}

void RewardedVideoOverlay::Refresh() {
  if (!countdownText_) return;
  countdownText_->SetText(ended_ ? "Reward granted" : "Reward in " + std::to_string(SecondsLeft()));
}

void RewardedVideoOverlayCloseButton::OnPointerClick(const PointerEventData& /*data*/) {
  if (overlay) overlay->PressClose();
}

}  // namespace eng
