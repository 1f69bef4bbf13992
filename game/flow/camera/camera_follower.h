#pragma once
// Carries the camera through the world, moving its own object in world space. In the lobby it keeps the
// camera on the world-map character, or glides to the map's scroll pivot while the map is scrolled far, and
// reports its moves to the map. In a level it follows the player per axis and turns toward the track; once
// the race is decided it glides to the finish (default family) or stops (arena family). Its rotation is the
// game's view direction.
#include <memory>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "game/flow/camera/main_camera_settings.h"
#include "game/flow/global_game_manager.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Global {

/// What the lobby state reads of the world map: the character, the scroll pivot, the active tile and the
/// map's follow tuning. The scene's world map is read when none is set (tests set their own).
class ICameraFollowerLobbyWorld {
 public:
  virtual ~ICameraFollowerLobbyWorld() = default;
  virtual eng::Vector3 GetCharacterPosition() const = 0;
  virtual eng::Vector3 GetPivotPosition() const = 0;
  virtual eng::Vector3 GetActiveLevelTilePosition() const = 0;
  virtual float GetScrollDistanceTrigger() const = 0;
  /// Per second: the glide toward the pivot.
  virtual float GetCameraFollowSpeed() const = 0;
  /// Metres per second: the most the camera moves toward the character in a second.
  virtual float GetCameraFollowPlayerSpeed() const = 0;
};

class CameraFollower : public Kestrin::BaseSingleton<CameraFollower> {
 public:
  ENG_COMPONENT(CameraFollower)

  class CameraFollowerState {
   public:
    explicit CameraFollowerState(CameraFollower& owner) : host(owner) {}
    virtual ~CameraFollowerState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual const char* Name() const = 0;

   protected:
    CameraFollower& host;
  };

  class CameraFollowerStateIdle : public CameraFollowerState {
   public:
    using CameraFollowerState::CameraFollowerState;
    const char* Name() const override { return "CameraFollowerStateIdle"; }
  };

  class CameraFollowerStateLobby : public CameraFollowerState {
   public:
    using CameraFollowerState::CameraFollowerState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "CameraFollowerStateLobby"; }
    /// The last distance the map reported; kept across lobby visits.
    float CurrentScrollDistance() const { return currentScrollDistance; }

   private:
    void OnScrollDistanceChange(float distance);
    void FocusOnActiveTileInstant();

    const ICameraFollowerLobbyWorld* world = nullptr;
    float currentScrollDistance = 0;
    eng::Vector3 cachedCameraPosition{};
    Kestrin::SubscriptionSet listening;
  };

  class CameraFollowerStateFollowGamePlayer : public CameraFollowerState {
   public:
    using CameraFollowerState::CameraFollowerState;
    void OnEnter() override;
    void OnExit() override;
    void OnFixedUpdate() override;

   protected:
    virtual void OnGameSucceed() = 0;
    virtual void OnGameLosed() = 0;

   private:
    void OnPostReset();

    eng::Ref<eng::Transform> target;
    GlobalGameManager::GlobalGameManagerStateGame* stateGame = nullptr;
    Kestrin::SubscriptionSet listening;
    Kestrin::SubscriptionSet outcome;
  };

  class CameraFollowerStateGameDefaultFollowPlayer : public CameraFollowerStateFollowGamePlayer {
   public:
    using CameraFollowerStateFollowGamePlayer::CameraFollowerStateFollowGamePlayer;
    const char* Name() const override { return "CameraFollowerStateGameDefaultFollowPlayer"; }

   protected:
    void OnGameSucceed() override;
    void OnGameLosed() override;
  };

  class CameraFollowerStateGameFallioFollowPlayer : public CameraFollowerStateFollowGamePlayer {
   public:
    using CameraFollowerStateFollowGamePlayer::CameraFollowerStateFollowGamePlayer;
    const char* Name() const override { return "CameraFollowerStateGameFallioFollowPlayer"; }

   protected:
    void OnGameSucceed() override;
    void OnGameLosed() override;
  };

  class CameraFollowerStateGameDefaultFollowFinish : public CameraFollowerState {
   public:
    using CameraFollowerState::CameraFollowerState;
    void OnFixedUpdate() override;
    const char* Name() const override { return "CameraFollowerStateGameDefaultFollowFinish"; }
  };

  class CameraFollowerStateGameFallioStop : public CameraFollowerState {
   public:
    using CameraFollowerState::CameraFollowerState;
    const char* Name() const override { return "CameraFollowerStateGameFallioStop"; }
  };

  /// The type name of the running state, refreshed every frame.
  std::string debugInfo;

  const CameraFollowerState* CurrentState() const { return currentState; }
  const CameraFollowerStateLobby* LobbyState() const { return stateLobby.get(); }

  /// The world map the lobby state reads in place of the scene's; null goes back to the scene's. Not owned.
  static void SetLobbyWorld(const ICameraFollowerLobbyWorld* world) { s_lobbyWorld = world; }

  /// One step of the lobby's pursuit: toward the pivot while the map is scrolled at least `trigger` away,
  /// else straight toward the character by at most `playerSpeed × dt`. Says whether the character was chosen
  /// (then scrolling is broken off).
  struct LobbyStep {
    eng::Vector3 position;
    bool followsCharacter;
  };
  static LobbyStep StepLobby(eng::Vector3 current, eng::Vector3 character, eng::Vector3 pivot, float scrollDistance,
                             const ICameraFollowerLobbyWorld& world, float dt);

  static void DescribeFields(eng::Fields<CameraFollower>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  void ChangeState(CameraFollowerState* state);
  void OnEnterLobbyState();
  void OnEnterDefaultGameState();
  void OnEnterGameArenaState();

  const MainCameraSettings::CameraGameSettings* settings = nullptr;
  CameraFollowerState* currentState = nullptr;
  std::unique_ptr<CameraFollowerStateIdle> stateIdle;
  std::unique_ptr<CameraFollowerStateLobby> stateLobby;
  std::unique_ptr<CameraFollowerStateGameDefaultFollowPlayer> stateGameDefaultFollowPlayer;
  std::unique_ptr<CameraFollowerStateGameDefaultFollowFinish> stateGameDefaultFollowFinish;
  std::unique_ptr<CameraFollowerStateGameFallioFollowPlayer> stateGameFallioFollowPlayer;
  std::unique_ptr<CameraFollowerStateGameFallioStop> stateGameFallioStop;
  Kestrin::SubscriptionSet listening;

  static const ICameraFollowerLobbyWorld* s_lobbyWorld;
};

}  // namespace Zarvik::Global
