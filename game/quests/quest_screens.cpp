/*
 * Shows the quest manager's state and sends claims back to it. The list screen rebuilds its rows
 * when it opens or a refresh event arrives. A claim pays and marks the quest in one write group,
 * throws icons towards the currency's target and tells the listeners when the last one lands. The
 * lobby button lights knobs by the number of completed quests and shows the countdown while the
 * lobby is up, and a badge pulses while a reward waits. Callbacks hold refs and look them up
 * before use, since a row or screen may be gone by the time they run.
 */
#include "game/quests/quest_screens.h"

#include <memory>

#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/texts/base_mesh_text.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/ab_test_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/quests/quest_manager.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik {

using Game::GameEvents;
using Global::GlobalEvents;

namespace {

// A reference that yields no object is skipped, so a row lacking one of its parts still works.
void SetActive(const eng::Ref<eng::GameObject>& object, bool on) {
  if (auto* o = object.Get()) o->SetActive(on);
}

}  // namespace

// ---- the row ----

void QuestListElement::DescribeFields(eng::Fields<QuestListElement>& f) {
  f("descriptions", &QuestListElement::descriptions)("reward", &QuestListElement::reward)(
      "progress", &QuestListElement::progress)("claim", &QuestListElement::claim)("progressBar", &QuestListElement::progressBar)(
      "progressFill", &QuestListElement::progressFill)("rewardSprite", &QuestListElement::rewardSprite)(
      "active", &QuestListElement::active)("completed", &QuestListElement::completed);
}

// Meant for one call per row: it appends a click handler, so a second call would run the claim
// callback twice for each click.
void QuestListElement::Initialize(QuestManager* questManager, const Quest* shownQuest, const eng::Sprite* rewardIcon,
                                  std::function<void(eng::Vector3)> onClaim) {
  manager = eng::Ref<QuestManager>(questManager);
  quest = shownQuest;
  if (auto* icon = rewardSprite.Get()) icon->sprite = rewardIcon;
  if (auto* button = claim.Get()) {
    eng::Ref<QuestListElement> self(this);
    button->onClick.push_back([self, onClaim = std::move(onClaim)] {
      auto* row = self.Get();
      if (!row) return;
      auto* b = row->claim.Get();
      // Disabled before the callback, so a second click cannot start another claim while the first
      // is under way.
      if (b) b->SetIsInteractable(false);
      // The icons start from the reward picture, or from the row itself when there is none.
      const eng::Image* icon = row->rewardSprite.Get();
      const eng::Vector3 from = icon ? icon->GetGameObject()->GetTransform()->GetPosition()
                                     : row->GetGameObject()->GetTransform()->GetPosition();
      if (onClaim) onClaim(from);
    });
  }
  FillData();
}

void QuestListElement::FillData() {
  auto* m = manager.Get();
  if (!quest || !m) return;
  const int value = m->GetCurrentProgress(quest);
  const std::string text = quest->FormattedDescription();
  for (const auto& d : descriptions)
    if (auto* t = d.Get()) t->SetText(text);
  // Both numbers are converted first, since an integer division would give 0 for anything short of
  // the target; 3 of 10 fills 0.3.
  if (auto* fill = progressFill.Get())
    fill->SetFillAmount(static_cast<float>(value) / static_cast<float>(quest->targetValue));
  if (auto* t = reward.Get()) t->SetText(std::to_string(quest->rewardCount));
  if (auto* t = progress.Get()) t->SetText(std::to_string(value) + "/" + std::to_string(quest->targetValue));
}

// Differs from ShowAsReadyForClaim only in the last two parts: here the bar is on and the claim
// button off, there the reverse.
void QuestListElement::ShowAsActive() {
  SetActive(active, true);
  SetActive(completed, false);
  SetActive(progressBar, true);
  if (auto* b = claim.Get()) b->GetGameObject()->SetActive(false);
}

void QuestListElement::ShowAsReadyForClaim() {
  SetActive(active, true);
  SetActive(completed, false);
  SetActive(progressBar, false);
  if (auto* b = claim.Get()) b->GetGameObject()->SetActive(true);
}

// Leaves the bar and the claim button as they were; Refresh builds new rows instead of switching
// old ones back.
void QuestListElement::ShowAsCompleted() {
  SetActive(active, false);
  SetActive(completed, true);
}

// ---- the list ----

void QuestListScreen::DescribeFields(eng::Fields<QuestListScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("questUIElement", &QuestListScreen::questUIElement)(
      "questUIContainer", &QuestListScreen::questUIContainer)("timer", &QuestListScreen::timer)(
      "crystalsIcon", &QuestListScreen::crystalsIcon)("coinsIcon", &QuestListScreen::coinsIcon)(
      "flyOutAnimationSprite", &QuestListScreen::flyOutAnimationSprite)(
      "coinsAnimationTarget", &QuestListScreen::coinsAnimationTarget)(
      "gemsAnimationTarget", &QuestListScreen::gemsAnimationTarget)("closeButton", &QuestListScreen::closeButton);
}

void QuestListScreen::OnCreated() {
  CanvasElement::OnCreated();
  if (auto* button = closeButton.Get()) {
    eng::Ref<QuestListScreen> self(this);
    button->onClick.push_back([self] {
      if (auto* screen = self.Get()) screen->Click_Close();
    });
  }
}

// Without a manager the screen gets no countdown and Refresh leaves the list empty. Listening to
// OnTimeTick is also what makes the manager format the text, which it skips when nobody listens.
void QuestListScreen::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(GlobalEvents::RequestGlobalQuestsShow, Kestrin::Bind<&QuestListScreen::ShowSelf>(this))
      .Add(GameEvents::OnRefreshQuestUI, Kestrin::Bind<&QuestListScreen::Refresh>(this));
  questManager = eng::Ref<QuestManager>(QuestManager::GetInstance());
  if (auto* m = questManager.Get()) listening.Add(m->OnTimeTick, Kestrin::Bind<&QuestListScreen::OnTimeTick>(this));
}

// Takes the steps of Subscribe in reverse; the one Clear also ends the manager's tick, as it was
// added to the same holder.
void QuestListScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void QuestListScreen::OnTimeTick(std::string text) {
  if (auto* t = timer.Get()) t->SetText(std::move(text));
}

void QuestListScreen::Clear() {
  for (const auto& row : activeQuestsElements) {
    if (auto* r = row.Get()) {
      // Off at once, gone at the end of the frame: a row may be rebuilt from inside its own click.
      r->GetGameObject()->SetActive(false);
      eng::Engine::Current()->Destroy(r->GetGameObject());
    }
  }
  // Has to be emptied, because Refresh takes the size of this list as the position of the next
  // row.
  activeQuestsElements.clear();
}

// Builds the rows anew instead of updating them, which serves a changed set and a changed state
// alike. The old rows go first, even when the manager or the template is missing.
void QuestListScreen::Refresh() {
  Clear();
  auto* manager = questManager.Get();
  auto* templateRow = questUIElement.Get();
  if (!manager || !templateRow) return;
  for (const Quest* quest : manager->GetActiveQuests()) {
    const int index = manager->GetIndex(quest);
    const bool done = manager->IsCompleted(index);
    eng::GameObject* object = eng::Instantiate(templateRow->GetGameObject(), questUIContainer.Get());
    auto* row = object->GetComponent<QuestListElement>();
    const eng::Sprite* icon = quest->rewardType == CurrencyType::Money ? coinsIcon : crystalsIcon;
    // The row only reports where the icons should start; the screen adds the index, so the row
    // needs no knowledge of how a claim is paid.
    eng::Ref<QuestListScreen> self(this);
    row->Initialize(manager, quest, icon, [self, index](eng::Vector3 from) {
      if (auto* screen = self.Get()) screen->OnClaim(from, index);
    });
    // One under the other in active order, a template's height and a small gap apart.
    if (auto* rect = eng::GetRectTransform(object)) {
      // This row joins the list only at the end of the loop body, so the size counts the rows
      // above it. With a template 100 high the step is 120, and the third row lands at y = -240.
      const eng::RectTransform* source = eng::GetRectTransform(templateRow->GetGameObject());
      const float step = (source ? source->GetSizeDelta().y : 0.0f) + 20.0f;
      rect->SetAnchoredPosition({source ? source->GetAnchoredPosition().x : 0.0f,
                                 -step * static_cast<float>(activeQuestsElements.size())});
    }
    object->SetActive(true);
    // Only completed quests change their look here; the others keep what the template gives them.
    if (done) {
      if (manager->IsClaimed(index)) {
        row->ShowAsCompleted();
      } else {
        row->ShowAsReadyForClaim();
      }
    }
    activeQuestsElements.emplace_back(row);
  }
}

void QuestListScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Rebuilt on opening, because progress short of the target is saved without a refresh event and
  // older rows would show old numbers.
  Refresh();
  GameEvents::OnEnterQuestList.Call();
  GlobalEvents::GlobalQuestsShown.Call();
}

void QuestListScreen::OnStartHiding() {
  CanvasElement::OnStartHiding();
  GlobalEvents::GlobalQuestsHidden.Call();
}

void QuestListScreen::Click_Close() {
  GlobalEvents::RequestClickSound.Call();
  GlobalEvents::RequestRigidVibration.Call();
  Hide();
}

// Adds the amount silently, then asks for the counter update as a separate step. Nothing here
// stops a second payment, so the caller has to check first that the quest can be claimed.
void QuestListScreen::GiveReward(const Quest& quest) {
  if (quest.rewardType == CurrencyType::Crystals) {
    if (auto* gems = Game::GemsManager::GetInstance()) gems->IncreaseCoinsWithoutNotify(quest.rewardCount);
    GlobalEvents::RequestGemsUpdateToActual.Call(1.0f);
  } else if (quest.rewardType == CurrencyType::Money) {
    if (auto* coins = Game::CoinsManager::GetInstance()) coins->IncreaseCoinsWithoutNotify(quest.rewardCount);
    GlobalEvents::RequestCoinsUpdateToActual.Call(1.0f);
  }
}

void QuestListScreen::OnClaim(eng::Vector3 from, int index) {
  auto* manager = questManager.Get();
  if (!manager) return;
  // The last check before the payment: the row may be older than the state, and ClaimRoutine pays
  // without asking again.
  if (!manager->CanClaim(index)) {
    eng::Log::Warning("Quest " + std::to_string(index) + " cannot be claimed now (not active, not done, or claimed)",
                      GetGameObject());
    return;
  }
  claimRoutine = StartRoutine(ClaimRoutine(this, from, index));
}

// Takes its arguments by value, as they have to outlast the waits between icons.
eng::Routine QuestListScreen::ClaimRoutine(QuestListScreen* self, eng::Vector3 from, int index) {
  QuestManager* manager = self->questManager.Get();
  const Quest& quest = manager->GetQuest(index);
  const bool money = quest.rewardType == CurrencyType::Money;
  const eng::Sprite* icon = money ? self->coinsIcon : self->crystalsIcon;
  eng::RectTransform* to = money ? self->coinsAnimationTarget.Get() : self->gemsAnimationTarget.Get();
  {
    // Paid and marked together: a quit before the icons land can neither lose the reward nor pay it twice.
    eng::StoreWriteGroup group(eng::Engine::Current()->Store());
    GiveReward(quest);
    manager->StoreClaim(index);
  }
  // Stays off until the callback of the last icon turns it on again. The reward is already paid by
  // now, so the flight is only for show.
  if (auto* close = self->closeButton.Get()) close->SetEnabled(false);
  eng::Ref<QuestListScreen> screen(self);
  for (int i = 0; i < kThrownIcons; ++i) {
    std::function<void()> done;
    // Only the last icon carries the callback. It leaves last and all fly equally long, so the
    // claim is announced when the others have arrived.
    if (i == kThrownIcons - 1) {
      done = [screen, index] {
        auto* s = screen.Get();
        if (!s) return;
        // Leads back to Refresh through the list event, which rebuilds the rows and shows this
        // quest as claimed.
        if (auto* m = s->questManager.Get()) m->NotifyClaimed(index);
        if (auto* close = s->closeButton.Get()) close->SetEnabled(true);
      };
    }
    self->ThrowCurrency(from, to, icon, 0.7f, std::move(done));
    // The flights overlap, as each takes 0.7 s and they start 0.1 s apart: ten icons would need
    // about 0.9 + 0.7 = 1.6 s.
    co_await eng::WaitSeconds{0.1f};
  }
}

void QuestListScreen::ThrowCurrency(eng::Vector3 from, eng::RectTransform* to, const eng::Sprite* sprite, float duration,
                                    std::function<void()> onComplete) {
  auto* templateIcon = flyOutAnimationSprite.Get();
  const eng::Vector3 p0 = from;
  const eng::Vector3 p2 = to ? to->GetPosition() : from;
  eng::Vector3 p1 = (p0 + p2) * 0.5f;
  // Moves the middle of the path sideways so the icons fan out. From (0, 0) to (200, 400) the
  // middle is (100, 200), and its x ends up between 0 and 200.
  p1.x += eng::Engine::Current()->GetRandom().Range(-100.0f, 100.0f);
  // Nothing flies without a template, but the callback still has to run, or the claim would go
  // unannounced and the close button stay disabled.
  if (!templateIcon) {
    if (onComplete) onComplete();
    return;
  }
  eng::GameObject* object = eng::Instantiate(templateIcon->GetGameObject(), GetGameObject()->GetTransform());
  if (auto* image = object->GetComponent<eng::Image>()) image->sprite = sprite;
  object->SetActive(true);
  eng::Transform* transform = object->GetTransform();
  transform->SetPosition(p0);
  eng::Ref<eng::Transform> t(transform);
  // Allocated empty first, because the update callback reads the elapsed time of the very tween it
  // belongs to and needs a handle to capture before that tween exists.
  auto tween = std::make_shared<eng::Tween>();
  *tween = eng::Engine::Current()
               ->Tweens()
               .ToPath([t, p0] { return t ? t->GetPosition() : p0; },
                       [t](eng::Vector3 p) {
                         if (auto* tr = t.Get()) tr->SetPosition(p);
                       },
                       {p1, p2}, duration, eng::PathType::CatmullRom, 10)
               .SetEase(eng::Ease::OutExpo)
               .OnUpdate([t, tween, duration] {
                 auto* tr = t.Get();
                 if (!tr || duration <= 0) return;
                 // Shrinks evenly with time, whatever the easing does to the position: after 0.35
                 // s of 0.7 s the icon is at half size.
                 const float s = 1.0f - tween->Elapsed() / duration;
                 tr->SetLocalScale({s, s, s});
               })
               .OnComplete([t, tween, done = std::move(onComplete)] {
                 // Runs outside the check on the icon, so the claim is announced even if the icon
                 // is already gone.
                 if (done) done();
                 if (auto* tr = t.Get()) eng::Engine::Current()->Destroy(tr->GetGameObject());
                 *tween = eng::Tween{};  // lets the shared handle go
               });
}

// ---- the lobby button and its knobs ----

void MissionButtonProgress::DescribeFields(eng::Fields<MissionButtonProgress>& f) { f("knob", &MissionButtonProgress::knob); }
void MissionButtonProgress::ActivateKnob() { SetActive(knob, true); }
void MissionButtonProgress::DeactivateKnob() { SetActive(knob, false); }

void MissionButton::DescribeFields(eng::Fields<MissionButton>& f) {
  f("missionsProgress", &MissionButton::missionsProgress)("timeText", &MissionButton::timeText);
}

// Makes the three methods reachable by these strings, so a caller that uses a name depends on its
// spelling here.
void MissionButton::DescribeOperations(eng::Operations<MissionButton>& o) {
  o("Click_OpenQuests", &MissionButton::Click_OpenQuests)("StartTrackProgression", &MissionButton::StartTrackProgression)(
      "StopTrackProgression", &MissionButton::StopTrackProgression);
}

void MissionButton::OnCreated() {
  // The knobs and the countdown follow the lobby screen: on while it shows, off while it hides.
  lobbyListening.Add(Lobby::LobbyEvents::StartLobbyScreenShown, Kestrin::Bind<&MissionButton::StartTrackProgression>(this))
      .Add(Lobby::LobbyEvents::StartLobbyScreenHidden, Kestrin::Bind<&MissionButton::StopTrackProgression>(this));
}

void MissionButton::OnDestroyed() {
  // The button may go while the lobby still shows; without this the manager would keep a handler
  // bound to a destroyed object.
  StopTrackProgression();
  lobbyListening.Clear();
}

void MissionButton::StartTrackProgression() {
  // Comes before the guard, so the knobs are brought up to date even when the button is already
  // tracking.
  UpdateMissionsProgress();
  auto* manager = QuestManager::GetInstance();
  // The flag keeps it to one subscription however often the lobby announces itself, and
  // StopTrackProgression relies on it to remove just that one.
  if (!manager || tracking) return;
  manager->OnTimeTick += Kestrin::Bind<&MissionButton::OnTimeTick>(this);
  tracking = true;
}

void MissionButton::StopTrackProgression() {
  if (!tracking) return;
  tracking = false;
  if (auto* manager = QuestManager::GetInstance()) manager->OnTimeTick -= Kestrin::Bind<&MissionButton::OnTimeTick>(this);
}

// Lights knobs by number, not by quest: with 2 completed and 3 knobs the first two are on,
// whichever quests they were. Without a manager the count is 0 and the knobs go off.
void MissionButton::UpdateMissionsProgress() {
  auto* manager = QuestManager::GetInstance();
  const int count = manager ? manager->GetCompletedQuestsCount() : 0;
  for (std::size_t i = 0; i < missionsProgress.size(); ++i) {
    auto* knob = missionsProgress[i].Get();
    // A missing knob is skipped but keeps its slot, so the ones after it do not move up.
    if (!knob) continue;
    if (static_cast<int>(i) < count) {
      knob->ActivateKnob();
    } else {
      knob->DeactivateKnob();
    }
  }
}

void MissionButton::OnTimeTick(std::string text) {
  if (auto* t = timeText.Get()) t->SetText(std::move(text));
}

// Only sends requests; the list screen listens for the first and shows itself, so the button holds
// no reference to it.
void MissionButton::Click_OpenQuests() {
  GlobalEvents::RequestGlobalQuestsShow.Call();
  GlobalEvents::RequestClickSound.Call();
  GlobalEvents::RequestContiniousRigidVibration.Call();
}

// ---- the in-game tracker, kept hidden ----

void SingleQuestTrackerScreen::DescribeFields(eng::Fields<SingleQuestTrackerScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("description", &SingleQuestTrackerScreen::description)(
      "progressText", &SingleQuestTrackerScreen::progressText)("progressFill", &SingleQuestTrackerScreen::progressFill)(
      "completedMark", &SingleQuestTrackerScreen::completedMark)("holder", &SingleQuestTrackerScreen::holder);
}

void SingleQuestTrackerScreen::Subscribe() {
  CanvasElement::Subscribe();
  if (auto* h = holder.Get()) holderInitialPosition = h->GetAnchoredPosition();
  listening.Add(GameEvents::ExitGameState, Kestrin::Bind<&SingleQuestTrackerScreen::HideAtOnce>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&SingleQuestTrackerScreen::HideAtOnce>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&SingleQuestTrackerScreen::HideAtOnce>(this))
      .Add(Kestrin::Events::CountdownStart, Kestrin::Bind<&SingleQuestTrackerScreen::OnCountdownStart>(this));
}

// Drops the subscriptions before the base class does its part, the reverse of the order in
// Subscribe.
void SingleQuestTrackerScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void SingleQuestTrackerScreen::OnCountdownStart() {
  if (!ABTestManager::IsShowSingleMissionInGame()) return;
}

}  // namespace Zarvik

// ---- the badge ----

void QuestRefreshedNotifications::DescribeFields(eng::Fields<QuestRefreshedNotifications>& f) {
  f("notification", &QuestRefreshedNotifications::notification);
}

void QuestRefreshedNotifications::OnCreated() {
  using Zarvik::Global::GlobalEvents;
  // The badge does not follow progress or claims directly but asks the manager again at these
  // moments. Closing the quest list is one of them, so a claim made there shows once the list is
  // closed.
  listening.Add(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&QuestRefreshedNotifications::ShowOrHide>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Kestrin::Bind<&QuestRefreshedNotifications::ShowOrHide>(this))
      .Add(Zarvik::PowerUpSkin::PowerUpSkinEvents::SkinStoreHidden, Kestrin::Bind<&QuestRefreshedNotifications::ShowOrHide>(this))
      .Add(GlobalEvents::GlobalQuestsHidden, Kestrin::Bind<&QuestRefreshedNotifications::ShowOrHide>(this));
}

// Sets the badge once at the start, without waiting for one of the events above.
void QuestRefreshedNotifications::OnFirstFrame() { ShowOrHide(); }

void QuestRefreshedNotifications::OnDestroyed() { listening.Clear(); }

void QuestRefreshedNotifications::ShowOrHide() {
  auto* manager = Zarvik::QuestManager::GetInstance();
  // A missing manager counts as nothing to claim. RequestFocus needs an active quest that is
  // completed and not yet claimed.
  if (!manager || !manager->RequestFocus()) {
    Deactivate();
    return;
  }
  Activate();
  Animate();
}

void QuestRefreshedNotifications::Animate() {
  auto* badge = notification.Get();
  if (!badge) return;
  // ShowOrHide can come again while the badge is pulsing. The old sequence is stopped first, and
  // the scale is reset because it may have been cut off part way, say at 1.1.
  badge->KillSequences(false);
  badge->SetScale(1.0f);
  // One pulse takes 0.4 s, 0.2 s up and 0.2 s down, and ends at the scale it began with, so the
  // repeat has no jump.
  badge->Sequence({badge->Scale(1.2f, 0.2f).SetEase(eng::Ease::InSine), badge->Scale(1.0f, 0.2f).SetEase(eng::Ease::InSine)})
      .SetLoops(-1);
}
