/*
 * Keeps a currency's number on screen in step with its manager's balance. Events bound in
 * SubscribeCommon lead either to an immediate write, to a timed count-up or to a single flying
 * icon, and all three end in UpdateCoinsText, which also resizes the box. The number last written,
 * coinsCountInText, is shared by these paths and is where the next count-up starts. The concrete
 * screens choose the events, the manager and the pooled icon type.
 */
#include "game/economy/soft_currency_screens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/pools/pools_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "meta/orlesk_sdk.h"

namespace Zarvik::Global::UI {

namespace {
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.125f;
// Shared by the three axis tweens of a single icon, so that they arrive together.
constexpr float kSingleIconFlight = 0.425f;

template <class Manager>
int BalanceOf() {
  // A manager that does not exist yet counts as a balance of 0, so a counter can be reset before
  // its manager is there.
  const Manager* m = Manager::GetInstance();
  return m ? m->GetCoinsCount() : 0;
}
}  // namespace

void ISoftCurrencyScreen::Holder::DescribeFields(eng::Fields<Holder>& f) {
  f("holder", &Holder::holder)("extendSize", &Holder::extendSize);
}

void ISoftCurrencyScreen::Holder::TryRunScaleAnimation() {
  // A count-up calls this on each update; restarting the pulse each time would keep the box from
  // ever finishing one.
  if (!holder || holder->IsAnySequenceRunning()) return;
  holder->Sequence({holder->Scale(kPulseScale, kPulseHalf).SetEase(eng::Ease::InSine),
                    holder->Scale(1.0f, kPulseHalf).SetEase(eng::Ease::OutSine)});
}

void ISoftCurrencyScreen::Holder::ResetHolder() {
  if (!holder) return;
  // Stopped before the scale is set, since a pulse still running would overwrite the 1 on its next
  // update.
  holder->KillSequences(false);
  holder->SetScale(1.0f);
}

void ISoftCurrencyScreen::Holder::UpdateHolderSize(float textWidth) {
  if (holder) holder->SetRectWidth(extendSize + textWidth);
}

void ISoftCurrencyScreen::DescribeFields(eng::Fields<ISoftCurrencyScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("holder", &ISoftCurrencyScreen::holder)("text", &ISoftCurrencyScreen::text)(
      "coinImage", &ISoftCurrencyScreen::coinImage);
}

void ISoftCurrencyScreen::SubscribeCommon(Kestrin::Event<>& countChanged, Kestrin::Event<float>& updateToActual,
                                          Kestrin::Event<eng::Vector3, int>& inGamePickUp) {
  // Losing a game or opening the settings hides the counter. The lobby start and the reset after
  // generation go through OnReset, which shows it again with a fresh balance; closing the settings
  // only shows it.
  listening.Add(Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&ISoftCurrencyScreen::OnReset>(this))
      .Add(Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&ISoftCurrencyScreen::OnReset>(this))
      .Add(Game::GameEvents::GameLosed, Kestrin::Bind<&Kestrin::UI::CanvasElement::Hide>(this))
      .Add(GlobalEvents::SettingsPopUpShown, Kestrin::Bind<&Kestrin::UI::CanvasElement::Hide>(this))
      .Add(GlobalEvents::SettingsPopUpHidden, Kestrin::Bind<&Kestrin::UI::CanvasElement::Show>(this))
      .Add(countChanged, Kestrin::Bind<&ISoftCurrencyScreen::OnCoinsCountChanged>(this))
      .Add(updateToActual, Kestrin::Bind<&ISoftCurrencyScreen::OnRequestCoinsUpdateToActual>(this))
      .Add(inGamePickUp, Kestrin::Bind<&ISoftCurrencyScreen::OnRequestInGameCoinPickUpAnimation>(this));
}

void ISoftCurrencyScreen::SubscribeMetaClose() {
  // This listener is not part of `listening`, so Unsubscribe does not remove it. The callback
  // therefore holds a Ref and tests it instead of using a bare `this`, which could be gone by
  // then.
  Orlesk::Meta::OrleskSDK::Api.AddOnMetaCloseListener([self = eng::Ref<ISoftCurrencyScreen>(this)] {
    if (self) self->OnReset();
  });
}

void ISoftCurrencyScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void ISoftCurrencyScreen::OnReset() {
  Show();
  // Stops only the box's own sequences. The count-up belongs to the screen, so it survives and
  // overwrites the balance written below on its next update.
  holder.ResetHolder();
  UpdateCoinsText(GetCoinsCount());
}

void ISoftCurrencyScreen::UpdateCoinsText(int count) {
  // Stored before the text check, so a counter without a label still has the right starting number
  // for its next count-up.
  coinsCountInText = count;
  if (!text) return;
  text->SetText(std::to_string(count));
  // Measured after SetText, because the width depends on the new digits. A preferred width of 65
  // with an extendSize of 40 gives a box of 105.
  holder.UpdateHolderSize(text->GetPreferredWidth());
}

void ISoftCurrencyScreen::OnCoinsCountChanged() {
  // Writing the balance directly here would make the number jump ahead, only for the running
  // count-up to pull it back on its next update.
  if (IsCoinsUpdateToActualAnimationRunning()) {
    ReRunCoinsUpdateToActualAnimation();
    return;
  }
  UpdateCoinsText(GetCoinsCount());
  holder.TryRunScaleAnimation();
}

void ISoftCurrencyScreen::OnRequestCoinsUpdateToActual(float animationTime) {
  RunCoinsUpdateToActualAnimation(animationTime);
}

bool ISoftCurrencyScreen::IsCoinsUpdateToActualAnimationRunning() const {
  return ContainsSequence(CoinsUpdateToActualSequenceId);
}

void ISoftCurrencyScreen::RunCoinsUpdateToActualAnimation(float animationTime) {
  const float start = static_cast<float>(coinsCountInText);
  const float end = static_cast<float>(GetCoinsCount());
  // The start time and duration are what ReRunCoinsUpdateToActualAnimation needs to work out how
  // much of this count-up is left.
  lastCoinsUpdateToActualTime = eng::Clock::Current().NowUnixMillis();
  lastCoinsUpdateToActualAnimationTime = animationTime;
  // The tween's getter, setter and update callback run after this method has returned, so they
  // share ownership of the value.
  auto value = std::make_shared<float>(start);
  eng::Tween count =
      eng::Engine::Current()
          ->Tweens()
          .To([value] { return *value; }, [value](float v) { *value = v; }, end, animationTime)
          .OnUpdate([this, value] {
            // Fractions are cut toward zero: counting from 100 to 110, a value of 104.7 shows 104.
            // Writing it also moves the starting point for a restart to the number the player
            // sees.
            UpdateCoinsText(static_cast<int>(std::trunc(*value)));
            holder.TryRunScaleAnimation();
            GlobalEvents::RequestCoinCountChangedSound.Call();
          });
  // The id is how the running check and KillSequence find the count-up among the screen's other
  // sequences.
  Sequence({count}).SetId(std::string(CoinsUpdateToActualSequenceId));
}

void ISoftCurrencyScreen::ReRunCoinsUpdateToActualAnimation() {
  // A 0.6 s count-up interrupted after 0.2 s restarts with 0.4 s. That becomes the stored
  // duration, so a further change 0.1 s later leaves 0.3 s, and repeated changes do not push the
  // end back. The inner max keeps the upper bound from falling below 0, which std::clamp does not
  // allow.
  const double elapsed =
      static_cast<double>(eng::Clock::Current().NowUnixMillis() - lastCoinsUpdateToActualTime) / 1000.0;
  // The wall clock may have been moved either way since the count-up began: never more than the whole
  // duration, never less than nothing.
  const double remaining =
      std::clamp(static_cast<double>(lastCoinsUpdateToActualAnimationTime) - elapsed, 0.0,
                 static_cast<double>(std::max(0.0f, lastCoinsUpdateToActualAnimationTime)));
  // The old count-up must go first, or both would write the text in turn. The remaining time is
  // computed before this because the new run overwrites the stored time and duration.
  KillSequence(CoinsUpdateToActualSequenceId, false);
  RunCoinsUpdateToActualAnimation(static_cast<float>(remaining));
}

void ISoftCurrencyScreen::OnRequestInGameCoinPickUpAnimation(eng::Vector3 position, int coinsCount) {
  // Asked for first: on the Coins screen this throws, and at this point no icon has been taken
  // from the pool.
  const std::type_index type = GetInGameCoinImageType();
  const eng::Vector3 from = GetRectWorldSpacePositionFromWorldSpacePoint(position);
  // A pooled icon may still be where its last flight ended, so its parent, scale and position are
  // set again as it is handed out.
  auto* image = static_cast<Kestrin::Core::Base*>(Kestrin::PoolsManager::RetrieveElement(
      type, [this, from](Kestrin::PoolableElement* e) {
        e->SetParent(GetTransform());
        e->SetScale(1.0f);
        e->SetPosition(from);
      }));
  const eng::Vector3 to = coinImage ? coinImage->GetTransform()->GetPosition() : GetTransform()->GetPosition();
  eng::Ref<Kestrin::PoolableElement> icon(static_cast<Kestrin::PoolableElement*>(image));
  // Each axis has its own sequence so that different easings can bend the path. Halfway through
  // the time, x and z have covered about 29% of their distance and y about 71%.
  image->Sequence({image->MoveX(to.x, kSingleIconFlight).SetEase(eng::Ease::InSine),
                   image->OnFinish([self = eng::Ref<ISoftCurrencyScreen>(this), icon, coinsCount] {
                     // The counter and the icon are checked separately, so the icon still goes
                     // back to its pool when the screen has gone during the flight. The number
                     // written is the one the event carried, not the balance at landing time.
                     if (self) {
                       self->UpdateCoinsText(coinsCount);
                       self->holder.TryRunScaleAnimation();
                     }
                     if (icon) Kestrin::PoolsManager::ReturnElement(icon.Get());
                   })});
  image->Sequence({image->MoveY(to.y, kSingleIconFlight).SetEase(eng::Ease::OutSine)});
  image->Sequence({image->MoveZ(to.z, kSingleIconFlight).SetEase(eng::Ease::InSine)});
}

void Coins::DescribeFields(eng::Fields<Coins>& f) { f.Inherit<ISoftCurrencyScreen>(); }
void GemsScreen::DescribeFields(eng::Fields<GemsScreen>& f) { f.Inherit<ISoftCurrencyScreen>(); }
void BricksScreen::DescribeFields(eng::Fields<BricksScreen>& f) { f.Inherit<ISoftCurrencyScreen>(); }

void Coins::Subscribe() {
  ISoftCurrencyScreen::Subscribe();
  listening.Add(GameChoiceBonus::GameChoiceBonusEvents::EnterGameChoiceBonusState,
                Kestrin::Bind<&ISoftCurrencyScreen::OnReset>(this));
  // The branch is read at subscription time, so it has to be final before this screen subscribes.
  if (ABVersion::branch == ABBranch::metaBranch) SubscribeMetaClose();
  SubscribeCommon(GlobalEvents::CoinsCountChanged, GlobalEvents::RequestCoinsUpdateToActual,
                  GlobalEvents::RequestInGameCoinPickUpAnimation);
}

int Coins::GetCoinsCount() const { return BalanceOf<Game::CoinsManager>(); }

std::type_index Coins::GetInGameCoinImageType() const { throw Kestrin::NotImplementedException(); }

void GemsScreen::Subscribe() {
  ISoftCurrencyScreen::Subscribe();
  SubscribeCommon(GlobalEvents::GemsCountChanged, GlobalEvents::RequestGemsUpdateToActual,
                  GlobalEvents::RequestInGameGemPickUpAnimation);
}

int GemsScreen::GetCoinsCount() const { return BalanceOf<Game::GemsManager>(); }

std::type_index GemsScreen::GetInGameCoinImageType() const { return typeid(Game::InGameGemImage); }

void BricksScreen::Subscribe() {
  ISoftCurrencyScreen::Subscribe();
  // Returns before any handler is bound; otherwise closing the settings or entering the lobby
  // would call Show on this counter.
  if (ABVersion::branch != ABBranch::metaBranch) {
    InstantHide();
    return;
  }
  SubscribeMetaClose();
  SubscribeCommon(GlobalEvents::BricksCountChanged, GlobalEvents::RequestBricksUpdateToActual,
                  GlobalEvents::RequestInGameBrickPickUpAnimation);
}

int BricksScreen::GetCoinsCount() const { return BalanceOf<Game::BricksManager>(); }

std::type_index BricksScreen::GetInGameCoinImageType() const { return typeid(Game::InGameBrickImage); }

}  // namespace Zarvik::Global::UI
