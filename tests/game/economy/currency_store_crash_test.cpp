// A credit and its burst on the real store file, with the process killed mid-burst (no destructors, no
// close): the balance, and the old value a corrupt key held, are both there when the game starts again, and
// the counter's first reset shows the balance.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/test_host.h"
#include "engine/ui/text.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/soft_currency_screens.h"

namespace {

namespace fs = std::filesystem;
using eng::SqliteKeyValueStore;

// An engine of the game's own on the store file at `path`.
std::unique_ptr<eng::Engine> EngineOn(const fs::path& path) {
  auto opened = SqliteKeyValueStore::Open(path);
  if (!opened) return nullptr;
  eng::EngineConfig config;
  config.store = std::shared_ptr<eng::KeyValueStore>(std::move(opened.store));
  auto engine = std::make_unique<eng::Engine>(config);
  engine->Start();
  return engine;
}

TEST(CurrencyStoreCrash, ACreditMadeBeforeTheBurstSurvivesTheProcessDyingMidBurst) {
  eng::testing::TempFolder folder;
  const fs::path path = folder.Path() / "player.db";
  {
    auto opened = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(opened) << opened.error;
    opened.store->SetString("gems", "12abc");  // left by a foreign tool
  }

  eng::TestHost::ResetStatics();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto engine = EngineOn(path);
    if (!engine) _exit(3);
    auto* gems = engine->CreateGameObject("Managers")->AddComponent<Zarvik::Game::GemsManager>();
    gems->IncreaseCoinsWithoutNotify(5);
    gems->RequestCoinsPickUpAnimationFrom({0, 0, 0}, 5);
    for (int frame = 0; frame < 30; ++frame) engine->Step(1.0f / 60);  // half a second into the burst
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

  auto engine = EngineOn(path);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->Store().GetInt("gems", -1), 5);
  EXPECT_EQ(engine->Store().GetString("gems.bad", ""), "12abc") << "kept with the write that replaced it";
  engine->CreateGameObject("Managers")->AddComponent<Zarvik::Game::GemsManager>();
  eng::GameObject* counter = engine->CreateGameObject("Gems");
  auto* screen = counter->AddComponent<Zarvik::Global::UI::GemsScreen>();
  eng::GameObject* text = engine->CreateGameObject("Text");
  text->GetTransform()->SetParent(counter->GetTransform());
  screen->text = eng::Ref<eng::Text>(text->AddComponent<eng::Text>());
  screen->OnReset();
  EXPECT_EQ(screen->text->GetText(), "5");
  engine.reset();
  eng::TestHost::ResetStatics();
}

}  // namespace
