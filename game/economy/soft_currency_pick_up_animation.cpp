/*
 * Plays a burst of currency icons: they spread out of one point, pause, fly into a target and
 * shrink away, while timers ask the counter to count up and hide the screen. A request event
 * reaches one of the two handlers, and both end in AnimateMoveFromTo, which places the icon
 * holder, resets the icons and then animates them. The holder's position and coinsMoveToPosition
 * carry the two ends of the flight between those steps, so they must be set first. The concrete
 * screens supply only their currency's events and the counter request.
 */
#include "game/economy/soft_currency_pick_up_animation.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/global_events.h"

namespace Zarvik::Global::UI {

namespace {
// Shrinking overlaps the landing. With a spread of 0.4 s and a pause of 0.1 s, the flight runs
// from 0.5 to 1.1 s and the shrink from 0.9 to 1.25 s.
constexpr float kGrow = 0.35f;  // the icon shrinks for this long after it lands...
constexpr float kLinger = 0.4f;  // ...and starts this long after its flight began
}  // namespace

void ISoftCurrencyPickUpAnimationScreen::DescribeFields(eng::Fields<ISoftCurrencyPickUpAnimationScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("coinHolder", &ISoftCurrencyPickUpAnimationScreen::coinHolder)(
      "coins", &ISoftCurrencyPickUpAnimationScreen::coins)("coinsMoveTo", &ISoftCurrencyPickUpAnimationScreen::coinsMoveTo);
}

// The events come in as parameters so that each currency binds its own pair to the same two
// handlers; both bindings sit in one set, which Unsubscribe clears.
void ISoftCurrencyPickUpAnimationScreen::SubscribeBursts(Kestrin::Event<eng::Vector3, int>& from,
                                                         Kestrin::Event<eng::Vector3, eng::Vector3, int>& fromTo) {
  listening.Add(from, Kestrin::Bind<&ISoftCurrencyPickUpAnimationScreen::OnRequestCoinsPickUpAnimationFrom>(this))
      .Add(fromTo, Kestrin::Bind<&ISoftCurrencyPickUpAnimationScreen::OnRequestCoinsPickUpAnimationFromTo>(this));
}

void ISoftCurrencyPickUpAnimationScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void ISoftCurrencyPickUpAnimationScreen::OnRequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) {
  // The target is read when the event arrives and then stays fixed for this burst, even if the
  // counter moves meanwhile.
  const eng::Vector3 to = coinsMoveTo ? coinsMoveTo->GetPosition() : GetTransform()->GetPosition();
  AnimateMoveFromTo(from, to, amount);
}

void ISoftCurrencyPickUpAnimationScreen::OnRequestCoinsPickUpAnimationFromTo(eng::Vector3 from, eng::Vector3 to,
                                                                           int amount) {
  AnimateMoveFromTo(from, to, amount);
}

void ISoftCurrencyPickUpAnimationScreen::AnimateMoveFromTo(eng::Vector3 from, eng::Vector3 to, int coinsCount) {
  const int icons = static_cast<int>(coins.size());
  // Keeps the index in AnimateCoins within the vector: with 10 icons, 25 becomes 10 and -3 becomes
  // 0. A burst of 0 still shows the screen and asks the counter to count up.
  const int n = coinsCount == -1 ? icons : std::clamp(coinsCount, 0, icons);
  Show();
  // Has to run before the new timers are added. A second burst 1.0 s after the first would
  // otherwise be hidden 0.5 s into its run by the first burst's hide at 1.5 s.
  KillSequences(false);
  // Moved before ResetCoins and AnimateCoins, which both read their start point back from the
  // holder. Without a holder they start at the screen's own position and `from` has no effect.
  if (coinHolder) coinHolder->SetPosition(from);
  coinsMoveToPosition = to;
  ResetCoins();
  AnimateCoins(n);
  HideInTime(hideDelay);
  DelaySequence(updateRequestDelay, [this] { OnRequestCoinsUpdateToActual(); });
}

void ISoftCurrencyPickUpAnimationScreen::ResetCoins() {
  const eng::Vector3 start = coinHolder ? coinHolder->GetPosition() : GetTransform()->GetPosition();
  for (const auto& coin : coins) {
    if (!coin) continue;
    coin->SetPosition(start);
    // Icons beyond the requested count are reset too, so they stay invisible at scale 0 during a
    // smaller burst.
    coin->SetScale(0.0f);
    coin->KillSequences(false);
  }
}

void ISoftCurrencyPickUpAnimationScreen::AnimateCoins(int count) {
  const eng::RectTransform* root = canvasManager ? canvasManager->CanvasRectTransform() : nullptr;
  // Brings the spread to the canvas's scale: at a scale of 0.5, the 220 units become 110 either
  // way. Without a canvas the factor is 1.
  const float s = root ? root->GetLocalScale().y : 1.0f;
  const eng::Vector3 start = coinHolder ? coinHolder->GetPosition() : GetTransform()->GetPosition();
  eng::Random& random = eng::Engine::Current()->GetRandom();
  for (int i = 0; i < count; ++i) {
    Kestrin::Core::Base* coin = coins[static_cast<std::size_t>(i)].Get();
    // Drawn in this order, whether or not the icon is there, so a missing icon does not shift the others.
    const float x = random.Range(-coinsDeviation * s, coinsDeviation * s);
    const float y = random.Range(-coinsDeviation * s, coinsDeviation * s);
    const float d = random.Range(coinsDeviationTime.x, coinsDeviationTime.y);
    const float w = random.Range(coinsDelay.x, coinsDelay.y);
    if (!coin) continue;
    // Movement and scale run as two parallel sequences. Both begin with the same duration `d`, so
    // an icon reaches full size just as it reaches its spread point.
    coin->Sequence({coin->Move(start + eng::Vector3{x, y, 0}, d).SetEase(eng::Ease::InSine), coin->Delay(w),
                    coin->Move(coinsMoveToPosition, coinsMoveToTime).SetEase(eng::Ease::InSine)});
    coin->Sequence({coin->Scale(1.0f, d).SetEase(eng::Ease::InSine), coin->Delay(w + kLinger),
                    coin->Scale(0.0f, kGrow).SetEase(eng::Ease::InSine)});
  }
}

void ISoftCurrencyPickUpAnimationScreen::HideInTime(float delay) {
  Sequence({Delay(delay), OnFinish([this] { Hide(); })});
}

void CoinsPickUpAnimation::DescribeFields(eng::Fields<CoinsPickUpAnimation>& f) {
  f.Inherit<ISoftCurrencyPickUpAnimationScreen>();
}
void GemsPickUpAnimationScreen::DescribeFields(eng::Fields<GemsPickUpAnimationScreen>& f) {
  f.Inherit<ISoftCurrencyPickUpAnimationScreen>();
}
void BricksPickUpAnimation::DescribeFields(eng::Fields<BricksPickUpAnimation>& f) {
  f.Inherit<ISoftCurrencyPickUpAnimationScreen>();
}

void CoinsPickUpAnimation::Subscribe() {
  ISoftCurrencyPickUpAnimationScreen::Subscribe();
  SubscribeBursts(GlobalEvents::RequestCoinsPickUpAnimationFrom, GlobalEvents::RequestCoinsPickUpAnimationFromTo);
}
void CoinsPickUpAnimation::OnRequestCoinsUpdateToActual() { GlobalEvents::RequestCoinsUpdateToActual.Call(0.6f); }

void GemsPickUpAnimationScreen::Subscribe() {
  ISoftCurrencyPickUpAnimationScreen::Subscribe();
  SubscribeBursts(GlobalEvents::RequestGemsPickUpAnimationFrom, GlobalEvents::RequestGemsPickUpAnimationFromTo);
}
void GemsPickUpAnimationScreen::OnRequestCoinsUpdateToActual() { GlobalEvents::RequestGemsUpdateToActual.Call(0.6f); }

void BricksPickUpAnimation::Subscribe() {
  ISoftCurrencyPickUpAnimationScreen::Subscribe();
  SubscribeBursts(GlobalEvents::RequestBricksPickUpAnimationFrom, GlobalEvents::RequestBricksPickUpAnimationFromTo);
}
void BricksPickUpAnimation::OnRequestCoinsUpdateToActual() {
  GlobalEvents::RequestBricksUpdateToActual.Call(0.6f);
}

}  // namespace Zarvik::Global::UI
