// Locations: which one a level number is in (the list walked round and round), what a location brings into
// the levels (scenery, fog, sky: built once per location, shown in every game state, hidden outside), and the
// settings the loader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_gradient.h"
#include "engine/ui/rich_text.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/lobby_events.h"
#include "game/levels/location_settings.h"
#include "game/levels/locations/i_location_dependable.h"
#include "game/levels/locations/location_manager.h"
#include "game/levels/locations/location_progress.h"
#include "tests/game/flow/flow_world.h"

namespace {

using Zarvik::Game::LocationInfo;
using Zarvik::Game::LocationManager;

std::vector<LocationInfo> Locations(const std::vector<int>& experience) {
  std::vector<LocationInfo> out;
  for (std::size_t i = 0; i < experience.size(); ++i) {
    LocationInfo l;
    l.hash = static_cast<int>(i) * 10 + 7;  // hashes that are not indexes
    l.experienceToComplete = experience[i];
    out.push_back(l);
  }
  return out;
}

TEST(LocationManager, TheLevelNumberWalksRoundTheLocationsUnwrapped) {
  flow_test::FlowWorld world;
  world.BuildScene();
  auto* manager = world.host.GetEngine().CreateGameObject("Locations")->AddComponent<LocationManager>();
  manager->locationInfos = Locations({10, 15, 20});
  world.host.Logs().Clear();  // the world's own notes, and no settings asset: the list is set here
  const struct {
    int level, index, current, next;
  } cases[] = {
      {1, 0, 7, 17},   {10, 0, 7, 17},  {11, 1, 17, 27}, {25, 1, 17, 27},
      {26, 2, 27, 7},  {45, 2, 27, 7},  {46, 3, 7, 17},  {55, 3, 7, 17},
      {56, 4, 17, 27}, {45 * 1000 + 1, 3000, 7, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    world.host.Store().SetInt("level", c.level - 1);
    EXPECT_EQ(manager->GetCurrentLocationUnclampedIndex(), c.index);
    EXPECT_EQ(manager->GetPlayedLocationsCount(), c.index);
    EXPECT_EQ(manager->GetCurrentLocationHash(), c.current);
    EXPECT_EQ(manager->GetNextLocationHash(), c.next);
    EXPECT_TRUE(manager->IsCurrentLocationHash(c.current));
    EXPECT_EQ(manager->GetCurrentLocationInfo()->hash, c.current);
  }
  for (const auto& e : world.host.Logs().OfType(eng::LogType::Error)) ADD_FAILURE() << e.message;
}

TEST(LocationManager, AListThatCoversNoLevelEndsTheWalkWithAnError) {
  Zarvik::Testing::GameHost host;
  // Locations of 0 levels are stepped over; only when none covers a level is there nothing to walk.
  EXPECT_EQ(LocationManager::LocationIndexOfLevel(Locations({0, 3}), 1), 1);
  EXPECT_EQ(LocationManager::LocationIndexOfLevel(Locations({0, 3}), 4), 3);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
  EXPECT_EQ(LocationManager::LocationIndexOfLevel(Locations({}), 5), 0);
  EXPECT_EQ(LocationManager::LocationIndexOfLevel(Locations({0, 0}), 5), 0);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "No location covers a level"), 2);
}

TEST(LocationManager, TheStoredExperienceFillsTowardsTheCurrentLocation) {
  flow_test::FlowWorld world;
  world.BuildScene();
  auto* manager = world.host.GetEngine().CreateGameObject("Locations")->AddComponent<LocationManager>();
  manager->locationInfos = Locations({4, 8});
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Kestrin::Events::LocationExperienceIncreased);
  manager->AddExperience(1);
  manager->AddExperience(2);
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"LocationExperienceIncreased(0, 1)",
                                                      "LocationExperienceIncreased(1, 3)"}));
  EXPECT_EQ(world.host.Store().GetInt(LocationManager::LocationExperienceKey, 0), 3);
  EXPECT_EQ(manager->GetCurrentLocationTargetExperience(), 4);
  EXPECT_EQ(manager->GetCurrentLocationTargetExperienceDelta(), 1);
  EXPECT_FLOAT_EQ(manager->GetCurrentLocationExperience01(), 0.75f);
  manager->AddExperience(5);
  EXPECT_FLOAT_EQ(manager->GetCurrentLocationExperience01(), 1.0f);
  EXPECT_EQ(manager->GetCurrentLocationTargetExperienceDelta(), 0);
}

// Three races; the first two in a meadow of two levels, the third in a desert. The scene carries the three
// dependables and a sky on the camera.
class LocationDependablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* settings = world.resources.AddForTests("Settings/LocationSettings",
                                                 std::make_unique<Zarvik::Game::LocationSettings>());
    for (const char* name : {"Meadow", "Desert"}) {
      const std::string json = R"({"name": ")" + std::string(name) + R"(Scenery"})";
      LocationInfo l;
      l.name = name;
      l.info = std::string("The ") + name;
      l.hash = static_cast<int>(settings->locations.size());
      l.experienceToComplete = l.hash == 0 ? 2 : 5;
      l.backgroundSettings.template_ = world.resources.AddForTests(
          std::string("Locations/") + name, eng::Template::FromJson(eng::ParseJson(json, name), "Scenery.tpl.json"));
      const eng::Color colour = l.hash == 0 ? eng::Color{0, 1, 0, 1} : eng::Color{1, 0.8f, 0, 1};
      l.backgroundSettings.gradient.SetKeys({{colour, 0}, {colour, 1}}, {{1, 0}, {1, 1}});
      l.fogSettings.isEnabled = true;
      l.fogSettings.fogMode = l.hash == 0 ? eng::FogMode::Linear : eng::FogMode::Exponential;
      l.fogSettings.color = colour;
      l.fogSettings.startDist = 10.0f + static_cast<float>(l.hash);
      l.fogSettings.endDist = 100.0f + static_cast<float>(l.hash);
      l.fogSettings.fogDensity = 0.02f + 0.01f * static_cast<float>(l.hash);
      settings->locations.push_back(l);
    }
    for (const char* name : {"One", "Two", "Three"}) world.List(world.AddTemplate(name));
    auto& engine = world.host.GetEngine();
    sky = engine.CreateGameObject("Camera")->AddComponent<eng::SkyGradient>();
    eng::GameObject* theming = engine.CreateGameObject("Locations");
    theming->AddComponent<LocationManager>();
    theming->AddComponent<Zarvik::Game::LocationDependentBackgroundTemplate>();
    theming->AddComponent<Zarvik::Game::LocationDependentFog>();
    theming->AddComponent<Zarvik::Game::LocationDependentSkyGradient>();
    world.BuildScene();
    world.Start();
    world.host.Logs().Clear();  // the world's own notes on what it leaves out
  }


 public:
  /// The scenery objects there are, by name, with their active flags.
  std::vector<std::string> Scenery() const {
    std::vector<std::string> out;
    for (auto* g : world.host.GetEngine().FindObjectsOfType<eng::Transform>(true)) {
      const std::string& name = g->GetGameObject()->GetName();
      if (name.find("Scenery") == std::string::npos) continue;
      out.push_back(name + (g->GetGameObject()->IsActiveSelf() ? " shown" : " hidden"));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 protected:
  void WinAndReturn() {
    world.Finish(world.player);
    world.manager->EnterStartLobbyState();
    world.host.Step(1);  // the old scenery goes at the frame's end
  }

  mutable flow_test::FlowWorld world;
  eng::SkyGradient* sky = nullptr;
};

TEST_F(LocationDependablesTest, EachLocationIsBuiltOnceShownInItsLevelsAndHiddenInTheLobby) {
  EXPECT_EQ(Scenery(), std::vector<std::string>{}) << "nothing is built before the first level";
  // The scenery is up before the level is built.
  std::vector<std::string> atGeneration;
  struct Probe {
    LocationDependablesTest* test;
    std::vector<std::string>* seen;
    void OnGeneration() {
      const auto now = test->Scenery();
      seen->insert(seen->end(), now.begin(), now.end());
    }
  } probe{this, &atGeneration};
  Kestrin::SubscriptionSet listening;
  listening.Add(Zarvik::Game::GameEvents::Generation, Kestrin::Bind<&Probe::OnGeneration>(&probe));

  world.Play();
  EXPECT_EQ(atGeneration, std::vector<std::string>{"MeadowScenery shown"});
  EXPECT_EQ(Scenery(), std::vector<std::string>{"MeadowScenery shown"});
  EXPECT_TRUE(eng::RenderSettings::IsFogEnabled());
  EXPECT_EQ(eng::RenderSettings::GetFogMode(), eng::FogMode::Linear);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogStartDistance(), 10);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogEndDistance(), 100);
  EXPECT_TRUE(sky->IsEnabled());
  EXPECT_EQ(sky->TopColor(), (eng::Color{0, 1, 0, 1}));
  eng::GameObject* meadow = nullptr;
  for (auto* t : world.host.GetEngine().FindObjectsOfType<eng::Transform>(true))
    if (t->GetGameObject()->GetName() == "MeadowScenery") meadow = t->GetGameObject();

  WinAndReturn();
  EXPECT_EQ(Scenery(), std::vector<std::string>{"MeadowScenery hidden"});
  EXPECT_FALSE(eng::RenderSettings::IsFogEnabled());
  EXPECT_FALSE(sky->IsEnabled());

  // The second level is in the same location: the same scenery, shown again.
  world.Play();
  EXPECT_EQ(Scenery(), std::vector<std::string>{"MeadowScenery shown"});
  for (auto* t : world.host.GetEngine().FindObjectsOfType<eng::Transform>(true)) {
    if (t->GetGameObject()->GetName() == "MeadowScenery") {
      EXPECT_EQ(t->GetGameObject(), meadow) << "rebuilt";
    }
  }
  EXPECT_TRUE(sky->IsEnabled());

  // The third is in the desert: the meadow goes, the desert comes with its fog and sky.
  WinAndReturn();
  world.Play();
  world.host.Step(1);
  EXPECT_EQ(Scenery(), std::vector<std::string>{"DesertScenery shown"});
  EXPECT_EQ(eng::RenderSettings::GetFogMode(), eng::FogMode::Exponential);
  EXPECT_FLOAT_EQ(eng::RenderSettings::GetFogDensity(), 0.03f);
  EXPECT_EQ(eng::RenderSettings::GetFogColor(), (eng::Color{1, 0.8f, 0, 1}));
  EXPECT_EQ(sky->TopColor(), (eng::Color{1, 0.8f, 0, 1}));
  for (const auto& e : world.host.Logs().OfType(eng::LogType::Error)) ADD_FAILURE() << e.message;
}

TEST_F(LocationDependablesTest, TheLobbyHidesWhatALevelLeftShownAndTheWidgetNamesTheLocations) {
  world.Play();
  // The lobby's entry hides on its own, also when no game state's exit came before it.
  world.host.GetEngine().FindObjectOfType<Zarvik::Game::LocationDependentFog>()->TryUpdateLocationDependable(0);
  eng::RenderSettings::SetFogEnabled(true);
  sky->SetEnabled(true);
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_FALSE(eng::RenderSettings::IsFogEnabled());
  EXPECT_FALSE(sky->IsEnabled());
  EXPECT_EQ(Scenery(), std::vector<std::string>{"MeadowScenery hidden"});

  // Back in the lobby, the world map sets its own fog as the lobby is entered; that fog stays.
  struct WorldMapFog {
    void OnEnterLobby() { eng::RenderSettings::SetFogEnabled(true); }
  } mapFog;
  Kestrin::SubscriptionSet listening;
  listening.Add(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&WorldMapFog::OnEnterLobby>(&mapFog));
  world.manager->EnterStartLobbyState();  // the level is left for real this time
  world.Play();
  EXPECT_TRUE(eng::RenderSettings::IsFogEnabled());
  world.manager->EnterStartLobbyState();
  EXPECT_TRUE(eng::RenderSettings::IsFogEnabled()) << "the world map's fog is not switched off";
  EXPECT_FALSE(sky->IsEnabled());
  EXPECT_EQ(Scenery(), std::vector<std::string>{"MeadowScenery hidden"});

  // Level 2 of a 2-level meadow: the widget shows the meadow and, next, the desert.
  world.host.Store().SetInt("level", 1);
  eng::GameObject* widget = world.host.GetEngine().CreateGameObject("Location widget");
  widget->SetActive(false);
  auto* progress = widget->AddComponent<Zarvik::Game::LocationProgress>();
  eng::GameObject* nameObject = world.host.GetEngine().CreateGameObject("Name");
  nameObject->AddComponent<eng::RichText>();
  auto* name = nameObject->AddComponent<Kestrin::UI::BaseMeshText>();
  progress->locationNameText = name;
  widget->SetActive(true);
  EXPECT_EQ(name->GetTextComponent()->GetText(), "The Meadow");
  world.host.Store().SetInt("level", 2);
  widget->SetActive(false);
  widget->SetActive(true);
  EXPECT_EQ(name->GetTextComponent()->GetText(), "The Desert");
}

}  // namespace
