#pragma once
// The framework's own events: application life, scenes, input, sound, the countdown, the debug panel and
// the tutorials. Parameters are listed after each name.
#include "framework/events/hub.h"

namespace Kestrin {

// clang-format off
#define KESTRIN_EVENTS_HUB(X)                   \
  X(ApplicationPaused)                          \
  X(ApplicationResumed)                         \
  X(SceneLoaded)                                \
  X(OnUpdate)                                   \
  X(PointerDown)                                \
  X(PointerUp)                                  \
  X(PointerStay)                                \
  X(SoundEnabled)                               \
  X(SoundDisabled)                              \
  X(RequestCountdown)                           \
  X(CountdownStart)                             \
  X(CountdownTik, int)                          \
  X(CountdownPreFinish)                         \
  X(CountdownPostFinish)                        \
  X(CountdownUI_Hidden)                         \
  X(RequestDebugPanelShow)                      \
  X(RequestDebugPanelHide)                      \
  X(DebugPanelRequestPause)                     \
  X(DebugPanelRequestResume)                    \
  X(FakePlayerNameChanged)                      \
  X(LocationExperienceIncreased, int, int)      \
  X(RequestLocationUpdateToActual)              \
  X(RequestBuyPowerUpTutorialScreen)            \
  X(RequestActivatePowerUpTutorialScreen)       \
  X(RequestShowTrellonFuelTutorial)             \
  X(ShowTrellonFuelTutorialStarted)             \
  X(ShowTrellonFuelTutorialFinished)            \
  X(RequestShowTrellonCountdownTutorial)        \
  X(ShowTrellonCountdownTutorialStarted)        \
  X(ShowTrellonCountdownTutorialFinished)       \
  X(RequestShowTrellonPushesTutorial)           \
  X(RequestShowTrellonMoveForwardTutorial)      \
  X(ShowTrellonMoveForwardTutorialStarted)      \
  X(ShowTrellonMoveForwardTutorialFinished)
// clang-format on

/// The framework hub: `Kestrin::Events::SceneLoaded += Kestrin::Bind<&Foo::OnSceneLoaded>(this);`.
KESTRIN_DECLARE_HUB(Events, KESTRIN_EVENTS_HUB);

}  // namespace Kestrin
