#pragma once
// The layout tool that dresses the map's locations; in the game it only clears what it spawned.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"

namespace Zarvik::Lobby {

class WorldMapGenerator;

class WorldMapLocationSpawner : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(WorldMapLocationSpawner)

  eng::Ref<WorldMapGenerator> worldMapGenerator;

  /// Destroys every child at once, last child first, then lays the locations out.
  void SpawnLocations();
  void SpawnLocationsUtil() {}

  static void DescribeFields(eng::Fields<WorldMapLocationSpawner>& f);
};

}  // namespace Zarvik::Lobby
