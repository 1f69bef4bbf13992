#pragma once
// One level's tile on the world map: its number, the mode's material and the markers of its status.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/levels/level_info.h"

namespace eng {
class GameObject;
class Renderer;
}  // namespace eng
namespace Kestrin::Core {
class Base;
}
namespace Kestrin::UI {
class BaseMeshText;
class IBaseLayoutGroup;
}  // namespace Kestrin::UI

namespace Zarvik::Lobby {

class WorldMapManager;

class WorldMapTile : public eng::Component {
 public:
  ENG_COMPONENT(WorldMapTile)

  eng::Ref<eng::Renderer> viewRenderer;
  eng::Ref<eng::GameObject> viewSelected;
  eng::Ref<eng::GameObject> viewLocked;
  eng::Ref<eng::GameObject> viewLastMark;
  eng::Ref<eng::GameObject> viewCompleted;
  eng::Ref<eng::GameObject> viewAds;
  eng::Ref<Kestrin::UI::BaseMeshText> viewText;
  eng::Ref<Kestrin::UI::IBaseLayoutGroup> viewTextLayoutGroup;
  eng::Ref<Kestrin::Core::Base> viewTextLock;
  /// The map's end tile: it keeps its authored look.
  bool isFinish = false;
  /// The last tile of its location.
  bool isLocationFinish = false;
  eng::Ref<WorldMapManager> manager;
  Game::LevelInfo info;

  /// Shows level `level` of `tileCount` levels on the map.
  void UpdateView(int level, int tileCount);
  bool IsActive() const { return info.LevelStatus == Game::LevelStatus::current; }

  // Each applies one line of the view on its own.
  void UpdateNumberInfo();
  void UpdateLocationFinish();
  void UpdateModeInfo();
  void UpdateSelected();
  void UpdateCompleted();
  void UpdateLocked();
  void UpdateAdsView();

  static void DescribeFields(eng::Fields<WorldMapTile>& f);
};

}  // namespace Zarvik::Lobby
