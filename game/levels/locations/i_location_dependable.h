#pragma once
// What a location brings into the levels: its background scenery, its fog and its sky. Each dependable
// applies the current location on every game-state entry (before the level is built), rebuilding only when
// the location changed since the last entry, and hides it on the exit and when the lobby opens.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/levels/location_settings.h"

namespace eng {
class GameObject;
class SkyGradient;
}  // namespace eng

namespace Zarvik::Game {

class ILocationDependable : public Kestrin::Core::Base {
 public:
  /// The hash of the location applied last; -1 before any.
  int previousLocationHash = -1;

  void OnEnterGameState();
  void OnExitGameState();
  /// Rebuilds for `hash` when it differs from the location applied last.
  virtual void TryUpdateLocationDependable(int hash);

 protected:
  ILocationDependable() = default;
  void OnCreated() override;
  virtual void DestroyOldSelection() = 0;
  virtual void InstantiateNewSelection(const LocationInfo& info) = 0;
  virtual void HideSelection() = 0;
  virtual void ShowSelection(const LocationInfo& info) = 0;

 private:
  /// For the scene's whole life.
  Kestrin::SubscriptionSet listening;
};

/// The location's background scenery, built at the world origin outside any parent.
class LocationDependentBackgroundTemplate : public ILocationDependable {
 public:
  ENG_COMPONENT(LocationDependentBackgroundTemplate)
  eng::Ref<eng::GameObject> spawnedBackground;

 protected:
  void DestroyOldSelection() override;
  void InstantiateNewSelection(const LocationInfo& info) override;
  void HideSelection() override;
  void ShowSelection(const LocationInfo& info) override;
};

/// The location's fog in the engine's render settings, switched off when the level is left. The fog belongs
/// to the world map in the lobby: a hide switches off only the fog this component applied, so the lobby's
/// entry never undoes the fog the world map has just set.
class LocationDependentFog : public ILocationDependable {
 public:
  ENG_COMPONENT(LocationDependentFog)

 protected:
  void DestroyOldSelection() override {}
  void InstantiateNewSelection(const LocationInfo& info) override;
  void HideSelection() override;
  void ShowSelection(const LocationInfo& info) override;

 private:
  bool isFogApplied = false;
};

/// The location's gradient on the scene's sky; the sky is off outside the levels.
class LocationDependentSkyGradient : public ILocationDependable {
 public:
  ENG_COMPONENT(LocationDependentSkyGradient)
  eng::Ref<eng::SkyGradient> skyGradientCamera;

 protected:
  void OnCreated() override;
  void DestroyOldSelection() override {}
  void InstantiateNewSelection(const LocationInfo& info) override;
  void HideSelection() override;
  void ShowSelection(const LocationInfo& info) override;

 private:
  /// The sky, looked for again when the camera came after this component.
  eng::SkyGradient* Sky();
};

}  // namespace Zarvik::Game
