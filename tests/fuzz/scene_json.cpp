// A scene file through the scene loader and its check build, against the game's own content (its assets,
// layers and tags), as content-check reads every scene. Every problem must come out as a ContentError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/content_error.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Content {
  eng::Resources resources{GAME_SOURCE_DIR "/content"};
  eng::ProjectSettings project = eng::LoadProject(GAME_SOURCE_DIR "/content");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TheRun();
  static const Content content;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const char* file = "content/scenes/fuzz.scene.json";
  try {
    const eng::SceneFile scene = eng::SceneFile::FromJson(eng::ParseJson(text, file), file);
    eng::CheckSceneFile(scene, {.assets = &content.resources, .project = &content.project, .activate = false});
  } catch (const eng::ContentError& e) {
    fuzz::Reported(e);
  }
  return 0;
}
