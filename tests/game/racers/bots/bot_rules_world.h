#pragma once
// A game state running one tile level with three bots, for the rules of the tile modes: the tile kinds of
// every mode pooled with their colliders on the bots' query layer, plain, tip-toe and floor colours, and bot
// 0 tuned by the test.
#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/tile_content.h"
#include "game/racers/bots/bot_manager.h"
#include "game/racers/character.h"
#include "game/racers/character/state_name.h"
#include "tests/game/levels/colour_call_world.h"

namespace bot_rules_test {

struct RulesWorld {
  colour_call_test::TileLevelWorld tiles;
  Zarvik::Game::BotManager* manager = nullptr;
  Zarvik::Game::Character* bot = nullptr;
  Zarvik::Game::BotSettings tuning;

  /// A level of `levelClass` on the colours "Tiles/Colours" (or, for tip-toe, "Tiles/TipToe") with `fields`
  /// on its level component, played at once.
  RulesWorld(const std::string& levelClass, const eng::Json& fields) {
    eng::Layers::SetName(10, "NotInteractable");
    for (const char* type : {"TileBreakableRect", "TileFallioRect", "TileTipToeRightRect"})
      tiles.world.resources.AddForTests(std::string("Tiles/") + type,
                                        eng::Template::FromJson(eng::ParseJson(colour_call_test::TileJson(type), type),
                                                                std::string(type) + ".tpl.json"));
    auto* tipToe = tiles.world.resources.AddForTests("Tiles/TipToe", std::make_unique<Zarvik::Game::TilesContentSettingsTipToe>());
    for (int i = 0; i < 3; ++i) tipToe->tilesContent.push_back({});
    tipToe->OnEditorValidate();
    tiles.ListLevel(levelClass, fields);
    tiles.Build();
    tiles.world.Play();
    manager = tiles.world.botManagers[0];
    bot = tiles.world.bots[0];
    tuning.stopOffsetToTargetPoint = 0.5f;
    manager->settings = &tuning;
  }

  Zarvik::Game::ILevelWithTiles* Level() const {
    return dynamic_cast<Zarvik::Game::ILevelWithTiles*>(tiles.world.generation->TryGetSpawnedLevel());
  }
  const std::vector<Zarvik::Game::ITile*>& Tiles() const { return Level()->GetAllTiles(); }
  eng::Vector3 At(std::size_t tile) const { return Tiles()[tile]->GetTransform()->GetPosition(); }
  /// Bot 0 at `p`, facing +z.
  void Place(eng::Vector3 p) {
    bot->GetTransform()->SetPosition(p);
    bot->GetTransform()->SetRotation(eng::Quaternion::Identity());
  }
  void Touch(std::size_t tile) {
    dynamic_cast<Zarvik::Game::ITileCharacterInteractable*>(Tiles()[tile])->OnInteractedWithCharacter();
  }
  eng::Random& EngineRandom() { return tiles.world.host.GetEngine().GetRandom(); }
  std::string State() const { return Zarvik::Game::StateName(*manager->GetCurrentState()); }
};

/// Points in one row, each {x, y, z}.
inline eng::Json PointsAt(std::initializer_list<eng::Vector3> at) {
  eng::Json points = eng::Json::array();
  for (const eng::Vector3& p : at) points.push_back({{"position", {p.x, p.y, p.z}}, {"rotation", {0, 0, 0, 1}}});
  return points;
}

inline bool Near(eng::Vector3 a, eng::Vector3 b) { return eng::Vector3::Distance(a, b) < 1e-4f; }

}  // namespace bot_rules_test
