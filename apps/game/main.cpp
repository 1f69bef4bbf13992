// The game executable: a window where there is a display, otherwise a headless run. Either way the
// start-up services come up, the start scene loads from content/ and the frame loop runs; headless, it
// prints what happens.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/options.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/curl/curl_http_client.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/player_store.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/text_metrics.h"
#include "framework/core/auto_loader.h"
#include "framework/core/framework_types.h"
#include "framework/core/scriptable_manager.h"
#include "tools/race_driver/play_through.h"
#include "tools/tools_types.h"

namespace {

enum class Mode { Headless, Window, Offscreen };

/// Game seconds a played level may take at most before a play-through gives up.
constexpr double kPlayThroughSecondsPerLevel = 120;

std::string DefaultContentDir() {
  if (const char* env = std::getenv("GAME_CONTENT_DIR"); env && *env) return env;
  return std::string(GAME_SOURCE_DIR) + "/content";
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

Mode ChooseMode(const game_app::Options& options) {
  if (options.headless) return Mode::Headless;
  const bool display = eng::SdlWindow::HasDisplay();
  if (!options.screenshot.empty()) return display ? Mode::Window : Mode::Offscreen;
  return display ? Mode::Window : Mode::Headless;
}

eng::PlayerStore OpenStore(const game_app::Options& options) {
  // A store that cannot be opened never stops the game: the run goes on in memory.
  eng::PlayerStore player;
  if (auto folder = eng::DataFolder::Resolve(options.dataDir)) {
    eng::DataFolder::SetRunFolder(folder.path);
    player = eng::OpenPlayerStore(folder.path);
  } else {
    eng::Log::Error(folder.error);
    player.store = std::make_shared<eng::MemoryKeyValueStore>();
  }
  return player;
}

int Run(const game_app::Options& options) {
  const auto started = std::chrono::steady_clock::now();
  const std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
  if (const auto problem = game_app::ContentFolderProblem(contentDir)) {
    std::fprintf(stderr, "game: content folder '%s' %s\n", contentDir.c_str(), problem->c_str());
    return 1;
  }
  const Mode mode = ChooseMode(options);
  const bool drawing = mode != Mode::Headless;
  const bool report = !options.quiet;

  eng::RegisterPhysicsTypes();
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();
  eng::ProjectSettings project = eng::LoadProject(contentDir);
  // --scene: the named content scene replaces build index 0 as the first scene. One outside the build
  // list is added after it, so the build indices of the listed scenes stay what the game expects.
  std::vector<std::string> buildScenes = project.buildScenes;
  int startScene = 0;
  if (!options.scene.empty()) {
    const std::string path = "scenes/" + options.scene + ".scene.json";
    if (!std::filesystem::is_regular_file(std::filesystem::path(contentDir) / path)) {
      std::fprintf(stderr, "game: unknown scene '%s': there is no %s in '%s'\n", options.scene.c_str(),
                   path.c_str(), contentDir.c_str());
      return 1;
    }
    const auto found = std::find(buildScenes.begin(), buildScenes.end(), path);
    startScene = static_cast<int>(found - buildScenes.begin());
    if (found == buildScenes.end()) buildScenes.push_back(path);
  }
  eng::ResourcesOptions resourceOptions;
  resourceOptions.project = &project;
  eng::Resources resources(contentDir, resourceOptions);
  // A scene that cannot load stops start-up, as any other broken content file does.
  eng::CheckSceneFiles(contentDir, buildScenes, {.project = &project, .activate = false});

  eng::PlayerStore player = OpenStore(options);
  if (report)
    std::printf("saved data: %s (%s)\n", player.path.empty() ? "none" : player.path.string().c_str(),
                eng::PlayerStoreBackendName(player.backend));

  eng::EngineConfig config;
  config.store = player.store;
  config.contentRoot = contentDir;
  config.seed = options.seed;
  config.fixedDeltaTime = project.fixedDeltaTime;
  eng::Engine engine(config);
  eng::ApplyProject(engine, project);

  // The engine owns the window, the renderer and the sound device as modules and closes them with itself,
  // the renderer before the window whose GL context it draws with.
  eng::SdlWindow* window = nullptr;
  eng::GlRenderer* renderer = nullptr;
  if (drawing) {
    eng::SdlWindow::Options wo;
    wo.offscreen = mode == Mode::Offscreen;
    window = &engine.AddModule<eng::SdlWindow>(wo);
    eng::TextMetrics::SetCurrent(
        eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
    renderer = &engine.AddModule<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress);
    if (mode == Mode::Window) engine.AddModule<eng::AudioModule>(std::make_unique<eng::SdlAudioBackend>());
    if (report)
      std::printf("drawing %s with %s\n", mode == Mode::Window ? "in a window" : "offscreen",
                  renderer->RendererName().c_str());
  }

  // The publisher SDK stand-in: remote values from content/remote_config.json (when present) and --remote,
  // which wins; analytics notices next to the saved data. A window shows rewarded videos as an overlay;
  // headless, a video rewards itself after its countdown so that rewarded flows still end.
  eng::SimulatedPublisherSdk::Options sdkOptions;
  sdkOptions.face = drawing ? eng::SimulatedPublisherSdk::Face::Overlay : eng::SimulatedPublisherSdk::Face::Scripted;
  sdkOptions.autoGrant = !drawing;
  sdkOptions.readyDelaySeconds = 0.5f;
  sdkOptions.rewardedAvailableWhenReady = true;
  if (const auto remoteFile = std::filesystem::path(contentDir) / "remote_config.json";
      std::filesystem::exists(remoteFile))
    sdkOptions.remote.LoadFile(remoteFile);
  for (const auto& [key, value] : options.remote) sdkOptions.remote.SetFlag(key, value);
  std::string analyticsPath = "memory";
  if (!player.path.empty()) {
    auto sink = std::make_shared<eng::FileAnalyticsSink>(player.path.parent_path() / eng::FileAnalyticsSink::kFileName);
    analyticsPath = sink->Path().string();
    sdkOptions.analytics = std::move(sink);
  }
  auto simulated = std::make_unique<eng::SimulatedPublisherSdk>(std::move(sdkOptions));
  const eng::SimulatedPublisherSdk& sdk = *simulated;
  engine.AddModule<eng::SdkModule>(std::move(simulated));
  if (report)
    std::printf("publisher SDK: stand-in (%s), analytics to %s, remote values: %s\n", sdk.FaceName().c_str(),
                analyticsPath.c_str(), sdk.Remote().Describe().c_str());
  // Real HTTP for the run; declared after the engine, so its worker is joined before the engine goes.
  eng::HttpClientScope http(std::make_unique<eng::CurlHttpClient>());
  engine.SetBootHook([](eng::Engine&) { Kestrin::AutoLoader::LoadAutoLoadableObjects(); });
  // Mouse, fingers and keys into the engine; the window pumps them at the platform-events stage.
  std::unique_ptr<eng::SdlInput> input;
  if (window) input = std::make_unique<eng::SdlInput>(*window, engine);

  long frame = 0;
  engine.Scenes().AddLoadedListener(nullptr, [&](eng::Scene& s, eng::LoadSceneMode loadMode) {
    if (report)
      std::printf("frame %ld: scene '%s' (build index %d) loaded %s, %zu objects\n", frame, s.GetName().c_str(),
                  s.GetBuildIndex(), loadMode == eng::LoadSceneMode::Single ? "alone" : "additively",
                  s.ObjectCount());
  });

  if (!options.scene.empty()) engine.Scenes().SetBuildScenes({});  // so Start loads nothing of its own
  engine.Start();
  if (!options.scene.empty()) {
    engine.Scenes().SetBuildScenes(buildScenes);
    engine.Scenes().LoadScene(startScene, eng::LoadSceneMode::Single);
  }
  // --levels: the levels play by themselves (the race driver presses Play, the autopilot steers the player
  // against the bots); every state switch is one line.
  std::unique_ptr<Tools::PlayThrough> playThrough;
  if (options.levels)
    playThrough = std::make_unique<Tools::PlayThrough>(*options.levels, [](const std::string& line) {
      std::printf("%s\n", line.c_str());
    });
  if (report) {
    std::printf("start-up services, in order: %s\n", Join(Kestrin::AutoLoader::Started()).c_str());
    std::printf("settings assets loaded: %zu\n", Kestrin::ScriptableManager::Count());
  }

  // Headless and offscreen runs step a fixed delta for a known number of frames; a window runs on the
  // clock until it is closed, unless frames or seconds were asked for.
  std::optional<long> frames;
  if (options.frames) {
    frames = *options.frames;
  } else if (options.seconds) {
    frames = game_app::FramesFor(*options.seconds, options.delta);
  } else if (playThrough) {
    // A level that never ends must not hold the run for ever.
    frames = game_app::FramesFor(kPlayThroughSecondsPerLevel * *options.levels, options.delta);
  } else if (mode == Mode::Headless) {
    frames = 300;
  } else if (!options.screenshot.empty()) {
    frames = 30;
  }

  double firstFrameMs = 0;
  auto last = std::chrono::steady_clock::now();
  for (frame = 1; !frames || frame <= *frames; ++frame) {
    if (window && window->QuitRequested()) break;
    float delta = static_cast<float>(options.delta);
    if (mode == Mode::Window && !options.frames && !options.seconds) {
      const auto now = std::chrono::steady_clock::now();
      delta = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    if (frames && frame == *frames && renderer && !options.screenshot.empty())
      renderer->RequestScreenshot(options.screenshot);
    engine.Step(delta);
    if (playThrough && playThrough->Done()) break;
    if (frame == 1)
      firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }

  if (playThrough) {
    if (!playThrough->Done()) {
      std::fprintf(stderr, "game: the play-through ended after %d of %d levels: the run's frames ran out\n",
                   playThrough->LevelsPlayed(), *options.levels);
      return 1;
    }
  }
  const auto& t = engine.GetTime();
  std::printf("ran %lld frames: %.3f s of game time; first frame done %.1f ms after start\n",
              static_cast<long long>(t.frameCount), t.time, firstFrameMs);
  if (renderer) {
    const auto& stats = renderer->LastFrameStats();
    std::printf("last frame: %d draw calls, %d meshes, %d UI quads\n", stats.drawCalls, stats.meshInstances,
                stats.uiQuads);
  }
  if (!options.screenshot.empty()) std::printf("screenshot: %s\n", options.screenshot.c_str());
  for (auto* s : engine.Scenes().LoadedScenes())
    std::printf("  scene '%s': %zu objects\n", s->GetName().c_str(), s->ObjectCount());
  if (playThrough)
    for (const auto& line : Tools::PlayThrough::StoredLines(*player.store)) std::printf("%s\n", line.c_str());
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
  int code = 1;
  try {
    code = Run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game: start-up failed: %s\n", e.what());
  }
  return code;
}
