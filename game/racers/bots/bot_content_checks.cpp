/*
 * Checks levels against the main scene that will race bots on them. The main scene is found among
 * the project's build scenes, built once into a scratch scene and reduced to the bots' start
 * positions and navigation settings, which are cached. For each level the code then collects the
 * geometry it would have in play, tiles included, bakes a navigation mesh from it and tests the
 * starts and, in two modes, the way to the finish. RegisterBotContentChecks must run before
 * validation for any of this to take part.
 */
#include "game/racers/bots/bot_content_checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <stdexcept>
#include <system_error>
#include <typeindex>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/content_validation.h"
#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "framework/utils/base_point.h"
#include "game/levels/game_mode_type.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/level_trellon_infos.h"
#include "game/levels/tile_content.h"
#include "game/levels/touch_modes/level_fallio.h"
#include "game/levels/touch_modes/level_tip_toe.h"
#include "game/racers/bots/bot_manager.h"
#include "game/racers/bots/bots_navigation.h"

namespace Zarvik::Game {

int BotsRacedInMode(GameModeType mode) {
  switch (mode) {
    case GameModeType::GameDefault:
    case GameModeType::GameDefaultTrivia:
    case GameModeType::GameTipToe:
    case GameModeType::GameArena:
    case GameModeType::GameFallio:
      return 3;
    case GameModeType::GameTrellon:
      return -1;
    case GameModeType::GameBonus:
    case GameModeType::GamePerfectMatch:
    case GameModeType::RandomInfo:
    case GameModeType::GameChoiceBonus:
      return 0;
  }
  // Reached by a value outside the enumerators above; such a mode races no bots.
  return 0;
}

namespace {

namespace fs = std::filesystem;

/// The bot managers of the main scene, in the order they are created (bot index order), and the walker its
/// navigation is baked for.
struct MainSceneBots {
  std::string file;
  struct Start {
    std::string object;
    eng::Vector3 position;
  };
  // The position in this list serves as the bot index: CheckLevelBots tests the first entries, as
  // many as the level races.
  std::vector<Start> starts;
  // Keeps its default values when the scene has no BotsNavigation.
  eng::NavMeshSettings navigation;
};

// Walks up the parents and puts each name in front, so an object B under A reads A/B in a refusal.
std::string PathOf(const eng::GameObject& g) {
  std::string path = g.GetName();
  for (const eng::GameObject* p = g.ParentObject(); p; p = p->ParentObject()) path = p->GetName() + "/" + path;
  return path;
}

// Takes the build scenes in order and settles on the first whose text mentions BotsManagers. An
// empty result means that there is nothing to compare with, and both checks then pass the level
// without a word.
std::optional<MainSceneBots> ReadMainSceneBots(const eng::Resources& index) {
  const fs::path& root = index.ContentRoot();
  if (root.empty()) return std::nullopt;
  // Holds the project when the index has none yet. It is declared out here because `project`
  // points into it for the rest of the function.
  std::optional<eng::ProjectSettings> own;
  const eng::ProjectSettings* project = index.Project();
  if (!project) {
    try {
      own = eng::LoadProject(root);
      project = &*own;
    } catch (const eng::ContentError&) {
      return std::nullopt;  // refused where the project is read
    }
  }
  for (const std::string& rel : project->buildScenes) {
    std::string text;
    try {
      text = eng::ReadTextFile(root / rel, rel);
    } catch (const eng::ContentError&) {
      // A scene that cannot be read is passed over and the next one tried, while an error in
      // building the chosen scene further down ends the search.
      continue;
    }
    // A plain text search comes first because building a scene costs far more than reading its
    // file.
    if (text.find("\"BotsManagers\"") == std::string::npos) continue;
    MainSceneBots out;
    out.file = rel;
    // While resources load they are not yet the current index, and the scene's files (its sounds) are found
    // through the current one.
    struct CurrentIndex {
      // The destructor puts the previous index back on every way out of this block, the return in
      // the catch below included. Without it a failed build would leave the wrong index current.
      eng::Resources* before = eng::Resources::Current();
      explicit CurrentIndex(const eng::Resources& index) { eng::Resources::SetCurrent(const_cast<eng::Resources*>(&index)); }
      ~CurrentIndex() { eng::Resources::SetCurrent(before); }
    } current(index);
    try {
      const eng::SceneFile file = eng::SceneFile::Read(root, rel, &index);
      eng::Scene scratch("bots check", -1, file.File());
      // Built with activation off: the scene is wanted for its objects' positions and settings,
      // not to run.
      eng::BuildScene(file, scratch, eng::BuildOptions{.assets = &index, .project = project, .activate = false});
      for (eng::GameObject* g : scratch.GetRootGameObjects()) {
        // Paths and positions are copied out, because the scratch scene and its objects last no
        // longer than this try block.
        for (const BotManager* m : g->GetComponentsInChildren<BotManager>(true))
          out.starts.push_back({PathOf(*m->GetGameObject()), m->GetTransform()->GetPosition()});
        if (const auto* nav = g->GetComponentInChildren<BotsNavigation>(true)) out.navigation = nav->navMeshSettings;
      }
    } catch (const eng::ContentError&) {
      return std::nullopt;  // refused where the scene is checked
    }
    return out;
  }
  return std::nullopt;
}

/// Read once per content root and state of its scene files: every level template asks.
const std::optional<MainSceneBots>& MainScene(const eng::Resources& index) {
  static std::map<std::string, std::optional<MainSceneBots>> cache;
  // The key joins the content root with the name, size and write time of each entry in the scenes
  // folder. Saving a scene therefore gives a new key and a fresh read, and the older entry stays
  // in the map unused.
  std::string key = index.ContentRoot().string();
  std::error_code ec;
  // The error code overloads keep a missing folder from throwing; the loop is then skipped and the
  // key is the root alone.
  for (auto it = fs::directory_iterator(index.ContentRoot() / "scenes", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const auto size = it->file_size(ec);
    const auto time = it->last_write_time(ec).time_since_epoch().count();
    key += "|" + it->path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time);
  }
  auto found = cache.find(key);
  // An empty result is cached too, so a failed read is not repeated while the key stays the same.
  // References into a std::map survive later insertions, which lets the caller hold on to the one
  // returned.
  if (found == cache.end()) found = cache.emplace(key, ReadMainSceneBots(index)).first;
  return found->second;
}

// Builds the mask from the project being checked. Layers 0 and 8, for example, give 1 + 256 = 257.
// Without a project the navigation's own mask is used, and if neither name has a layer, bit 0
// remains.
std::uint32_t LayerMask(const eng::ProjectSettings* project) {
  if (!project) return BotsNavigation::BakedLayerMask();
  std::uint32_t mask = 0;
  // The range test guards the shift: shifting a 32-bit value by a negative number or by 32 and
  // more is undefined.
  for (const char* name : {"Default", ILevel::NavMeshSourceLayerName})
    if (const int layer = project->LayerIndex(name); layer >= 0 && layer < 32) mask |= 1u << layer;
  return mask ? mask : 1u;
}

/// The pooled tile template of exactly `type`, as the pools find it.
const eng::Template* TileTemplate(const eng::Resources& index, std::type_index type) {
  // Looks at the components on the template's root, not on its children, and the first template
  // that matches wins.
  for (const eng::Template* tpl : index.LoadAll<eng::Template>())
    for (const auto& c : tpl->Root().components)
      if (c.type && c.type->CppType() == type) return tpl;
  return nullptr;
}

/// Each tile's solid collider surfaces at its saved point, as the spawned tiles would stand.
void AppendTiles(const eng::Resources& index, std::type_index type, const std::vector<Kestrin::Utils::BasePoint>& points,
                 eng::NavGeometry& out) {
  if (points.empty()) return;
  const eng::Template* tpl = TileTemplate(index, type);
  if (!tpl) return;  // refused with the level's tiles
  // The surfaces of one tile, collected once from the prototype and then stamped at each point.
  eng::NavGeometry one;
  eng::Quaternion rootRotation = eng::Quaternion::Identity();
  eng::Vector3 rootPosition{};
  try {
    const eng::GameObject& prototype = tpl->Prototype(&index, index.Project());
    rootRotation = prototype.GetTransform()->GetRotation();
    rootPosition = prototype.GetTransform()->GetPosition();
    const auto* tile = prototype.GetComponent<ITile>();
    const eng::GameObject* collider = tile ? tile->colliderObj.Get() : nullptr;
    if (!collider) return;
    // All layers are let through here, whereas the level's own pieces are filtered by LayerMask.
    BotsNavigation::CollectLevelPieces(*collider, ~0u, one, true);
  } catch (const eng::ContentError&) {
    return;
  }
  // Undoes the prototype's own pose before the point's pose is applied. With no rotations, a
  // vertex at x = 3 on a prototype standing at x = 2 lies 1 from the root, so at a point with x =
  // 10 it lands at x = 11.
  const eng::Quaternion toTile = eng::Quaternion::Inverse(rootRotation);
  for (const auto& point : points) {
    // Triangles index into the shared vertex list, so they are shifted by what it already holds:
    // with 8 vertices present, index 2 becomes 10. The base must be taken before this tile's
    // vertices are added.
    const int base = static_cast<int>(out.vertices.size());
    for (const eng::Vector3& v : one.vertices) out.vertices.push_back(point.position + point.rotation * (toTile * (v - rootPosition)));
    for (int i : one.triangles) out.triangles.push_back(base + i);
  }
}

// The level is not spawned here, so its tiles do not exist as objects. Its fixed pieces are
// collected first, then the tiles are added from their templates at the saved points. Whatever was
// collected before a failure is still returned.
eng::NavGeometry DormantLevelGeometry(const ILevel& level, const eng::Resources& index) {
  eng::NavGeometry geometry;
  BotsNavigation::CollectLevelPieces(*level.GetGameObject(), LayerMask(index.Project()), geometry, true);
  const auto* tiled = dynamic_cast<const ILevelWithTiles*>(&level);
  if (!tiled) return geometry;
  const TilesContentSettings* settings = tiled->GetTilesContentSettings();
  try {
    // The level's content settings choose the tile type; without them the plain tile of the
    // level's shape stands in, and likewise the breakable one below.
    AppendTiles(index, settings ? settings->GetPoolableTileType(tiled->tileShape) : PoolableTileType(TileKind::Plain, tiled->tileShape),
                tiled->tilesPoints, geometry);
    if (const auto* tipToe = dynamic_cast<const LevelTipToe*>(tiled))
      AppendTiles(index, settings ? settings->GetPoolableBreakableTileType(tiled->tileShape) : PoolableTileType(TileKind::Breakable, tiled->tileShape),
                  tipToe->breakableTilesPoints, geometry);
    if (const auto* floors = dynamic_cast<const LevelFallio*>(tiled))
      for (const auto& floor : floors->breakableTilesPoints)
        AppendTiles(index, PoolableTileType(TileKind::Falling, tiled->tileShape), floor.tilesPoints, geometry);
  } catch (const std::invalid_argument&) {
    // A shape without tiles: refused with the level's tile shape.
  }
  return geometry;
}

std::string Where(eng::Vector3 p) {
  // Large enough for three floats: %g writes at most 12 characters for each.
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

// The check's own index comes first, since during loading it need not be the current one.
const eng::Resources* IndexOf(const eng::ContentCheck& check) {
  return check.Index() ? check.Index() : eng::Resources::Current();
}

// Works in stages, each relying on the one before: the number of bots, a mesh that bakes, starts
// on that mesh, then a path to the finish. Without an index or a main scene there is nothing to
// compare with and nothing is refused.
void CheckLevelBots(const ILevel& level, eng::ContentCheck& check) {
  const eng::Resources* index = IndexOf(check);
  if (!index) return;
  const auto& scene = MainScene(*index);
  if (!scene) return;
  int bots = BotsRacedInMode(level.GetGameMode());
  if (bots < 0) {
    // The fuel race's count is the level's own, refused on its LevelTrellonInfos.
    const auto* infos = level.GetComponent<LevelTrellonInfos>();
    bots = infos ? infos->botsCount : 0;
  } else if (bots > static_cast<int>(scene->starts.size())) {
    check.Refuse("", "its mode races " + std::to_string(bots) + " bots, but " + scene->file + " holds " +
                         std::to_string(scene->starts.size()) + " BotManager objects: the bots past them never race");
  }
  // After a shortage the bots that do exist are still checked: if the mode races 3 and the scene
  // holds 2, the shortage is refused and 2 starts are tested.
  bots = std::min(bots, static_cast<int>(scene->starts.size()));
  if (bots <= 0) return;

  eng::NavMesh mesh;
  const eng::NavBakeResult baked = mesh.Bake(DormantLevelGeometry(level, *index), scene->navigation);
  if (baked != eng::NavBakeResult::Baked) {
    check.Refuse("", std::string("its navigation bakes nothing a bot can walk (") + eng::NavBakeResultName(baked) +
                         "): its " + std::to_string(bots) + " bots would never find a path");
    // On an empty mesh each later test would fail as well, so one refusal stands for all.
    return;
  }
  // A path starts from the mesh within a snap's reach of the bot; farther, the bot never moves.
  const float reach = eng::NavMesh::kSnapExtents.x;
  // Collects the starts that passed, so that a bot off the mesh is not refused a second time for
  // lacking a path.
  std::vector<eng::Vector3> onMesh;
  for (int i = 0; i < bots; ++i) {
    const auto& start = scene->starts[static_cast<std::size_t>(i)];
    if (mesh.FindNearest(start.position, reach)) {
      onMesh.push_back(start.position);
      continue;
    }
    check.Refuse("", "bot " + std::to_string(i) + " starts at " + Where(start.position) + " (" + start.object + " in " +
                         scene->file + "), off the level's navigation mesh: it would never find a path");
  }
  // The tiles race and trivia walk their bots by paths to the point 1.5 past the finish once the level is
  // decided (and when no tile ahead is nearer): with no way there the podium never fills.
  const GameModeType mode = level.GetGameMode();
  const eng::Transform* end = level.endPoint.Get();
  if ((mode != GameModeType::GameDefault && mode != GameModeType::GameDefaultTrivia) || !end) return;
  // BotManagerStateGameDefaultBotLose::CalculateNextPointToMove uses the same 1.5 offset. Change
  // both together, or the check tests another point than the one the bots run to.
  const eng::Vector3 past = end->GetPosition() + end->GetRotation() * eng::Vector3::Forward() * 1.5f;
  for (const eng::Vector3& start : onMesh) {
    // The start is put at height 0 because the routine that makes this run in play does the same.
    if (mesh.FindPath({start.x, 0, start.z}, past).Found()) continue;
    check.Refuse("endPoint", "no path on the level's navigation leads from the bots' start at " + Where(start) +
                                 " to the point 1.5 past the finish " + Where(past) +
                                 ": the bots never run to the podium (a walkable floor under and before it, on \"" +
                                 ILevel::NavMeshSourceLayerName + "\", lets them)");
    // Stops at the first start without a path, so a blocked finish is reported once and not once
    // per bot.
    return;
  }
}

void CheckTrellonBotsCount(const LevelTrellonInfos& infos, eng::ContentCheck& check) {
  const eng::Resources* index = IndexOf(check);
  if (!index) return;
  const auto& scene = MainScene(*index);
  // A count equal to the number of managers passes: with 3 managers, 3 is accepted and 4 refused.
  if (!scene || infos.botsCount <= static_cast<int>(scene->starts.size())) return;
  check.Refuse("botsCount", "is " + std::to_string(infos.botsCount) + ", but " + scene->file + " holds " +
                                std::to_string(scene->starts.size()) + " BotManager objects: the bots past them never race");
}

}  // namespace

// The check functions have internal linkage, so this registration is the one way the validation
// gets to them.
void RegisterBotContentChecks() {
  eng::ContentValidation::AddComponentCheck<ILevel>(&CheckLevelBots);
  eng::ContentValidation::AddComponentCheck<LevelTrellonInfos>(&CheckTrellonBotsCount);
}

}  // namespace Zarvik::Game
