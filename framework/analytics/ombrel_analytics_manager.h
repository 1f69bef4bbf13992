#pragma once
// The game's only road to the publisher SDK's level analytics notices.
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/monetization/sdk_callback.h"

namespace Kestrin::Analytics {

class OmbrelAnalyticsManager : public BaseSingleton<OmbrelAnalyticsManager> {
 public:
  ENG_COMPONENT(OmbrelAnalyticsManager)

  // Each sends the current level (read at the moment of the call); `onFinish` (may be empty) runs when the
  // SDK is done with the notice. Callers go on with their flow inside it.
  void SendLevelStartedEvent(SdkCallback<> onFinish);
  /// Sent without a level name.
  void SendLevelCompletedEvent(SdkCallback<> onFinish);
  /// Sent without a level name.
  void SendLevelFailedEvent(SdkCallback<> onFinish);

  /// The current level of the levels manager. Without one the error is logged and 1 (the first level) is
  /// answered, so the notice still goes out and the caller's flow goes on.
  int GetLevel();

};

}  // namespace Kestrin::Analytics
