#pragma once
// The app-wide hub: start-up, the fade, currency counters and their fly-in animations, sounds, haptics,
// pop-ups and stores. Parameters follow each name.
#include <functional>

#include "engine/math/vector.h"
#include "framework/events/hub.h"

namespace Zarvik::Global {

/// What the fade runs at full cover.
using Action = std::function<void()>;

// clang-format off
#define ZARVIK_GLOBAL_EVENTS_HUB(X)                                       \
  X(RequestGlobalQuestsShow)                                              \
  X(GlobalQuestsShown)                                                    \
  X(GlobalQuestsHidden)                                                   \
  X(AnalyticsWorldMapScroll, float)                                       \
  X(AnalyticsWorldMapClickMission)                                        \
  X(BricksCountChanged)                                                   \
  X(RequestInGameBrickPickUpAnimation, eng::Vector3, int)                 \
  X(RequestBricksUpdateToActual, float)                                   \
  X(RequestBricksPickUpAnimationFrom, eng::Vector3, int)                  \
  X(RequestBricksPickUpAnimationFromTo, eng::Vector3, eng::Vector3, int)  \
  X(RequestFirstPersonCameraActivation)                                   \
  X(RequestFirstPersonCameraActivationWithParameters, float)              \
  X(RequestFirstPersonCameraDeactivation)                                 \
  X(CoinsCountChanged)                                                    \
  X(RequestInGameCoinPickUpAnimation, eng::Vector3, int)                  \
  X(RequestCoinsUpdateToActual, float)                                    \
  X(RequestCoinsPickUpAnimationFrom, eng::Vector3, int)                   \
  X(RequestCoinsPickUpAnimationFromTo, eng::Vector3, eng::Vector3, int)   \
  X(GemsCountChanged)                                                     \
  X(RequestInGameGemPickUpAnimation, eng::Vector3, int)                   \
  X(RequestGemsUpdateToActual, float)                                     \
  X(RequestGemsPickUpAnimationFrom, eng::Vector3, int)                    \
  X(RequestGemsPickUpAnimationFromTo, eng::Vector3, eng::Vector3, int)    \
  X(RequestSuccessSound)                                                  \
  X(RequestClickSound)                                                    \
  X(RequestCoinCountChangedSound)                                         \
  X(ScenePreLoadedAfterSplash)                                            \
  X(SceneLoadedAfterSplash)                                               \
  X(ScenePostLoadedAfterSplash)                                           \
  X(ScreenLoaderHidden)                                                   \
  X(RequestSplashTransitionToAction, Action)               \
  X(RequestSettingsPopUp)                                                 \
  X(SettingsPopUpShown)                                                   \
  X(SettingsPopUpHidden)                                                  \
  X(RequestGlobalSkinStoreShow)                                           \
  X(GlobalSkinStoreShown)                                                 \
  X(GlobalSkinStoreHidden)                                                \
  X(GlobalSkinStoreTilesSkinTabShown)                                     \
  X(GlobalSkinStoreTilesSkinTabHidden)                                    \
  X(LocationProgressFilled)                                               \
  X(RequestBackToHomeScreen)                                              \
  X(RequestRigidVibration)                                                \
  X(RequestContiniousRigidVibration)                                      \
  X(RequestSuccessVibro)
// clang-format on

KESTRIN_DECLARE_HUB(GlobalEvents, ZARVIK_GLOBAL_EVENTS_HUB);

}  // namespace Zarvik::Global
