#pragma once
// The lobby's scroll control over the world map: a vertical scroll view whose content is as tall as the
// scrollable stretch of the map, mapping its position onto the pivot between the first tile and the limit.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class RectTransform;
class ScrollView;
}  // namespace eng

namespace Zarvik::Lobby {

class WorldMapGenerator;
class WorldMapManager;

class WorldMapControl : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(WorldMapControl)

  eng::Ref<eng::RectTransform> content;
  eng::Ref<eng::ScrollView> scroll;
  float size = 0;
  float currentTilePoint = 0;
  eng::Vector3 currentTilePosition{};
  eng::Ref<WorldMapGenerator> generator;
  eng::Ref<WorldMapManager> manager;

  void Subscribe() override;
  void Initialize();
  void RefreshBounds();
  void FocusOnActualTile();
  void RefreshActualTile();
  void FocusOn(eng::Vector3 position);
  void UpdateCurrentPosition(float value);
  void HandleDistance();
  void OnMove(float value);
  void OnEnterLobby();
  void OnExitLobby();

  static void DescribeFields(eng::Fields<WorldMapControl>& f);

 private:
  void StopScrolling();
  void Lock() { Deactivate(); }
  void Unlock() { Activate(); }
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Lobby
