/*
 * Builds a small world-map and lobby scene in code, so that tests can drive the real components
 * without loading scene assets. A MapSpec describes the map; the LobbyWorld constructor turns it
 * into settings, level templates, stored progress, tiles and a wired canvas, in that order.
 * Nothing is announced to the game until Start is called, so a test can still change the public
 * fields between construction and Start. The numbers are kept in step with each other: one level
 * per tile, one location entry per count, and one tile list shared in order by the fixture and the
 * generator.
 */
#pragma once
// The flow's miniature main scene with the lobby on top: the world map (manager, pivot, a generator over
// tiles with every marker, the character with its animator), the analytics manager, and a canvas root with
// the scroll control, the back-button screen and the lobby screen with both Play holders.
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/json_io.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/buttons/base_button.h"
#include "framework/layout/layout_groups.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/lobby/start_lobby.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_location_handler.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_screen.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/levels/location_settings.h"
#include "flow_world.h"

namespace lobby_test {

using Zarvik::Lobby::WorldMapTile;

/// The map: `locations` tile counts, tiles `step` metres apart along +z from z 0, one end tile after them.
struct MapSpec {
  // Each entry is one location and its value is the number of tiles in it. The default {3, 2}
  // gives five location tiles, and the end tile makes six.
  std::vector<int> locations{3, 2};
  float step = 2;
  /// Levels passed ("level") when the scene starts.
  int passed = 0;
  /// The mode of every level after the first (index 0 is the first level); Default when not given.
  std::vector<flow_test::LevelSpec> levels;
  /// Registers test-only types on the fresh host before the level templates are read.
  void (*registerTypes)() = nullptr;

  // The setters change this object and return it, so a spec can be chained inside the constructor
  // call, as in MapSpec().Locations({2, 2}).Passed(1).
  MapSpec& Locations(std::vector<int> counts) { locations = std::move(counts); return *this; }
  MapSpec& Step(float metres) { step = metres; return *this; }
  MapSpec& Passed(int levels) { passed = levels; return *this; }
  // May be shorter than the map, since the constructor fills the rest with a default LevelSpec.
  // Entries beyond the last tile are ignored.
  MapSpec& Levels(std::vector<flow_test::LevelSpec> specs) { levels = std::move(specs); return *this; }
  MapSpec& Register(void (*fn)()) { registerTypes = fn; return *this; }
};

class LobbyWorld {
 public:
  // Declared first, so the host and its resources exist before the constructor body registers
  // types or adds assets.
  flow_test::FlowWorld flow;
  // The pointers from here on are borrowed: the assets are moved into flow.resources and the rest
  // belong to scene objects. They are null until the constructor fills them.
  Zarvik::Game::LocationSettings* locations = nullptr;
  Zarvik::Lobby::WorldMapSettings* settings = nullptr;
  eng::Material* defaultMaterial = nullptr;
  eng::Material* randomMaterial = nullptr;
  Kestrin::Analytics::OmbrelAnalyticsManager* analytics = nullptr;
  Zarvik::Lobby::WorldMapManager* manager = nullptr;
  Zarvik::Lobby::WorldMapGenerator* generator = nullptr;
  Zarvik::Lobby::WorldMapCharacter* character = nullptr;
  Zarvik::Lobby::WorldMapLocationHandler* locationHandler = nullptr;
  eng::Animator* animator = nullptr;
  eng::Transform* pivot = nullptr;
  // In map order, with the end tile last, so index 0 is the tile of level L1.
  std::vector<WorldMapTile*> tiles;
  eng::GameObject* canvasRoot = nullptr;
  Zarvik::Lobby::UI::StartLobby* lobby = nullptr;
  Zarvik::Lobby::WorldMapControl* control = nullptr;
  Zarvik::Lobby::WorldMapScreen* backScreen = nullptr;
  eng::ScrollView* scroll = nullptr;
  Kestrin::UI::ButtonScale* play = nullptr;
  Kestrin::UI::ButtonScale* playRewarded = nullptr;
  eng::GameObject* controlButtons = nullptr;
  eng::GameObject* newButtons = nullptr;

  // The order matters: type registration comes before any template is read, and the settings,
  // levels and stored progress are in place before BuildScene. The map and canvas are added to the
  // scene after that.
  explicit LobbyWorld(MapSpec spec = MapSpec()) : spec_(std::move(spec)) {
    if (spec_.registerTypes) spec_.registerTypes();
    auto& res = flow.resources;
    locations = res.AddForTests("Settings/LocationSettings", std::make_unique<Zarvik::Game::LocationSettings>());
    // The tile count is also the location's experienceToComplete, so settings and map agree on
    // where a location ends. The fog distance is derived from it as well: 3 tiles give 80 and 2
    // give 70, which tells locations of different length apart by their fog.
    for (int count : spec_.locations) {
      locations->locations.emplace_back();
      locations->locations.back().experienceToComplete = count;
      locations->locations.back().worldMapFogSettings.endDist = 50.0f + 10.0f * static_cast<float>(count);
    }
    settings = res.AddForTests("WorldMap/WorldMapSettings", std::make_unique<Zarvik::Lobby::WorldMapSettings>());
    settings->scrollDistanceTrigger = 4;
    settings->scrollLimitOffset = 3;
    settings->characterTileMovementSpeed = 4;
    settings->characterTileMovementDurationLimit = 1.5f;
    settings->scrollPerMeter = 100;  // content far taller than the 100-unit viewport
    defaultMaterial = res.AddForTests("Materials/Default", std::make_unique<eng::Material>());
    randomMaterial = res.AddForTests("Materials/Random", std::make_unique<eng::Material>());
    // Each of these two modes has its own material object, so comparing pointers is enough to tell
    // which mode a tile was painted for.
    for (auto [mode, material] : {std::pair{flow_test::GameModeType::GameDefault, defaultMaterial},
                                  std::pair{flow_test::GameModeType::RandomInfo, randomMaterial}}) {
      flow.modes->gameModes.emplace_back();
      flow.modes->gameModes.back().gameModeType = mode;
      flow.modes->gameModes.back().tileLobbySharedMaterial = material;
    }
    // Starts at 1 to count the end tile. With {3, 2} this makes 1 + 3 + 2 = 6 levels, named L1 to
    // L6, one for each tile that BuildWorldMap makes.
    int levelCount = 1;
    for (int c : spec_.locations) levelCount += c;
    for (int i = 0; i < levelCount; ++i) {
      const flow_test::LevelSpec level =
          i < static_cast<int>(spec_.levels.size()) ? spec_.levels[static_cast<std::size_t>(i)] : flow_test::LevelSpec{};
      flow.List(flow.AddTemplate("L" + std::to_string(i + 1), level));
    }
    flow.host.Store().SetInt("level", spec_.passed);
    flow.BuildScene();
    analytics = eng::CreateGameObject("Analytics")->AddComponent<Kestrin::Analytics::OmbrelAnalyticsManager>();
    BuildWorldMap();
    BuildCanvas();
  }

  /// The start-up notice (the game enters the lobby), then the first frames of the map's objects.
  void Start() {
    flow.Start();
    flow.host.Step(2);
  }
  // The name must be that of a child created in MakeTile, such as "Locked" or "Ads", because the
  // result of Find is dereferenced directly.
  eng::GameObject* Marker(WorldMapTile* tile, const char* name) const {
    return tile->GetTransform()->Find(name)->GetGameObject();
  }
  // The index is zero-based and may go up to the end tile. With the default step of 2, index 3
  // lies at z 6.
  float TileZ(int index) const { return tiles[static_cast<std::size_t>(index)]->GetTransform()->GetPosition().z; }
  eng::Vector3 CharacterPosition() const { return character->GetTransform()->GetPosition(); }

 private:
  // The generator has to exist before the first MakeTile call, which parents the tile to it and
  // appends to its list.
  void BuildWorldMap() {
    eng::GameObject* m = eng::CreateGameObject("World Map Manager");
    manager = m->AddComponent<Zarvik::Lobby::WorldMapManager>();
    locationHandler = m->AddComponent<Zarvik::Lobby::WorldMapLocationHandler>();
    pivot = eng::CreateGameObject("Pivot")->GetTransform();
    eng::GameObject* map = eng::CreateGameObject("World Map");
    generator = map->AddComponent<Zarvik::Lobby::WorldMapGenerator>();
    // Counts tiles over the whole map, while i restarts in each location. It therefore gives both
    // the tile's name and its distance along z.
    int k = 0;
    float from = 0;
    for (std::size_t l = 0; l < spec_.locations.size(); ++l) {
      for (int i = 0; i < spec_.locations[l]; ++i, ++k) {
        WorldMapTile* t = MakeTile(k);
        // With {3, 2} the flag falls on k 2 and k 4, the last tile of each location.
        t->isLocationFinish = i == spec_.locations[l] - 1;
      }
      // The end tile is made while the last location is handled, before its bounds are taken, so
      // that location's range reaches as far as the end tile.
      if (l + 1 == spec_.locations.size()) MakeTile(k)->isFinish = true;
      // Ranges join without gaps, each starting where the one before stopped. With {3, 2} and step
      // 2 they are 0 to 4 and 4 to 10. The first location needs at least one tile, since
      // tiles.back() is read here.
      const float to = tiles.back()->GetTransform()->GetPosition().z;
      generator->locationBounds.push_back({from, to});
      from = to;
    }
    manager->worldSpacePivot = eng::Ref<eng::Transform>(pivot);
    manager->settings = settings;
    manager->mapGenerator = eng::Ref<Zarvik::Lobby::WorldMapGenerator>(generator);
    eng::GameObject* c = eng::CreateGameObject("World Map Character");
    animator = c->AddComponent<eng::Animator>();
    // A minimal controller: one Idle state and the three parameters walk, isDance and danceNumber,
    // so no animation asset is needed.
    controller_ = eng::AnimatorController::FromJson(
        eng::ParseJson(R"({"parameters": [{"name": "walk", "type": "bool"}, {"name": "isDance", "type": "bool"},
                            {"name": "danceNumber", "type": "float"}], "baseLayer": {"states": [{"name": "Idle"}]}})",
                       "controller"),
        "CharacterAnimator.json");
    // The animator is given a raw pointer; ownership stays with controller_, which is why the
    // controller is a member and not a local.
    animator->SetController(controller_.get());
    character = c->AddComponent<Zarvik::Lobby::WorldMapCharacter>();
    character->animator = eng::Ref<eng::Animator>(animator);
    character->danceAnimationsCount = 3;
  }

  WorldMapTile* MakeTile(int k) {
    eng::GameObject* g = eng::CreateGameObject("Tile" + std::to_string(k + 1));
    g->GetTransform()->SetParent(generator->GetTransform());
    // x alternates between 0 and 1, so the path zigzags and a move between neighbours changes x as
    // well as z. Tile k 3 with step 2 stands at (1, 0, 6).
    g->GetTransform()->SetPosition({static_cast<float>(k % 2), 0, spec_.step * static_cast<float>(k)});
    auto* tile = g->AddComponent<WorldMapTile>();
    auto child = [g](const char* name) {
      eng::GameObject* o = eng::CreateGameObject(name);
      o->GetTransform()->SetParent(g->GetTransform(), false);
      return o;
    };
    tile->viewRenderer = eng::Ref<eng::Renderer>(child("Body")->AddComponent<eng::MeshRenderer>());
    tile->viewSelected = eng::Ref<eng::GameObject>(child("Selected"));
    tile->viewLocked = eng::Ref<eng::GameObject>(child("Locked"));
    tile->viewLastMark = eng::Ref<eng::GameObject>(child("LastMark"));
    tile->viewCompleted = eng::Ref<eng::GameObject>(child("Completed"));
    tile->viewAds = eng::Ref<eng::GameObject>(child("Ads"));
    eng::GameObject* label = eng::CreateUiObject("Label", g->GetTransform());
    label->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    auto* layout = label->AddComponent<Kestrin::UI::BaseHorizontalLayoutGroup>();
    eng::GameObject* number = eng::CreateUiObject("Number", label->GetTransform());
    number->AddComponent<eng::RichText>();
    auto* text = number->AddComponent<Kestrin::UI::BaseMeshText>();
    eng::GameObject* lock = eng::CreateUiObject("Lock", label->GetTransform());
    lock->AddComponent<eng::Image>();
    tile->viewText = eng::Ref<Kestrin::UI::BaseMeshText>(text);
    tile->viewTextLayoutGroup = eng::Ref<Kestrin::UI::IBaseLayoutGroup>(layout);
    // The reference is to a Base component and not to a GameObject, so the lock object needs one
    // of its own.
    tile->viewTextLock = eng::Ref<Kestrin::Core::Base>(lock->AddComponent<Kestrin::Core::Base>());
    // Filling the generator's list by hand takes the place of generating tiles. Both lists grow
    // together, so an index means the same tile in each.
    generator->generatedTiles.emplace_back(tile);
    tiles.push_back(tile);
    return tile;
  }

  // Builds a button from a root with an image and a child face. The face carries the Base
  // component that ButtonScale takes as its target, which keeps the target separate from the
  // button's own object.
  Kestrin::UI::ButtonScale* MakeButton(const std::string& name, eng::Transform* parent) {
    eng::GameObject* g = eng::CreateUiObject(name, parent);
    g->AddComponent<eng::Image>();
    eng::GameObject* face = eng::CreateUiObject("Face", g->GetTransform());
    face->AddComponent<eng::Image>();
    auto* b = g->AddComponent<Kestrin::UI::ButtonScale>();
    b->target = eng::Ref<Kestrin::Core::Base>(face->AddComponent<Kestrin::Core::Base>());
    return b;
  }

  void BuildCanvas() {
    canvasRoot = eng::CreateUiObject("Canvas");
    canvasRoot->SetActive(false);  // the whole tree exists before the root sets its screens up
    canvasRoot->AddComponent<eng::Canvas>();
    eng::Transform* root = canvasRoot->GetTransform();

    eng::GameObject* c = eng::CreateUiObject("WorldMapControl", root);
    c->AddComponent<eng::Image>()->raycastTarget = true;
    eng::GameObject* content = eng::CreateUiObject("Content", c->GetTransform());
    scroll = c->AddComponent<eng::ScrollView>();
    scroll->content = eng::Ref<eng::RectTransform>(eng::GetRectTransform(content));
    control = c->AddComponent<Zarvik::Lobby::WorldMapControl>();
    // The control and the scroll view must share one content rectangle, or the control would work
    // on a different object from the one being scrolled.
    control->content = scroll->content;
    control->scroll = eng::Ref<eng::ScrollView>(scroll);

    backScreen = eng::CreateUiObject("WorldMapScreen", root)->AddComponent<Zarvik::Lobby::WorldMapScreen>();

    eng::GameObject* l = eng::CreateUiObject("StartLobby", root);
    lobby = l->AddComponent<Zarvik::Lobby::UI::StartLobby>();
    lobby->showTime = 0.3f;
    lobby->hideTime = 0.3f;
    lobby->levelInfoImg = eng::Ref<eng::Image>(eng::CreateUiObject("Badge", l->GetTransform())->AddComponent<eng::Image>());
    controlButtons = eng::CreateUiObject("ControlButtons", l->GetTransform());
    newButtons = eng::CreateUiObject("NewButtons", l->GetTransform());
    eng::GameObject* plain = eng::CreateUiObject("PlayDefault", l->GetTransform());
    eng::GameObject* rewarded = eng::CreateUiObject("PlayRewarded", l->GetTransform());
    play = MakeButton("Play", plain->GetTransform());
    playRewarded = MakeButton("PlayWithRewarded", rewarded->GetTransform());
    // This button is neither kept in a field nor listed in playButtons; it is reachable only
    // through the rewarded holder's children.
    MakeButton("Skip", rewarded->GetTransform());
    lobby->controlButtons = eng::Ref<eng::GameObject>(controlButtons);
    lobby->newButtons = eng::Ref<eng::GameObject>(newButtons);
    // The plain button comes first and the rewarded one second. The rewarded button is also named
    // in playButtonData, together with the two holders that separate the variants.
    lobby->playButtons = {eng::Ref<Kestrin::UI::BaseButton>(play), eng::Ref<Kestrin::UI::BaseButton>(playRewarded)};
    lobby->playButtonData.playButtonWithRewardedAds = eng::Ref<Kestrin::UI::BaseButton>(playRewarded);
    lobby->playButtonData.playButtonDefaultHolder = eng::Ref<eng::GameObject>(plain);
    lobby->playButtonData.playButtonWithRewardedHolder = eng::Ref<eng::GameObject>(rewarded);

    canvasRoot->AddComponent<Kestrin::UI::CanvasManager>();
    // Must stay last: by now the screens have their references and the root has its CanvasManager.
    canvasRoot->SetActive(true);
  }

  MapSpec spec_;
  std::unique_ptr<eng::AnimatorController> controller_;
};

}  // namespace lobby_test
