// The game executable. Until the window arrives it runs headless: start-up services, the start
// scene from content/, then the frame loop for the frames or seconds asked for, printing what happens.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/game/options.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/player_store.h"
#include "framework/core/auto_loader.h"
#include "framework/core/framework_types.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/events.h"

namespace {

std::string DefaultContentDir() {
  if (const char* env = std::getenv("GAME_CONTENT_DIR"); env && *env) return env;
  return std::string(GAME_SOURCE_DIR) + "/content";
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

int Run(const game_app::Options& options) {
  const auto started = std::chrono::steady_clock::now();
  const std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
  if (!std::filesystem::is_directory(contentDir)) {
    std::fprintf(stderr, "game: content folder '%s' does not exist\n", contentDir.c_str());
    return 1;
  }

  Kestrin::RegisterFrameworkTypes();
  eng::ProjectSettings project = eng::LoadProject(contentDir);
  eng::ResourcesOptions resourceOptions;
  resourceOptions.project = &project;
  eng::Resources resources(contentDir, resourceOptions);

  // A store that cannot be opened never stops the game: the run goes on in memory.
  eng::PlayerStore player;
  if (auto folder = eng::DataFolder::Resolve(options.dataDir)) {
    player = eng::OpenPlayerStore(folder.path);
  } else {
    eng::Log::Error(folder.error);
    player.store = std::make_shared<eng::MemoryKeyValueStore>();
  }
  if (!options.quiet)
    std::printf("saved data: %s (%s)\n", player.path.empty() ? "none" : player.path.string().c_str(),
                eng::PlayerStoreBackendName(player.backend));

  eng::EngineConfig config;
  config.store = player.store;
  config.contentRoot = contentDir;
  config.seed = options.seed;
  config.fixedDeltaTime = project.fixedDeltaTime;
  eng::Engine engine(config);
  eng::ApplyProject(engine, project);
  engine.SetBootHook([](eng::Engine&) { Kestrin::AutoLoader::LoadAutoLoadableObjects(); });

  long frame = 0;
  engine.Scenes().AddLoadedListener(nullptr, [&](eng::Scene& s, eng::LoadSceneMode mode) {
    if (!options.quiet)
      std::printf("frame %ld: scene '%s' (build index %d) loaded %s, %zu objects\n", frame, s.GetName().c_str(),
                  s.GetBuildIndex(), mode == eng::LoadSceneMode::Single ? "alone" : "additively", s.ObjectCount());
  });

  engine.Start();
  if (!options.quiet) {
    std::printf("start-up services, in order: %s\n", Join(Kestrin::AutoLoader::Started()).c_str());
    std::printf("settings assets loaded: %zu\n", Kestrin::ScriptableManager::Count());
  }

  const float delta = static_cast<float>(options.delta);
  const long frames = options.frames ? *options.frames
                      : options.seconds ? static_cast<long>(std::ceil(*options.seconds / options.delta - 1e-9))
                                        : 300;
  double firstFrameMs = 0;
  for (frame = 1; frame <= frames; ++frame) {
    engine.Step(delta);
    if (frame == 1)
      firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }

  const auto& t = engine.GetTime();
  std::printf("ran %lld frames: %.3f s of game time; first frame done %.1f ms after start\n",
              static_cast<long long>(t.frameCount), t.time, firstFrameMs);
  for (auto* s : engine.Scenes().LoadedScenes())
    std::printf("  scene '%s': %zu objects\n", s->GetName().c_str(), s->ObjectCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = game_app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(game_app::HelpText().c_str(), stdout);
    return 0;
  }
  try {
    return Run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game: start-up failed: %s\n", e.what());
    return 1;
  }
}
