/*
 * Fills the spawn points of gem and brick spawners with places taken from the level's saved tiles.
 * FindSpawners walks the template and collects pointers to the spawner components,
 * PlaceSpawnPoints draws tiles for each of them and turns them into points, and RunSpawnPoints
 * wraps this in argument parsing, log output and the final write. The pointers lead into the
 * template's json, so that tree must keep its shape between the search and the filling.
 */
#include "tools/level_tool/spawn_points.h"

#include <charconv>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "framework/utils/exclusive_random.h"
#include "tools/level_tool/level_tool.h"
#include "tools/level_tool/level_tool_error.h"

namespace LevelTool {

namespace {

constexpr const char* kUsage =
    "usage: level-tool spawn-points [--seed N] TEMPLATE\n"
    "  Fills the \"spawnPoints\" of every GemsSpawner and BricksSpawner of TEMPLATE with randomGemsCount\n"
    "  (randomBricksCount) of the level's saved tiles, drawn without repeats (seed 1 unless given).\n";

// `component` is borrowed from the template. The other two fields hold what differs between the
// two kinds of spawner, so one loop can serve both.
struct Spawner {
  eng::Json* component;
  const char* countField;
  const char* savedMessage;
};

// Spawners anywhere in the template, in hierarchy order.
void FindSpawners(eng::Json& object, std::vector<Spawner>& out) {
  // An object's own components come before those of its children, and children are visited depth
  // first. This order decides which spawner draws first.
  if (auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (auto& c : *components) {
      if (!c.is_object() || !c.contains("$type") || !c["$type"].is_string()) continue;
      const std::string type = c["$type"].get<std::string>();
      if (type == "GemsSpawner") out.push_back({&c, "randomGemsCount", "Gems positions saved!"});
      if (type == "BricksSpawner") out.push_back({&c, "randomBricksCount", "Bricks positions saved!"});
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (auto& child : *children)
      if (child.is_object()) FindSpawners(child, out);
}

// Numbers past the third are ignored, while a shorter list is an error.
eng::Vector3 VectorOf(const eng::Json& json, const std::string& file) {
  if (!json.is_array() || json.size() < 3) throw LevelToolError(file, 0, "a saved tile's position is not [x, y, z]");
  return {json[0].get<float>(), json[1].get<float>(), json[2].get<float>()};
}

// Tiles store their rotation as a quaternion and spawn points store Euler angles, so it is
// converted here. A tile with no rotation counts as unturned.
eng::Json PointJson(const eng::Json& tile, const std::string& file) {
  const eng::Vector3 position = VectorOf(tile.at("position"), file);
  eng::Quaternion rotation = eng::Quaternion::Identity();
  if (auto r = tile.find("rotation"); r != tile.end()) {
    if (!r->is_array() || r->size() != 4) throw LevelToolError(file, 0, "a saved tile's rotation is not [x, y, z, w]");
    rotation = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
  }
  const eng::Vector3 euler = rotation.EulerAngles();
  return eng::Json{{"position", {position.x, position.y, position.z}}, {"eulerRotation", {euler.x, euler.y, euler.z}}};
}

}  // namespace

int PlaceSpawnPoints(LevelTemplate& level, std::uint64_t seed) {
  std::vector<Spawner> spawners;
  FindSpawners(level.json, spawners);
  // Leaving before the tiles are looked up lets the caller report the lack of spawners, even when
  // the level has no saved tiles either.
  if (spawners.empty()) return 0;
  const eng::Json& tiles = LevelComponent(level).at("tilesPoints");
  if (!tiles.is_array() || tiles.empty())
    throw LevelToolError(level.file, 0, "the level has no saved tiles to place the spawners' points on");
  // The bag draws through the engine's generator, as the game's own draws do.
  eng::EngineConfig config;
  config.seed = seed;
  // One engine serves all the spawners, so later ones carry on the same random sequence. Adding a
  // spawner or changing a count can therefore move the points of those after it.
  eng::Engine engine(config);
  for (const Spawner& s : spawners) {
    // Each spawner starts with a full bag, so two spawners may land on the same tile.
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) indices.push_back(i);
    Kestrin::Utils::ExclusiveRandom<int> bag(indices);
    const auto count = s.component->find(s.countField);
    // A missing or non-integer count is taken as 0. The spawner then gets an empty list in place
    // of its old points, and no message is logged.
    const int n = count != s.component->end() && count->is_number_integer() ? count->get<int>() : 0;
    eng::Json points = eng::Json::array();
    for (int k = 0; k < n; ++k) points.push_back(PointJson(tiles[static_cast<std::size_t>(bag.GetNext())], level.file));
    (*s.component)["spawnPoints"] = std::move(points);
    if (n > 0) eng::Log::Info(s.savedMessage);
  }
  // Counts spawners, not points: two gem spawners of five points each give 2.
  return static_cast<int>(spawners.size());
}

int RunSpawnPoints(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::uint64_t seed = 1;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      const std::string* text = i + 1 < args.size() ? &args[++i] : nullptr;
      const auto end = text ? text->data() + text->size() : nullptr;
      // The whole argument has to be read as a number. An empty one needs its own test, because
      // there the parse stops exactly at the end.
      if (!text || std::from_chars(text->data(), end, seed).ptr != end || text->empty()) {
        err << kUsage;
        return kExitUsage;
      }
    } else if (args[i].starts_with("-")) {
      err << kUsage;
      return kExitUsage;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 1) {
    err << kUsage;
    return kExitUsage;
  }
  try {
    LevelTemplate level = ReadLevelTemplate(files[0], files[0]);
    // The sink refers to `out` and `err`, so the earlier one must be put back before this function
    // ends. That is why the catch block below restores it and throws again, leaving the outer
    // handler to print the error.
    const auto previous = eng::Log::SetSink([&out, &err](const eng::LogEntry& entry) {
      (entry.type == eng::LogType::Log ? out : err) << entry.message << "\n";
    });
    int filled = 0;
    try {
      filled = PlaceSpawnPoints(level, seed);
    } catch (...) {
      eng::Log::SetSink(previous);
      throw;
    }
    eng::Log::SetSink(previous);
    // With nothing filled the template is not rewritten, and the run counts as failed.
    if (filled == 0) {
      err << files[0] << ": no GemsSpawner or BricksSpawner to fill\n";
      return kExitFailed;
    }
    WriteLevelTemplate(files[0], level);
    return kExitSaved;
  } catch (const LevelToolError& e) {
    err << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace LevelTool
