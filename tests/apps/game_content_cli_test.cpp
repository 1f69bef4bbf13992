// Broken and hostile content through the real executables: the game stops start-up with exit code 1 and a
// message naming the file and the field; content-check lists the problem and exits 1. Neither crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/apps/game_runner.h"

namespace {

namespace fs = std::filesystem;
using game_tests::RunResult;

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

std::string DeepChildren(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// A copy of the game's content with one path replaced.
class BrokenContent {
 public:
  BrokenContent() { fs::copy(fs::path(GAME_SOURCE_DIR) / "content", Root(), fs::copy_options::recursive); }
  std::string Root() const { return dir_.path + "/content"; }
  void Write(const std::string& relative, const std::string& text) const {
    fs::remove_all(Root() + "/" + relative);
    fs::create_directories(fs::path(Root() + "/" + relative).parent_path());
    std::ofstream(Root() + "/" + relative, std::ios::binary) << text;
  }
  void MakeFolder(const std::string& relative) const {
    fs::remove_all(Root() + "/" + relative);
    fs::create_directories(Root() + "/" + relative);
  }

 private:
  game_tests::TempDir dir_{"game-content"};
};

RunResult RunOn(const BrokenContent& content, const std::string& flags = "") {
  static const game_tests::TempDir data("game-content-data");
  return game_tests::RunGame("--headless --frames 2 --content " + content.Root() + " --data-dir " + data.path + " " +
                             flags);
}

TEST(GameContentCliTest, ContentThatCannotLoadStopsStartUpNamingFileAndField) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;  // empty: the path becomes a folder
    std::string message;
    std::string flags = "";
  };
  const Case cases[] = {
      {"a broken start scene", "scenes/start.scene.json", R"({"objects": [{"name": "A", "components": [{"$type": "Nope"}]}]})",
       R"(scenes/start.scene.json: field "objects[0].components[0].$type": expected a registered component type)"},
      {"a broken later build scene", "scenes/main.scene.json", R"({"objects": [{"name": "A", "tag": 5}]})",
       R"(scenes/main.scene.json: field "objects[0].tag": expected a string, got 5)"},
      {"a broken scene named by --scene", "scenes/broken.scene.json", R"({"objects": [{"nam": "A"}]})",
       R"(scenes/broken.scene.json: field "objects[0].nam": unknown key of an object entry)", "--scene broken"},
      {"a number beyond a double", "project.json",
       R"({"buildScenes": ["scenes/start.scene.json"], "fixedDeltaTime": 1e400})",
       R"(project.json: field "fixedDeltaTime": a number too large for a double: 1e400)"},
      {"a value the engine cannot take", "project.json",
       R"({"buildScenes": ["scenes/start.scene.json"], "fixedDeltaTime": 1e-30})",
       R"(project.json: field "fixedDeltaTime": expected a number from 0.0001 to 1, got 1e-30)"},
      {"arrays 60,000 deep", "resources/Settings/KestrinLogTypes.json",
       R"({"$type": "KestrinLogTypeScriptable", "logTypes": )" + Nested(60000) + "}",
       R"(resources/Settings/KestrinLogTypes.json: field "logTypes[0][0][0])"},
      {"children 20,000 deep", "scenes/start.scene.json", DeepChildren(20000),
       R"(scenes/start.scene.json: field "objects[0].children[0].children[0])"},
      {"project.json as a folder", "project.json", "", "project.json: is a folder, not a file"},
      {"remote_config.json as a folder", "remote_config.json", "", "remote_config.json: is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BrokenContent content;
    if (c.text.empty()) content.MakeFolder(c.file);
    else content.Write(c.file, c.text);
    const RunResult r = RunOn(content, c.flags);
    EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_EQ(r.out.find("[json.exception"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size(), 2000u) << "no value dumped whole";
  }
}

TEST(GameContentCliTest, ContentCheckListsHostileContentAndExitsOne) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a number beyond a double", "remote_config.json", R"({"AB_Meta": 1e400})",
       R"(remote_config.json: field "AB_Meta": a number too large for a double: 1e400)"},
      {"a number beyond a double in a settings file", "resources/Settings/KestrinLogTypes.json",
       R"({"$type": "KestrinLogTypeScriptable", "logTypes": [1e400]})",
       R"(resources/Settings/KestrinLogTypes.json: field "logTypes[0]": a number too large for a double: 1e400)"},
      {"arrays 60,000 deep", "scenes/main.scene.json", Nested(60000),
       R"(scenes/main.scene.json: field "[0][0][0])"},
      {"children 20,000 deep", "scenes/main.scene.json", DeepChildren(20000),
       R"(scenes/main.scene.json: field "objects[0].children[0])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BrokenContent content;
    content.Write(c.file, c.text);
    RunResult r;
    const std::string cmd = std::string(CONTENT_CHECK_BINARY) + " " + content.Root() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    while (auto n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size(), 2000u);
  }
}

}  // namespace
