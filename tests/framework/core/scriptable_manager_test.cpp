/*
 * Checks the registry that hands out one settings asset per type. Each test builds a host and then
 * a Resources object, adds the assets it needs, and only then sets the registry off: by a first
 * lookup, by StaticSetUp or by starting the engine. A missing type fails at its lookup, while two
 * assets of one type already fail the start-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/resources.h"
#include "framework/core/auto_loader.h"
#include "framework/core/scriptable_manager.h"
#include "framework/testing/framework_host.h"

namespace {

using namespace Kestrin;

struct GameSettings : IAutoLoadableScriptable {
  int coins = 0;
};
struct CountdownSettings : IAutoLoadableScriptable {};
// A lookup that also accepted subclasses would find two candidates for GameSettings once this type
// has an asset.
struct DerivedSettings : GameSettings {};

TEST(ScriptableManagerTest, ReturnsTheOneAssetOfExactlyTheAskedType) {
  Kestrin::FrameworkHost host;
  eng::Resources resources;
  auto* game = resources.AddForTests("Settings/Game", std::make_unique<GameSettings>());
  game->coins = 7;
  auto* countdown = resources.AddForTests("Settings/Countdown", std::make_unique<CountdownSettings>());
  auto* derived = resources.AddForTests("Settings/Derived", std::make_unique<DerivedSettings>());
  EXPECT_EQ(&ScriptableManager::GetSettingsAsset<GameSettings>(), game);  // set up on first use
  EXPECT_EQ(&ScriptableManager::GetSettingsAsset<GameSettings>(), game);
  EXPECT_EQ(ScriptableManager::GetSettingsAsset<GameSettings>().coins, 7);
  EXPECT_EQ(&ScriptableManager::GetSettingsAsset<CountdownSettings>(), countdown);
  EXPECT_EQ(&ScriptableManager::GetSettingsAsset<DerivedSettings>(), derived);
  EXPECT_EQ(ScriptableManager::Count(), 3u);
  // The wrapper must lead to the very asset the registry holds, not to a copy, hence the
  // comparison of addresses.
  AutoInitializableScriptable<CountdownSettings> cached;
  EXPECT_EQ(&cached.reference(), countdown);
}

TEST(ScriptableManagerTest, MissingTypeIsAKeyNotFoundError) {
  Kestrin::FrameworkHost host;
  eng::Resources resources;
  ScriptableManager::StaticSetUp();
  try {
    ScriptableManager::GetSettingsAsset<GameSettings>();
    // Reached only if the lookup returned, which would otherwise let the test pass without any
    // error.
    FAIL() << "expected an error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("GameSettings"), std::string::npos) << e.what();
  }
}

TEST(ScriptableManagerTest, TwoAssetsOfOneTypeStopStartUpNamingTheTypeAndBothFiles) {
  Kestrin::FrameworkHost::Options o;
  // The engine must not start by itself, because both assets have to be in place before the
  // registry looks for them.
  o.start = false;
  o.bootFramework = true;
  Kestrin::FrameworkHost host(o);
  eng::Resources resources;
  resources.AddForTests("A/First", std::make_unique<GameSettings>());
  resources.AddForTests("B/Second", std::make_unique<GameSettings>());
  try {
    host.GetEngine().Start();
    FAIL() << "start-up should fail";
  } catch (const std::runtime_error& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("GameSettings"), std::string::npos) << msg;
    EXPECT_NE(msg.find("First"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Second"), std::string::npos) << msg;
  }
  EXPECT_EQ(AutoLoader::Started().size(), 1u);  // nothing after the registry started
  // The failed start must not leave a usable registry. A missing type throws std::out_of_range,
  // which is no runtime_error, so that error would not pass here.
  EXPECT_THROW(ScriptableManager::GetSettingsAsset<GameSettings>(), std::runtime_error);
}

}  // namespace
