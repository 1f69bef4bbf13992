#pragma once
// The world map's authored data and the queries over it: the level tiles in map order and the z range of
// each location. The tiles and bounds come with the content (laid out offline); in the game the generator
// announces the map on its first frame, answers the queries and refreshes the tiles on request. The layout
// members are the editor tool's outline and build nothing here.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace eng {
class ContentCheck;
class Transform;
}  // namespace eng

namespace Zarvik::Lobby {

class WorldMapTile;

/// The world z range of one location, both ends inclusive.
struct WorldMapLocationBound {
  float from = 0;
  float to = 0;
  static void DescribeFields(eng::Fields<WorldMapLocationBound>& f);
};

class WorldMapGenerator : public eng::Component {
 public:
  ENG_COMPONENT(WorldMapGenerator)

  // The layout tool's spacing, root and templates.
  float spacingForward = 0;
  float spacingSide = 0;
  float spacingBlock = 0;
  float offsetBridge = 0;
  eng::Ref<eng::Transform> root;
  eng::Ref<WorldMapTile> tileTemplateRegular;
  eng::Ref<WorldMapTile> tileTemplateLast;
  eng::Ref<eng::Transform> bridgeTemplate;
  /// Every tile in level order: tile k shows level k + 1.
  std::vector<eng::Ref<WorldMapTile>> generatedTiles;
  /// One bound per location, in location order.
  std::vector<WorldMapLocationBound> locationBounds;

  /// The tile of the level to be played; the last tile once every level shown is passed. None without tiles.
  WorldMapTile* GetActiveLevelTile() const;
  eng::Vector3 FirstTilePosition() const;
  eng::Vector3 LastTilePosition() const;
  bool ActiveTileIsFirst() const;
  /// The index of the first bound holding z, ends included.
  std::optional<int> GetLocationByWorldZ(float z) const;
  /// Gives every tile its level, in list order.
  void UpdateTiles();
  WorldMapTile* GetTile(int index) const;
  WorldMapLocationBound GetLocationBounds(int index) const;
  int GetLocationsCount() const { return static_cast<int>(locationBounds.size()); }

  // The layout tool, which does nothing useful in the game.
  void GenerateTiles();
  void Clear();
  WorldMapTile* SpawnTileAt(int index, int blockIndex, int count, WorldMapTile* tileTemplate, bool invert);
  static bool IsEven(int value) { return value % 2 == 0; }
  void GenerateBridges() {}

  /// Content check of a map: the invariants the lobby relies on, against the first location settings.
  static void CheckContent(const WorldMapGenerator& generator, eng::ContentCheck& check);

  static void DescribeFields(eng::Fields<WorldMapGenerator>& f);

 protected:
  void OnFirstFrame() override;
};

}  // namespace Zarvik::Lobby
