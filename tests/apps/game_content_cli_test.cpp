// Broken and hostile content through the real executables: the game stops start-up with exit code 1 and a
// message naming the file and the field; content-check lists the problem and exits 1. Neither crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/content_format.h"
#include "engine/assets/json_io.h"
#include "framework/core/framework_types.h"
#include "tests/apps/game_runner.h"
#include "tools/tools_types.h"

namespace {

namespace fs = std::filesystem;
using game_tests::RunResult;

// Builds well-formed JSON of bare nested arrays: Nested(2) gives "[[]]". The brackets balance, so
// a refusal of the result comes from its depth and not from its syntax. `depth` must not be
// negative, as the cast would turn it into a huge length.
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Builds a well-formed scene in which each object is the sole child of the one before:
// DeepChildren(1) gives {"objects": [{"name": "n", "children": []}]}. The second loop closes one
// list and one object for each level the first loop opened, so both must run the same number of
// times.
std::string DeepChildren(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// A copy of the game's content with one path replaced.
class BrokenContent {
 public:
  // Each instance copies the whole content into its own folder, so a case breaks just one path and
  // neither the source tree nor the next case sees the change.
  BrokenContent() { fs::copy(fs::path(GAME_SOURCE_DIR) / "content", Root(), fs::copy_options::recursive); }
  std::string Root() const { return dir_.String() + "/content"; }
  // Clearing the path first lets a file take the place of a folder, and a missing path is no
  // error. Parent folders are made for files the content does not have yet. Binary mode keeps the
  // newlines exact for the layout checks, and the temporary stream closes at the end of its
  // statement, so the text is on disk before a program is started on it.
  void Write(const std::string& relative, const std::string& text) const {
    fs::remove_all(Root() + "/" + relative);
    fs::create_directories(fs::path(Root() + "/" + relative).parent_path());
    std::ofstream(Root() + "/" + relative, std::ios::binary) << text;
  }
  // The file must go first: create_directories fails where a regular file already has the name.
  void MakeFolder(const std::string& relative) const {
    fs::remove_all(Root() + "/" + relative);
    fs::create_directories(Root() + "/" + relative);
  }

 private:
  eng::testing::TempFolder dir_{"game-content"};
};

// Two frames bound the run, so content that loads after all shows up as a wrong exit code instead
// of a game that keeps running. The data folder is static, made at the first call and shared by
// the later runs of this process.
RunResult RunOn(const BrokenContent& content, const std::string& flags = "") {
  static const eng::testing::TempFolder data("game-content-data");
  return game_tests::RunGame("--headless --frames 2 --content " + content.Root() + " --data-dir " + data.String() + " " +
                             flags);
}

TEST(GameContentCliTest, ContentThatCannotLoadStopsStartUpNamingFileAndField) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;  // empty: the path becomes a folder
    // Looked for as a substring of the output. The rows for deep nesting give just the start of
    // the field's path, so they hold however much of the rest is printed.
    std::string message;
    std::string flags = "";
  };
  // The two fixedDeltaTime rows reach different checks: 1e400 does not fit a double at all, while
  // 1e-30 does but lies below the allowed 0.0001. In the log type row the valid 0 comes first, so
  // the message has to name index 1.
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
      {"a log type outside its enumeration", "resources/Settings/KestrinLogTypes.json",
       R"({"$type": "KestrinLogTypeScriptable", "logTypes": [0, 7]})",
       R"(resources/Settings/KestrinLogTypes.json: field "logTypes[1]": expected a number from 0 to 4, got 7)"},
      {"a value the engine cannot take", "project.json",
       R"({"buildScenes": ["scenes/start.scene.json"], "fixedDeltaTime": 1e-30})",
       R"(project.json: field "fixedDeltaTime": expected a number from 0.0001 to 1, got 1e-30)"},
      {"arrays 60,000 deep", "resources/Settings/KestrinLogTypes.json",
       R"({"$type": "KestrinLogTypeScriptable", "logTypes": )" + Nested(60000) + "}",
       R"(resources/Settings/KestrinLogTypes.json: field "logTypes[0][0][0])"},
      {"children 20,000 deep", "scenes/start.scene.json", DeepChildren(20000),
       R"(scenes/start.scene.json: field "objects[0].children[0].children[0])"},
      {"a level list that loops from past its end", "resources/Settings/GameSettings.json",
       R"({"$type": "GameSettings", "rewardSettings": {"rewardsForPlace": [3, 2, 1], "brickRewardForPlace": [3, 2, 1]},
           "levelSettingsGroups": [{"loopLevelsFromLevel": 40, "levels": ["Levels/Default01"]}]})",
       R"(resources/Settings/GameSettings.json: field "levelSettingsGroups[0].loopLevelsFromLevel": is 40)"},
      {"project.json as a folder", "project.json", "", "project.json: is a folder, not a file"},
      {"remote_config.json as a folder", "remote_config.json", "", "remote_config.json: is a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BrokenContent content;
    if (c.text.empty()) content.MakeFolder(c.file);
    else content.Write(c.file, c.text);
    const RunResult r = RunOn(content, c.flags);
    // A crash cannot pass for a refusal: a process ended by a signal gives -1, or 128 plus the
    // signal's number if the shell reports it. The output is cut to 2000 characters to keep a
    // failure readable.
    EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 2000);
    // This is how the JSON library's own exception texts begin; finding it would mean one was
    // printed raw in place of the file and field message.
    EXPECT_EQ(r.out.find("[json.exception"), std::string::npos) << r.out.substr(0, 2000);
    // The 60,000 deep arrays alone are 120,000 characters, so echoing the value would break this
    // limit.
    EXPECT_LT(r.out.size(), 2000u) << "no value dumped whole";
  }
}

// Works as RunGame does, for the content-check program. If the pipe cannot be opened, the result
// keeps its exit code of -1, which matches none of the codes expected here.
RunResult RunContentCheck(const std::string& args) {
  RunResult r;
  FILE* p = popen((std::string(CONTENT_CHECK_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (auto n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // pclose comes after reading to the end, so the program is not cut off while still writing. It
  // returns a wait status and not the exit code: an exit with 1 typically arrives as 256, hence
  // the macros.
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Reads the bytes unchanged, newlines included, for exact comparison. A file that cannot be opened
// gives an empty string.
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameContentCliTest, TheShippedContentIsInTheLayoutAndReformatsToItself) {
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();
  const fs::path content = fs::path(GAME_SOURCE_DIR) / "content";
  // The messages are gathered so that a failure prints every problem and not just a count.
  std::vector<std::string> problems;
  for (const auto& e : eng::CheckContentLayout(content)) problems.push_back(e.what());
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  // From one long line back to the same file.
  const fs::path widgets = content / "scenes/widgets.scene.json";
  const std::string text = eng::ReadTextFile(widgets, "widgets");
  // Passing through JsonText drops the file's own line breaks, so the equality has to come from
  // the formatter. The comparison is exact: a different spacing or number spelling fails it.
  EXPECT_EQ(eng::FormatContent(eng::ParseJson(eng::JsonText(eng::ParseJson(text, "w")), "w"), eng::ContentFileKind::Scene),
            text);
}

// The steps share one copy of the content and depend on their order: the check refuses the scene,
// --format rewrites it, and the same check then passes.
TEST(GameContentCliTest, ContentCheckRefusesAFileOutOfLayoutAndFormatRewritesIt) {
  BrokenContent content;
  const std::string scene = content.Root() + "/scenes/main.scene.json";
  // Valid JSON that is wrong in layout alone: it is all on one line, and the position is an object
  // where the rewritten file has the array [0, 1, 2].
  content.Write("scenes/main.scene.json", R"({"objects":[{"name":"Lobby"},{"name":"Level Root","position":{"x":0,"y":1,"z":2}}]})");
  RunResult r = RunContentCheck(content.Root());
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("content/scenes/main.scene.json: not in the canonical layout; rewrite it with: content-check "
                       "--format " + scene),
            std::string::npos)
      << r.out;

  // project.json is already in the layout, so it counts among the two files but not among those
  // rewritten.
  r = RunContentCheck("--format " + scene + " " + content.Root() + "/project.json");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("1 of 2 files rewritten"), std::string::npos) << r.out;
  EXPECT_EQ(Read(scene),
            "{\n  \"objects\": [\n    {\"name\": \"Lobby\"},\n    {\"name\": \"Level Root\", \"position\": [0, 1, 2]}\n  ]\n}\n");
  r = RunContentCheck(content.Root());
  EXPECT_EQ(r.exitCode, 0) << r.out;

  // A file that is not JSON is named and left as it is.
  content.Write("scenes/main.scene.json", "{\"objects\": [");
  r = RunContentCheck("--format " + scene);
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find(scene + ": malformed JSON"), std::string::npos) << r.out;
  EXPECT_EQ(Read(scene), "{\"objects\": [");
  // With no file to format the exit code is 2, distinct from the 1 given for bad content.
  EXPECT_EQ(RunContentCheck("--format").exitCode, 2);
}

TEST(GameContentCliTest, ContentCheckListsHostileContentAndExitsOne) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::string message;
  };
  // The bare arrays are the whole scene file, so their path starts at "[0]" with no key before it.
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
    // The whole content folder is checked, so the size limit below covers the full report and not
    // just the expected message.
    const RunResult r = RunContentCheck(content.Root());
    EXPECT_EQ(r.exitCode, 1) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size(), 2000u);
  }
}

}  // namespace
