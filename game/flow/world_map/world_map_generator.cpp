/*
 * Holds the map's ordered tiles and the z range of each location, and answers questions about
 * them: which tile is active, where the map starts and ends, which location a z lies in. On its
 * first frame it announces that the map is ready. The content check enforces what those answers
 * rely on: tiles advancing along +z from 0, contiguous bounds, and tile counts that agree with the
 * location settings.
 */
#include "game/flow/world_map/world_map_generator.h"

#include <cmath>
#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/levels/location_settings.h"

namespace Zarvik::Lobby {

void WorldMapLocationBound::DescribeFields(eng::Fields<WorldMapLocationBound>& f) {
  f("from", &WorldMapLocationBound::from)("to", &WorldMapLocationBound::to);
}

void WorldMapGenerator::DescribeFields(eng::Fields<WorldMapGenerator>& f) {
  f("spacingForward", &WorldMapGenerator::spacingForward)("spacingSide", &WorldMapGenerator::spacingSide)(
      "spacingBlock", &WorldMapGenerator::spacingBlock)("offsetBridge", &WorldMapGenerator::offsetBridge)(
      "root", &WorldMapGenerator::root)("tileTemplateRegular", &WorldMapGenerator::tileTemplateRegular)(
      "tileTemplateLast", &WorldMapGenerator::tileTemplateLast)("bridgeTemplate", &WorldMapGenerator::bridgeTemplate)(
      "generatedTiles", &WorldMapGenerator::generatedTiles)("locationBounds", &WorldMapGenerator::locationBounds);
}

// Raised on the first frame, not at creation; the scroll control waits for it before reading
// tiles.
void WorldMapGenerator::OnFirstFrame() { LobbyWorldMapEvents::MapIsReady.Call(); }

// The earliest active tile in list order wins, and empty entries are skipped. When none is active
// the last tile stands in, so a map with valid tiles gives a result in every state.
WorldMapTile* WorldMapGenerator::GetActiveLevelTile() const {
  for (const auto& tile : generatedTiles)
    if (tile && tile->IsActive()) return tile.Get();
  return generatedTiles.empty() ? nullptr : generatedTiles.back().Get();
}

namespace {
// An empty reference counts as the origin, so the position queries need no null handling of their
// own.
eng::Vector3 PositionOf(const eng::Ref<WorldMapTile>& tile) {
  return tile ? tile->GetTransform()->GetPosition() : eng::Vector3{};
}
}  // namespace

eng::Vector3 WorldMapGenerator::FirstTilePosition() const {
  return generatedTiles.empty() ? eng::Vector3{} : PositionOf(generatedTiles.front());
}

eng::Vector3 WorldMapGenerator::LastTilePosition() const {
  return generatedTiles.empty() ? eng::Vector3{} : PositionOf(generatedTiles.back());
}

bool WorldMapGenerator::ActiveTileIsFirst() const {
  return !generatedTiles.empty() && GetActiveLevelTile() == generatedTiles.front().Get();
}

// Both ends are inclusive and the first match wins, so a shared border belongs to the earlier
// location. With bounds 0 to 40 and 40 to 90, z 40 gives 0 and z 41 gives 1, while z -1 and z 95
// give no location.
std::optional<int> WorldMapGenerator::GetLocationByWorldZ(float z) const {
  for (std::size_t i = 0; i < locationBounds.size(); ++i)
    if (locationBounds[i].from <= z && z <= locationBounds[i].to) return static_cast<int>(i);
  return std::nullopt;
}

// Tiles are numbered from 1: three tiles get (1, 3), (2, 3) and (3, 3). An empty entry is skipped
// but still uses up its number.
void WorldMapGenerator::UpdateTiles() {
  const int count = static_cast<int>(generatedTiles.size());
  for (int i = 0; i < count; ++i)
    if (auto* tile = generatedTiles[static_cast<std::size_t>(i)].Get()) tile->UpdateView(i + 1, count);
}

// The checked access throws on a bad index; a negative one turns into a huge unsigned value and
// throws as well.
WorldMapTile* WorldMapGenerator::GetTile(int index) const {
  return generatedTiles.at(static_cast<std::size_t>(index)).Get();
}

WorldMapLocationBound WorldMapGenerator::GetLocationBounds(int index) const {
  return locationBounds.at(static_cast<std::size_t>(index));
}

void WorldMapGenerator::GenerateTiles() {
  // The outline of the layout tool: with no tiles spawned in the game, it only rebuilds the lists' shape.
  Clear();
  const auto all = eng::Resources::Current() ? eng::Resources::Current()->LoadAll<Game::LocationSettings>()
                                             : std::vector<Game::LocationSettings*>{};
  if (all.empty()) return;
  const auto& locations = all.front()->locations;
  // Runs on across locations, while i restarts in each. With locations of 3 and 2 tiles, the
  // second location's first tile has index 3 and i 0.
  int index = 0;
  for (std::size_t l = 0; l < locations.size(); ++l) {
    WorldMapLocationBound bound;
    WorldMapTile* last = nullptr;
    const int count = locations[l].experienceToComplete;
    for (int i = 0; i < count; ++i, ++index) {
      WorldMapTile* tile = SpawnTileAt(index, i, count, tileTemplateRegular.Get(), IsEven(index));
      if (tile) generatedTiles.emplace_back(tile);
      // A location starts where the one before it ended, not at its own first tile, so the stretch
      // between two locations is covered and no z falls into a gap.
      if (i == 0) bound.from = locationBounds.empty() ? (tile ? PositionOf(eng::Ref<WorldMapTile>(tile)).z : 0)
                                                      : locationBounds.back().to;
      if (tile && i == count - 1) tile->isLocationFinish = true;
      if (tile) last = tile;
    }
    // The end tile belongs to the last location and extends its bound; its index equals the number
    // of regular tiles planned before it.
    if (l + 1 == locations.size()) {
      WorldMapTile* end = SpawnTileAt(index, 0, 1, tileTemplateLast.Get(), IsEven(index));
      if (end) {
        generatedTiles.emplace_back(end);
        last = end;
      }
    }
    if (last) bound.to = PositionOf(eng::Ref<WorldMapTile>(last)).z;
    locationBounds.push_back(bound);
  }
  GenerateBridges();
}

void WorldMapGenerator::Clear() {
  // The objects are destroyed while the list still names them; clearing it first would lose the
  // way to reach them.
  for (const auto& tile : generatedTiles)
    if (tile) eng::Engine::Current()->DestroyImmediate(tile->GetGameObject());
  generatedTiles.clear();
  locationBounds.clear();
}

WorldMapTile* WorldMapGenerator::SpawnTileAt(int, int, int, WorldMapTile*, bool) { return nullptr; }

// Checks run from basic to detailed. It returns early where later steps would dereference an empty
// tile or index past a list, and otherwise goes on, so one pass can report several problems.
void WorldMapGenerator::CheckContent(const WorldMapGenerator& g, eng::ContentCheck& check) {
  const auto& tiles = g.generatedTiles;
  if (tiles.empty()) {
    check.Refuse("generatedTiles", "is empty: the map needs its tiles");
    return;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (!tiles[i]) {
      check.Refuse("generatedTiles[" + std::to_string(i) + "]", "names no WorldMapTile");
      return;
    }
  // Valid from here on, because the loop above has refused empty entries; PositionOf would have
  // hidden them as the origin.
  auto z = [&](std::size_t i) { return PositionOf(tiles[i]).z; };
  if (z(0) != 0)
    check.Refuse("generatedTiles[0]", "sits at z " + std::to_string(z(0)) +
                                          "; the first tile must sit at z 0, where the scroll view's 0 maps");
  // Tiles at equal z are refused too, and the negated comparison also catches a NaN. Reporting
  // stops at the first offender.
  for (std::size_t i = 1; i < tiles.size(); ++i)
    if (!(z(i) > z(i - 1))) {
      check.Refuse("generatedTiles[" + std::to_string(i) + "]", "does not advance along +z from the tile before it");
      break;
    }
  if (!tiles.back()->isFinish) check.Refuse("generatedTiles[" + std::to_string(tiles.size() - 1) + "]",
                                            "is the map's last tile and needs isFinish");

  // The index handed over with the check takes precedence over the current resources.
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  const auto all = index ? index->LoadAll<Game::LocationSettings>() : std::vector<Game::LocationSettings*>{};
  if (all.empty()) {
    check.Refuse("locationBounds", "has no LocationSettings to be checked against");
    return;
  }
  const auto& locations = all.front()->locations;
  const auto& bounds = g.locationBounds;
  // The loop below reads bounds and locations by the same index, so unequal sizes end the check
  // here.
  if (bounds.size() != locations.size()) {
    check.Refuse("locationBounds", "holds " + std::to_string(bounds.size()) + " bounds for " +
                                       std::to_string(locations.size()) + " locations; one per location");
    return;
  }
  std::size_t next = 0;  // the first tile of the location being checked
  for (std::size_t l = 0; l < locations.size(); ++l) {
    const std::string at = "locationBounds[" + std::to_string(l) + "]";
    // Compared exactly, not within a tolerance: a bound's start must be the very value that ends
    // the one before it.
    const float expectedFrom = l == 0 ? z(0) : bounds[l - 1].to;
    if (bounds[l].from != expectedFrom) check.Refuse(at + ".from", "is not contiguous with the bound before it");
    if (bounds[l].to < bounds[l].from) check.Refuse(at + ".to", "ends before the bound starts");
    const std::size_t count = static_cast<std::size_t>(locations[l].experienceToComplete);
    // The location's tiles, and for the last location the end tile after them, lie inside its bound.
    std::size_t inside = 0;
    // Take locations of 3 and 2 tiles at z 0 to 40 in steps of 10, an end tile at 50, and bounds 0
    // to 20 and 20 to 50. The first pass counts tiles 0 to 2. The second counts 3 and 4 and stops
    // at tile 5, whose isFinish keeps it out of the count although its z is inside the bound.
    for (std::size_t i = next; i < tiles.size() && z(i) <= bounds[l].to && !tiles[i]->isFinish; ++i) ++inside;
    if (inside != count) {
      check.Refuse(at, "holds " + std::to_string(inside) + " tiles; its location's experienceToComplete is " +
                           std::to_string(count));
      // A wrong count would shift the start of every later location, so nothing after it could be
      // judged.
      return;
    }
    const std::size_t last = next + count - 1;
    if (!tiles[last]->isLocationFinish)
      check.Refuse("generatedTiles[" + std::to_string(last) + "]", "ends location " + std::to_string(l) +
                                                                     " and needs isLocationFinish");
    // The last location is exempt, since its bound runs on to the end tile, which is compared
    // after the loop.
    if (l + 1 < locations.size() && z(last) != bounds[l].to)
      check.Refuse(at + ".to", "is not the z of its location's last tile");
    next = last + 1;
  }
  // Here next is the number of regular tiles and also the end tile's index. In the example above
  // it is 5, so the list must hold 6 tiles and the last bound must end at the z of tile 5.
  if (next + 1 != tiles.size())
    check.Refuse("generatedTiles", "holds " + std::to_string(tiles.size()) + " tiles; the locations give " +
                                       std::to_string(next) + " plus the end tile");
  else if (bounds.back().to != z(next))
    check.Refuse("locationBounds[" + std::to_string(bounds.size() - 1) + "].to", "is not the z of the end tile");
}

}  // namespace Zarvik::Lobby
