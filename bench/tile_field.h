#pragma once
// A field of rectangular tiles for the level benchmarks: the points as level-tool writes them, the tile
// template, the framework host they run on and the services a tile level needs beside it.
#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/core/services.h"
#include "framework/testing/framework_host.h"
#include "game/levels/tile_shared_materials_manager.h"

namespace bench_tiles {

inline constexpr float kFrame = 1.0f / 64;

/// A level template of `levelType` over `contents` (a JSON value: one settings path or a list of them) on
/// rows of 20 tile points 2 apart along +z, the finish beyond them.
inline std::string LevelJson(const std::string& levelType, const std::string& contents, int tiles) {
  std::string points;
  for (int i = 0; i < tiles; ++i)
    points += std::string(i ? ", " : "") + R"({"position": [)" + std::to_string((i % 20) * 2 - 19) + ", 0, " +
              std::to_string((i / 20) * 2) + R"(], "rotation": [0, 0, 0, 1]})";
  return R"({"name": "Level", "components": [{"$type": ")" + levelType + R"(", "endPoint": {"$ref": "End"},
    "tileContentSettings": )" + contents + R"(, "tilesPoints": [)" +
         points + R"(]}], "children": [{"name": "End", "position": [0, 0.3, 42]}]})";
}

/// The host, booting the framework; the engine starts once the resources are in.
inline Kestrin::FrameworkHost::Options HostOptions() {
  Kestrin::FrameworkHost::Options o;
  o.bootFramework = true;
  o.start = false;
  return o;
}

/// The rectangular tile's template, as "Levels/Parts/TileRect".
inline void AddTileRect(eng::Resources& resources) {
  const char* const tile = R"({"name": "TileRect", "components": [
  {"$type": "TileRect", "colliderObj": {"$ref": "Collider"}, "tileRenderer": {"$ref": "renderer"}}], "children": [
  {"name": "View", "components": [{"$type": "MeshFilter", "shape": "box", "size": [1.9, 0.3, 1.9]}, {"$type": "MeshRenderer", "$id": "renderer"}]},
  {"name": "Collider", "components": [{"$type": "BoxCollider", "size": [1.9, 0.3, 1.9]}]}]})";
  resources.AddForTests("Levels/Parts/TileRect", eng::Template::FromJson(eng::ParseJson(tile, "TileRect"), "TileRect.tpl.json"));
}

/// The level template as "Levels/Level".
inline const eng::Template* AddLevel(eng::Resources& resources, const std::string& json) {
  return resources.AddForTests("Levels/Level", eng::Template::FromJson(eng::ParseJson(json, "Level"), "Level.tpl.json"));
}

/// What a tile level needs beside it on the started engine: the sequences and the tiles' shared materials.
inline void AddTileServices(eng::Engine& engine) {
  if (!Kestrin::SequenceManager::GetInstance()) engine.CreateGameObject("Sequences")->AddComponent<Kestrin::SequenceManager>();
  engine.CreateGameObject("Tile materials")->AddComponent<Zarvik::Game::TileSharedMaterialsManager>();
}

}  // namespace bench_tiles
