/*
 * Clears the children under this object before running the layout step, which adds nothing here.
 */
#include "game/flow/world_map/world_map_location_spawner.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/world_map/world_map_generator.h"

namespace Zarvik::Lobby {

void WorldMapLocationSpawner::DescribeFields(eng::Fields<WorldMapLocationSpawner>& f) {
  f("worldMapGenerator", &WorldMapLocationSpawner::worldMapGenerator);
}

void WorldMapLocationSpawner::SpawnLocations() {
  eng::Transform* own = GetTransform();
  // Counting down keeps the indices still to come valid as children disappear: three children go
  // as 2, 1, 0.
  for (int i = own->GetChildCount(); i-- > 0;)
    eng::Engine::Current()->DestroyImmediate(own->GetChild(i)->GetGameObject());
  SpawnLocationsUtil();
}

}  // namespace Zarvik::Lobby
