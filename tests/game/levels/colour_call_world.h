#pragma once
// A game state running a colour-call level on pooled tiles: the flow's miniature main scene, the tile
// templates, a content settings asset, the shared materials, the run-long sequence owner, the colour call
// and a recorder of every colour-call event in the order raised.
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "framework/core/services.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "game/flow/game_events.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"
#include "game/levels/tile_shared_materials_manager.h"
#include "tests/game/flow/flow_world.h"

namespace colour_call_test {

/// A pooled tile template of `type` with a view child and a collider child.
inline std::string TileJson(const std::string& type) {
  return R"({"name": ")" + type + R"(", "components": [{"$type": ")" + type +
         R"(", "colliderObj": {"$ref": "Collider"}, "tileRenderer": {"$ref": "renderer"}}], "children": [
           {"name": "View", "components": [{"$type": "MeshFilter", "shape": "box", "size": [1.9, 0.3, 1.9]},
                                           {"$type": "MeshRenderer", "$id": "renderer"}]},
           {"name": "Collider", "components": [{"$type": "BoxCollider", "size": [1.9, 0.3, 1.9]}]}]})";
}

/// `count` points in a row along +z, 2 apart.
inline eng::Json Points(int count) {
  eng::Json points = eng::Json::array();
  for (int i = 0; i < count; ++i)
    points.push_back({{"position", {0, 0, 2 * i}}, {"rotation", {0, 0, 0, 1}}});
  return points;
}

/// Records the colour-call events as "set", "request", "stop", "start H", "tik N", "end H".
struct CallRecorder {
  std::vector<std::string> seen;
  Kestrin::SubscriptionSet listening;

  /// Hub events call the last added first: listening after the colour call is made, the recorder sees each
  /// request before the start it leads to, in the order raised.
  void Listen() {
    using Zarvik::Game::GameEvents;
    listening.Add(GameEvents::SetTrackNextTileWithContentTilesContent, Kestrin::Bind<&CallRecorder::OnSet>(this))
        .Add(GameEvents::RequestTrackNextTileWithContent, Kestrin::Bind<&CallRecorder::OnRequest>(this))
        .Add(GameEvents::RequestStopTrackNextTileWithContent, Kestrin::Bind<&CallRecorder::OnStop>(this))
        .Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&CallRecorder::OnStart>(this))
        .Add(GameEvents::TrackTikNextTileWithContent, Kestrin::Bind<&CallRecorder::OnTik>(this))
        .Add(GameEvents::FinishTrackNextTileWithContent, Kestrin::Bind<&CallRecorder::OnFinish>(this));
  }
  void OnSet(std::vector<const Zarvik::Game::TileContent*> contents, std::vector<int> weights) {
    std::string w;
    for (int x : weights) w += (w.empty() ? "" : ",") + std::to_string(x);
    seen.push_back("set " + std::to_string(contents.size()) + " [" + w + "]");
  }
  void OnRequest() { seen.push_back("request"); }
  void OnStop() { seen.push_back("stop"); }
  void OnStart(const Zarvik::Game::TileContent* c) { seen.push_back("start " + std::to_string(c->GetContentHash())); }
  void OnTik(int left) { seen.push_back("tik " + std::to_string(left)); }
  void OnFinish(const Zarvik::Game::TileContent* c) { seen.push_back("end " + std::to_string(c->GetContentHash())); }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& s : seen) n += s.rfind(prefix, 0) == 0;
    return n;
  }
};

struct TileLevelWorld {
  flow_test::FlowWorld world;
  Zarvik::Game::TilesContentSettings* colours = nullptr;
  Zarvik::Game::TileSharedMaterialsManager* materials = nullptr;
  Zarvik::Game::NextTileContentSelectManager* call = nullptr;

  explicit TileLevelWorld(int contents = 3) {
    for (const char* type : {"TileRect", "TileHex"})
      world.resources.AddForTests(std::string("Tiles/") + type,
                                  eng::Template::FromJson(eng::ParseJson(TileJson(type), type), std::string(type) + ".tpl.json"));
    colours = world.resources.AddForTests("Tiles/Colours", std::make_unique<Zarvik::Game::TilesContentSettings>());
    for (int i = 0; i < contents; ++i) colours->tilesContent.push_back({});
    colours->OnEditorValidate();
  }

  /// Lists a level template of `levelClass` over the colours with `fields` added to its level component.
  void ListLevel(const std::string& levelClass, const eng::Json& fields) {
    eng::Json json = eng::ParseJson(flow_test::LevelJson("Level", flow_test::LevelSpec(levelClass)), "Level");
    json["components"][0]["tileContentSettings"] = "Tiles/Colours";
    for (const auto& [key, value] : fields.items()) json["components"][0][key] = value;
    world.List(world.resources.AddForTests("Levels/Level", eng::Template::FromJson(json, "Level.tpl.json")));
  }

  /// The scene with the tile materials, the sequence owner and the colour call, in the lobby.
  void Build() {
    world.BuildScene();
    auto& engine = world.host.GetEngine();
    if (!Kestrin::SequenceManager::GetInstance()) engine.CreateGameObject("Sequences")->AddComponent<Kestrin::SequenceManager>();
    materials = engine.CreateGameObject("Tile materials")->AddComponent<Zarvik::Game::TileSharedMaterialsManager>();
    call = engine.CreateGameObject("Colour call")->AddComponent<Zarvik::Game::NextTileContentSelectManager>();
    world.Start();
  }

  Zarvik::Game::LevelWithDisappearTiles* Level() {
    return dynamic_cast<Zarvik::Game::LevelWithDisappearTiles*>(world.generation->TryGetSpawnedLevel());
  }
};

}  // namespace colour_call_test
