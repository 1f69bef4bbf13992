#pragma once
// The lobby screen over the world map: Play (or the rewarded Play of a watch-ad level), the skip, the mode
// badge and the buttons to the settings, stores, quests and the meta game. Three states decide when it may
// show: outside the lobby, in it, and while the world-map character walks to the next tile.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/state_machine.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class GameObject;
class Image;
struct AdPlacement;
}  // namespace eng
namespace Kestrin::UI {
class BaseButton;
}
namespace Zarvik::Lobby {
class WorldMapManager;
}

namespace Zarvik::Lobby::UI {

class StartLobby : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(StartLobby)

  struct PlayButtonData {
    eng::Ref<Kestrin::UI::BaseButton> playButtonWithRewardedAds;
    eng::Ref<eng::GameObject> playButtonDefaultHolder;
    /// Holds the rewarded Play and the skip, which is free and so must only be offered on a watch-ad level.
    eng::Ref<eng::GameObject> playButtonWithRewardedHolder;
    /// The holder of the current level's kind is active, the other not.
    void ShowActualButton();
    void ShakeButtonWithRewardedAds();
    static void DescribeFields(eng::Fields<PlayButtonData>& f);
  };

  struct FirstLevelObjects {
    std::vector<eng::Ref<eng::GameObject>> hideOnFirstLevel;
    std::vector<eng::Ref<eng::GameObject>> showOnFirstLevel;
    void ShowActualObjects();
    void HideAll();
    static void DescribeFields(eng::Fields<FirstLevelObjects>& f);
  };

  class StartLobbyState : public Kestrin::StateMachineState<StartLobby> {
   public:
    using StateMachineState::StateMachineState;
    virtual const char* GetStateName() const = 0;
  };
  class StartLobbyStateNotInLobby;
  class StartLobbyStateLobby;
  class StartLobbyStatePlayerMoveToNextTile;

  StartLobby();
  ~StartLobby() override;

  eng::Ref<eng::Image> levelInfoImg;
  eng::Ref<eng::GameObject> controlButtons;
  eng::Ref<eng::GameObject> newButtons;
  std::vector<eng::Ref<Kestrin::UI::BaseButton>> playButtons;
  PlayButtonData playButtonData;
  FirstLevelObjects firstLevelObjects;
  /// The current state's class name, rewritten every frame.
  std::string debugInfo;

  void ChangeState(StartLobbyState* state) { currentState.ChangeState(state); }
  StartLobbyState* GetCurrentState() const { return currentState.Current(); }
  StartLobbyStateNotInLobby* GetStateNotInLobby() const { return stateNotInLobby.get(); }
  StartLobbyStateLobby* GetStateLobby() const { return stateLobby.get(); }
  StartLobbyStatePlayerMoveToNextTile* GetStatePlayerMoveToNextTile() const { return statePlayerMoveToNextTile.get(); }

  void Subscribe() override;
  void UpdateCurrentLevelInfo();
  void ShowActualButtons();
  void AnimatePlayButton();

  void Click_Play();
  void Click_PlayWithRewarded();
  void Click_SkipLevel();
  void Click_ShowPopUpSettings();
  void Click_OpenStore();
  void Click_OpenQuests();
  void Click_OpenPowerUpsStore();
  void Click_OpenMeta();

  static void DescribeFields(eng::Fields<StartLobby>& f);
  static void DescribeOperations(eng::Operations<StartLobby>& o);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnStartShowing() override;
  void OnFinishShowing() override;
  void OnStartHiding() override;

 private:
  /// The three states and the first, once.
  void BuildStates();
  Kestrin::StateMachine<StartLobby, StartLobbyState> currentState;
  std::unique_ptr<StartLobbyStateNotInLobby> stateNotInLobby;
  std::unique_ptr<StartLobbyStateLobby> stateLobby;
  std::unique_ptr<StartLobbyStatePlayerMoveToNextTile> statePlayerMoveToNextTile;
};

class StartLobby::StartLobbyStateNotInLobby : public StartLobbyState {
 public:
  using StartLobbyState::StartLobbyState;
  const char* GetStateName() const override { return "StartLobbyStateNotInLobby"; }
  void OnEnter() override;
  void OnExit() override;
  void OnEnterLobbyStartState();
  void OnCharacterStartMove();

 private:
  Kestrin::SubscriptionSet listening;
};

class StartLobby::StartLobbyStateLobby : public StartLobbyState {
 public:
  using StartLobbyState::StartLobbyState;
  const char* GetStateName() const override { return "StartLobbyStateLobby"; }
  /// Taken on every entry.
  eng::Ref<WorldMapManager> worldMapManager;

  void OnEnter() override;
  void OnExit() override;
  void SubscribeOnEvents();
  void UnsubscribeFromEvents();
  void OnCharacterStartMove();
  /// The camera rule: hide while the view is far from the character, show again once it is back.
  void OnCameraMove(eng::Vector3 position);
  void OnExitLobbyStartState();
  /// Hides the lobby and asks for the level; the game state is entered only in the level-started callback.
  void StartLevel();
  void Click_Play();
  void Click_PlayWithRewarded();
  void Click_SkipLevel();

 private:
  void OnLevelStarted();
  void OnPlayRewarded(const eng::AdPlacement& placement);
  void Hide();
  void Show();
  void InstantHide();
  void InstantShow();
  Kestrin::SubscriptionSet listening;
};

class StartLobby::StartLobbyStatePlayerMoveToNextTile : public StartLobbyState {
 public:
  using StartLobbyState::StartLobbyState;
  const char* GetStateName() const override { return "StartLobbyStatePlayerMoveToNextTile"; }
  void OnEnter() override;
  void OnExit() override;
  void OnCharacterStopMovement();

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby::UI
