/*
 * Runs the lobby's start screen as a machine of three states: outside the lobby, in the lobby, and
 * while the map character moves to its next tile. A state subscribes to events when entered and
 * drops them when left, so an event is handled according to the current state. Showing the screen
 * re-reads the level and refreshes its picture, buttons and first-level objects. Play clicks go to
 * the lobby state, which hides the screen, reports the start to analytics and enters the level
 * when that answers, or brings the lobby back if the level cannot start.
 */
#include "game/flow/lobby/start_lobby.h"

#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/buttons/base_button.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/levels/i_level.h"
#include "game/skins/power_up_skin_events.h"
#include "meta/orlesk_sdk.h"

namespace Zarvik::Lobby::UI {

using Global::GlobalEvents;
using Kestrin::Bind;

namespace {
Game::LevelsManager* Levels() { return Game::LevelsManager::GetInstance(); }
// Without a manager the player counts as being on level 1, so the first-level layout is shown.
int CurrentLevel() { return Levels() ? Levels()->GetLevel() : 1; }
void SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

// ---- Records ---------------------------------------------------------------------------------------

void StartLobby::PlayButtonData::DescribeFields(eng::Fields<PlayButtonData>& f) {
  f("playButtonWithRewardedAds", &PlayButtonData::playButtonWithRewardedAds)(
      "playButtonDefaultHolder", &PlayButtonData::playButtonDefaultHolder)("playButtonWithRewardedHolder",
                                                                           &PlayButtonData::playButtonWithRewardedHolder);
}

void StartLobby::PlayButtonData::ShowActualButton() {
  const Game::ILevel* level = Levels() ? Levels()->GetCurrentLevelTemplate() : nullptr;
  // With no level template the plain play button is the fallback. The two holders get opposite
  // values, so setting one without the other could show both buttons or neither.
  const bool watchAds = level && level->isWatchAdsToPlay;
  SetActive(playButtonDefaultHolder, !watchAds);
  SetActive(playButtonWithRewardedHolder, watchAds);
}

void StartLobby::PlayButtonData::ShakeButtonWithRewardedAds() {
  if (playButtonWithRewardedAds) playButtonWithRewardedAds->Shake();
}

void StartLobby::FirstLevelObjects::DescribeFields(eng::Fields<FirstLevelObjects>& f) {
  f("hideOnFirstLevel", &FirstLevelObjects::hideOnFirstLevel)("showOnFirstLevel", &FirstLevelObjects::showOnFirstLevel);
}

void StartLobby::FirstLevelObjects::ShowActualObjects() {
  const bool first = CurrentLevel() == 1;
  // Both lists are set on each showing, in both directions, so that the layout of level 1 is
  // undone once the player has moved on.
  for (const auto& o : hideOnFirstLevel) SetActive(o, !first);
  for (const auto& o : showOnFirstLevel) SetActive(o, first);
}

void StartLobby::FirstLevelObjects::HideAll() {
  for (const auto& o : hideOnFirstLevel) SetActive(o, false);
  for (const auto& o : showOnFirstLevel) SetActive(o, false);
}

// ---- The screen ------------------------------------------------------------------------------------

StartLobby::StartLobby() = default;
// The states' subscriptions leave with them; no exit runs, so tearing the scene down raises nothing.
StartLobby::~StartLobby() = default;

void StartLobby::DescribeFields(eng::Fields<StartLobby>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("levelInfoImg", &StartLobby::levelInfoImg)(
      "controlButtons", &StartLobby::controlButtons)("newButtons", &StartLobby::newButtons)(
      "playButtons", &StartLobby::playButtons)("playButtonData", &StartLobby::playButtonData)(
      "firstLevelObjects", &StartLobby::firstLevelObjects);
}

void StartLobby::DescribeOperations(eng::Operations<StartLobby>& o) {
  o("Click_Play", &StartLobby::Click_Play)("Click_PlayWithRewarded", &StartLobby::Click_PlayWithRewarded)(
      "Click_SkipLevel", &StartLobby::Click_SkipLevel)("Click_ShowPopUpSettings", &StartLobby::Click_ShowPopUpSettings)(
      "Click_OpenStore", &StartLobby::Click_OpenStore)("Click_OpenQuests", &StartLobby::Click_OpenQuests)(
      "Click_OpenPowerUpsStore", &StartLobby::Click_OpenPowerUpsStore)("Click_OpenMeta", &StartLobby::Click_OpenMeta);
}

void StartLobby::OnCreated() {
  CanvasElement::OnCreated();
  BuildStates();
}

void StartLobby::Subscribe() {
  CanvasElement::Subscribe();
  // A screen saved active is switched off by its canvas root before its creation hook runs; the machine must
  // listen from the canvas set-up on all the same.
  BuildStates();
}

void StartLobby::BuildStates() {
  // OnCreated and Subscribe both call this, in either order, and the first call does the work.
  // Building again would destroy the state the machine currently points to.
  if (stateNotInLobby) return;
  stateNotInLobby = std::make_unique<StartLobbyStateNotInLobby>(this);
  stateLobby = std::make_unique<StartLobbyStateLobby>(this);
  statePlayerMoveToNextTile = std::make_unique<StartLobbyStatePlayerMoveToNextTile>(this);
  // Comes after all three states exist, because entering this one subscribes handlers that switch
  // to the other two.
  ChangeState(stateNotInLobby.get());
}

void StartLobby::OnFrame() {
  if (const StartLobbyState* s = GetCurrentState()) debugInfo = s->GetStateName();
}

void StartLobby::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // The fade starts from 0 each time, whatever value an interrupted hide left behind.
  SetFadeAll(0, true);
  FadeAll(1, showTime, eng::Ease::InSine);
  UpdateCurrentLevelInfo();
  firstLevelObjects.ShowActualObjects();
  ShowActualButtons();
  playButtonData.ShowActualButton();
  // Runs after the calls that switch objects on and off, because it skips buttons whose own object
  // is inactive.
  AnimatePlayButton();
  LobbyEvents::StartLobbyScreenShown.Call();
}

void StartLobby::OnFinishShowing() {
  CanvasElement::OnFinishShowing();
  KillSequences(false);
  // Pins the final value, so full visibility does not depend on where the fade tween stood when
  // the sequences were ended.
  SetFadeAllWithCustomFade(1);
}

void StartLobby::OnStartHiding() {
  CanvasElement::OnStartHiding();
  FadeAll(0, hideTime, eng::Ease::InSine);
  LobbyEvents::StartLobbyScreenHidden.Call();
}

void StartLobby::UpdateCurrentLevelInfo() {
  if (!levelInfoImg || !Levels()) return;
  const Game::LevelInfo info = Levels()->GetCurrentLevelInfo();
  // Without mode info the picture keeps its earlier sprite.
  if (!info.GameModeInfo) return;
  levelInfoImg->sprite = info.GameModeInfo->GameModeInfoSprite();
  levelInfoImg->SetNativeSize();
}

void StartLobby::ShowActualButtons() {
  const int level = CurrentLevel();
  const Global::ABBranch branch = Global::ABVersion::Branch();
  // On level 1 both groups are hidden. From level 2 on, the control branch gets controlButtons and
  // metaBranch gets newButtons.
  SetActive(controlButtons, level != 1 && branch == Global::ABBranch::control);
  SetActive(newButtons, level != 1 && branch == Global::ABBranch::metaBranch);
}

void StartLobby::AnimatePlayButton() {
  for (const auto& button : playButtons)
    if (button && button->GetGameObject()->IsActiveSelf()) button->Pulse(1.1f, 0.4f);
}

void StartLobby::Click_Play() { stateLobby->Click_Play(); }

void StartLobby::Click_PlayWithRewarded() {
  auto* ads = Kestrin::Monetization::OmbrelMonetizationManager::GetInstance();
  // A missing ads manager is treated like an ad that is not ready: the button shakes and the lobby
  // stays as it is.
  if (ads && ads->IsRewardedReady()) {
    stateLobby->Click_PlayWithRewarded();
  } else {
    playButtonData.ShakeButtonWithRewardedAds();
  }
}

void StartLobby::Click_SkipLevel() { stateLobby->Click_SkipLevel(); }

namespace {
void ClickFeedback() {
  GlobalEvents::RequestClickSound.Call();
  GlobalEvents::RequestContiniousRigidVibration.Call();
}
}  // namespace

void StartLobby::Click_ShowPopUpSettings() {
  // This asks for the pop-up and does not hide the lobby. The lobby state does that when
  // SettingsPopUpShown arrives, so an unanswered request leaves the screen visible. The skin
  // store, quest and power-up clicks below work in the same way.
  GlobalEvents::RequestSettingsPopUp.Call();
  ClickFeedback();
}

void StartLobby::Click_OpenStore() {
  GlobalEvents::RequestGlobalSkinStoreShow.Call();
  ClickFeedback();
}

void StartLobby::Click_OpenQuests() {
  GlobalEvents::RequestGlobalQuestsShow.Call();
  ClickFeedback();
}

void StartLobby::Click_OpenPowerUpsStore() {
  PowerUpSkin::PowerUpSkinEvents::RequestSkinStoreShow.Call();
  ClickFeedback();
}

void StartLobby::Click_OpenMeta() { Orlesk::Meta::OrleskSDK::Api.OpenMeta(); }

// ---- NotInLobby ------------------------------------------------------------------------------------

void StartLobby::StartLobbyStateNotInLobby::OnEnter() {
  listening.Add(LobbyEvents::EnterLobbyStartState, Bind<&StartLobbyStateNotInLobby::OnEnterLobbyStartState>(this))
      .Add(LobbyWorldMapEvents::CharacterStartMove, Bind<&StartLobbyStateNotInLobby::OnCharacterStartMove>(this));
}

// Reached from inside the handlers above through ChangeState, so the subscriptions are dropped
// while one of their events is still being raised.
void StartLobby::StartLobbyStateNotInLobby::OnExit() { listening.Clear(); }

void StartLobby::StartLobbyStateNotInLobby::OnEnterLobbyStartState() { host->ChangeState(host->stateLobby.get()); }

void StartLobby::StartLobbyStateNotInLobby::OnCharacterStartMove() {
  // Nothing is hidden first, unlike in the lobby state's handler: of the three states, the lobby
  // one is the one that shows the screen.
  host->ChangeState(host->statePlayerMoveToNextTile.get());
}

// ---- Lobby -----------------------------------------------------------------------------------------

void StartLobby::StartLobbyStateLobby::OnEnter() {
  // Entering is what brings the screen back, after a tile move as well as after a failed level
  // start; callers of ChangeState need no Show of their own.
  host->Show();
  // Held weakly and fetched again on each entry, as the map can be absent or go away; OnCameraMove
  // tests it before use.
  worldMapManager = eng::Ref<WorldMapManager>(WorldMapManager::GetInstance());
  SubscribeOnEvents();
}

// Leaving does not hide the screen. Each handler here that leaves the lobby therefore calls
// InstantHide before it changes state, and a new way out has to do the same.
void StartLobby::StartLobbyStateLobby::OnExit() { UnsubscribeFromEvents(); }

void StartLobby::StartLobbyStateLobby::Hide() { host->Hide(); }
void StartLobby::StartLobbyStateLobby::Show() { host->Show(); }
void StartLobby::StartLobbyStateLobby::InstantHide() { host->InstantHide(); }
void StartLobby::StartLobbyStateLobby::InstantShow() { host->InstantShow(); }

void StartLobby::StartLobbyStateLobby::SubscribeOnEvents() {
  using S = StartLobbyStateLobby;
  // Each overlay has a pair of events: shown hides the lobby, hidden shows it again, with quests
  // switching instantly instead of fading. As the pairs are bound in this state alone, an overlay
  // that closes after the lobby was left does not bring the screen back.
  listening.Add(LobbyWorldMapEvents::CharacterStartMove, Bind<&S::OnCharacterStartMove>(this))
      .Add(LobbyWorldMapEvents::CameraMove, Bind<&S::OnCameraMove>(this))
      .Add(LobbyEvents::ExitLobbyStartState, Bind<&S::OnExitLobbyStartState>(this))
      .Add(GlobalEvents::SettingsPopUpShown, Bind<&S::Hide>(this))
      .Add(GlobalEvents::SettingsPopUpHidden, Bind<&S::Show>(this))
      .Add(GlobalEvents::GlobalSkinStoreShown, Bind<&S::Hide>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Bind<&S::Show>(this))
      .Add(PowerUpSkin::PowerUpSkinEvents::SkinStoreShown, Bind<&S::Hide>(this))
      .Add(PowerUpSkin::PowerUpSkinEvents::SkinStoreHidden, Bind<&S::Show>(this))
      .Add(GlobalEvents::GlobalQuestsShown, Bind<&S::InstantHide>(this))
      .Add(GlobalEvents::GlobalQuestsHidden, Bind<&S::InstantShow>(this));
}

void StartLobby::StartLobbyStateLobby::UnsubscribeFromEvents() { listening.Clear(); }

void StartLobby::StartLobbyStateLobby::OnCharacterStartMove() {
  host->InstantHide();
  host->ChangeState(host->statePlayerMoveToNextTile.get());
}

void StartLobby::StartLobbyStateLobby::OnCameraMove(eng::Vector3 position) {
  const WorldMapCharacter* character = WorldMapCharacter::GetInstance();
  if (!worldMapManager || !character) return;
  const double d = eng::Vector3::Distance(position, character->GetTransform()->GetPosition());
  // Between "far" and 0.8 neither branch runs and the screen keeps its present state, so a camera
  // hovering near one limit does not make it flicker. A distance of 0.9 that is not far changes
  // nothing; 0.8 itself already shows the screen and frees the scroll.
  if (IsCameraFar(*worldMapManager, d)) {
    host->InstantHide();
  } else if (d <= 0.8) {
    host->Show();
    LobbyWorldMapEvents::UnlockScroll.Call();
  }
}

void StartLobby::StartLobbyStateLobby::OnExitLobbyStartState() {
  host->InstantHide();
  host->ChangeState(host->stateNotInLobby.get());
}

void StartLobby::StartLobbyStateLobby::StartLevel() {
  // The lobby is hidden and left before analytics is asked, since the answer may come later and
  // overlay or camera events must not show the screen meanwhile. The order also matters if the
  // answer comes at once: OnLevelStarted may return to the lobby and ask for the scroll, and a
  // state change or RequestHideScroll after that would undo it.
  host->InstantHide();
  host->ChangeState(host->stateNotInLobby.get());
  LobbyWorldMapEvents::RequestHideScroll.Call();
  if (auto* analytics = Kestrin::Analytics::OmbrelAnalyticsManager::GetInstance()) {
    // Bound to the screen's life: the states go with it, and the SDK may answer after a scene change.
    analytics->SendLevelStartedEvent(Kestrin::SdkCallback<>(host, [this] { OnLevelStarted(); }));
  } else {
    eng::Log::Error("No analytics manager to tell the level started; the level starts without the notice.");
    // Called directly here, because no callback will come to continue the start.
    OnLevelStarted();
  }
}

void StartLobby::StartLobbyStateLobby::OnLevelStarted() {
  auto* manager = Global::GlobalGameManager::GetInstance();
  // PlayLevel's result decides: true ends the start here, while false or a missing game manager
  // falls through to restoring the lobby.
  if (manager && manager->GetLobbyStart()->PlayLevel()) return;
  // The level cannot be entered (no game state plays its mode): the lobby must stay usable, not hidden.
  eng::Log::Error("The level could not start; the lobby stays.");
  // Reverses StartLevel: entering this state again shows the screen and restores its
  // subscriptions, then the scroll is asked back.
  host->ChangeState(this);
  LobbyWorldMapEvents::RequestShowScroll.Call();
}

void StartLobby::StartLobbyStateLobby::Click_Play() {
  GlobalEvents::RequestClickSound.Call();
  GlobalEvents::RequestContiniousRigidVibration.Call();
  StartLevel();
}

void StartLobby::StartLobbyStateLobby::Click_PlayWithRewarded() {
  // The level starts from the reward callback, not from the click, so the lobby remains the
  // current state while the ad runs. The callback is tied to the screen because it captures this
  // state, which the screen owns. Without a manager the click does nothing.
  if (auto* ads = Kestrin::Monetization::OmbrelMonetizationManager::GetInstance())
    ads->ShowRewarded(Kestrin::Monetization::OmbrelMonetizationManager::PlayLevelWatchAdsToPlayPlacementName,
                      Kestrin::Monetization::RewardCallback(
                          host, [this](const eng::AdPlacement& placement) { OnPlayRewarded(placement); }));
}

void StartLobby::StartLobbyStateLobby::OnPlayRewarded(const eng::AdPlacement&) { StartLevel(); }

void StartLobby::StartLobbyStateLobby::Click_SkipLevel() {
  GlobalEvents::RequestClickSound.Call();
  GlobalEvents::RequestContiniousRigidVibration.Call();
  // Starts no level and changes no state: the manager adds one to the stored level and raises
  // WatchAdsToPlayLevelSkipped.
  if (auto* levels = Levels()) levels->SkipWatchAdsToPlayLevel();
}

// ---- PlayerMoveToNextTile --------------------------------------------------------------------------

void StartLobby::StartLobbyStatePlayerMoveToNextTile::OnEnter() {
  // Paired with UnlockScroll in OnExit, so whichever state follows, leaving this one gives the
  // scroll back.
  LobbyWorldMapEvents::LockScroll.Call();
  listening.Add(LobbyWorldMapEvents::CharacterStopMove,
                Bind<&StartLobbyStatePlayerMoveToNextTile::OnCharacterStopMovement>(this));
}

void StartLobby::StartLobbyStatePlayerMoveToNextTile::OnExit() {
  LobbyWorldMapEvents::UnlockScroll.Call();
  listening.Clear();
}

void StartLobby::StartLobbyStatePlayerMoveToNextTile::OnCharacterStopMovement() {
  // Entering the lobby state shows the screen again, which was hidden when the move began from the
  // lobby.
  host->ChangeState(host->stateLobby.get());
}

}  // namespace Zarvik::Lobby::UI
