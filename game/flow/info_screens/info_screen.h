#pragma once
// The in-level info board: waits beside the player at every colour-call level's reset, follows the player
// through the race and flies off at the end. It is moved only by the five colour-call modes' hubs; the
// tip-toe, falling-floors and memorise modes leave it where it is.
#include <memory>

#include "engine/assets/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Transform;
}

namespace Zarvik::Game {

class Character;
class CharacterGroundPoint;

class InfoScreen : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(InfoScreen)

  class InfoScreenState {
   public:
    explicit InfoScreenState(InfoScreen& owner) : host(owner) {}
    virtual ~InfoScreenState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnFixedUpdate() {}
    InfoScreen& host;
  };
  class InfoScreenStateStart : public InfoScreenState {
   public:
    using InfoScreenState::InfoScreenState;
    void OnEnter() override;
  };
  class InfoScreenStateFollowPlayer : public InfoScreenState {
   public:
    using InfoScreenState::InfoScreenState;
    void OnEnter() override;
    void OnFixedUpdate() override;
    eng::Transform* targetPosition = nullptr;
    eng::Transform* targetRotation = nullptr;
    Character* character = nullptr;
    CharacterGroundPoint* characterGroundPoint = nullptr;
  };
  class InfoScreenStateFlyOut : public InfoScreenState {
   public:
    using InfoScreenState::InfoScreenState;
    void OnEnter() override;
  };

  /// Where the board waits, from the player, at reset.
  static constexpr eng::Vector3 kStartOffset{10, 0, 0};
  /// How far it flies, along its own x, over kFlyOutTime.
  static constexpr eng::Vector3 kFlyOutOffset{40, 0, 0};
  static constexpr float kFlyOutTime = 1;

  /// Rate of the turn towards the camera rig's rotation.
  float rotationToCameraViewLerp = 1;
  /// Per-axis rates of the follow, in the track's turn frame.
  eng::Vector3 followPlayerLerp{1, 1, 1};

  /// Nothing when `state` already runs; else the old state's exit, then the new one's entry.
  void ChangeState(InfoScreenState* state);
  void EnterStartState() { ChangeState(stateStart.get()); }
  void FollowPlayer() { ChangeState(stateFollowPlayer.get()); }
  void FlyOut() { ChangeState(stateFlyOut.get()); }
  InfoScreenState* GetCurrentState() const { return currentState; }
  InfoScreenState* GetStartState() const { return stateStart.get(); }
  InfoScreenState* GetFollowPlayerState() const { return stateFollowPlayer.get(); }
  InfoScreenState* GetFlyOutState() const { return stateFlyOut.get(); }

  /// The follow target's height: the player's, clamped between 0 and the ground below. Written as two
  /// comparisons, low bound first, since the ground may lie below 0.
  static float ClampFollowHeight(float playerHeight, float groundHeight);

  static void DescribeFields(eng::Fields<InfoScreen>& f);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  InfoScreenState* currentState = nullptr;
  std::unique_ptr<InfoScreenStateStart> stateStart;
  std::unique_ptr<InfoScreenStateFollowPlayer> stateFollowPlayer;
  std::unique_ptr<InfoScreenStateFlyOut> stateFlyOut;
  Kestrin::SubscriptionSet modeEvents;
};

}  // namespace Zarvik::Game
