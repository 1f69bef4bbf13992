#pragma once
// The fly-over before the first fuel race: the view turns to the finish for a while, flies back, and only
// then does the race start. The fuel-race state waits for it (see IsTutorialShown and WillRunOnEnter).
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/i_tutorial_manager.h"

namespace eng {
class GameObject;
}

namespace Quennet::Game {

class TrellonShowFinishTutorialManager : public Kestrin::BaseSingleton<TrellonShowFinishTutorialManager>,
                                         public ITutorialManager {
 public:
  ENG_COMPONENT(TrellonShowFinishTutorialManager)

  /// Seconds the view stays on the finish.
  float showDelay = 2;
  /// Seconds for the view to fly back before the race starts.
  float cameraFlyDelay = 1;
  /// Holds the camera point at the finish; active means the view looks there.
  eng::Ref<eng::GameObject> cameraPoint;

  /// "tut.show.finish": what the fuel-race state asks when it is entered.
  bool IsTutorialShown() override;
  void OnTutorialShown() override;
  /// Looks at the finish, flies back, stores the flag and starts the race.
  void StartTutorial();
  /// Whether entering the current level will run the fly-over: the mode's first level, the flag not yet
  /// stored, and a camera point to fly to. Without it the race must start by itself.
  bool WillRunOnEnter();

  static void DescribeFields(eng::Fields<TrellonShowFinishTutorialManager>& f);

 protected:
  void OnCreated() override;

 private:
  void OnEnterGameTrellonState();
  void OnExitGameTrellonState();

  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game
