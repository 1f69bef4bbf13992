// Content an attacker or a broken tool would write: numbers beyond a double, nesting deep enough to blow
// the stack, huge values in messages, and values the engine cannot take. Each is refused as a ContentError
// naming the file and the field, never a crash or a library exception.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content_check.h"
#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/testing/temp_folder.h"

namespace {

using eng::testing::TempFolder;
using eng::testing::WriteBytes;

// Wraps inner in depth pairs of brackets, so Nested(2) is [[1]] and depth 0 gives inner alone. The
// depth must not be negative, because the cast would turn it into a huge length.
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// Where and why ParseJson refused, or "accepted".
std::string Refusal(const std::string& text) {
  try {
    eng::ParseJson(text, "content/x.json");
    return "accepted";
  } catch (const eng::ContentError& e) {
    // Checked here so that each refusal passing through this helper also proves that the file name
    // was carried along.
    EXPECT_EQ(e.File(), "content/x.json");
    return e.Field() + ": " + e.Problem();
  }
}

TEST(HostileJson, NumbersBeyondADoubleAndDeepNestingAreRefusedWithTheField) {
  struct Case {
    std::string text;
    std::string refusal;  // the start of "field: problem"
  };
  // The depths 256 and 257 pin the limit from both sides. Where text is nested too deeply, the
  // expected string holds only the first steps of the field path, since the message shortens the
  // rest.
  const Case cases[] = {
      {R"({"fixedDeltaTime": 1e400})", "fixedDeltaTime: a number too large for a double: 1e400"},
      {R"({"a": {"steps": [1, 2, -1e400]}})", "a.steps[2]: a number too large for a double: -1e400"},
      {"[1e999]", "[0]: a number too large for a double: 1e999"},
      {Nested(60000), "[0][0][0]"},
      {R"({"children": )" + Nested(300) + "}", "children[0][0][0]"},
      {Nested(256), "accepted"},
      {Nested(257), "[0][0][0]"},
      {"1e-400", "accepted"},  // underflows to 0, which a double holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const std::string got = Refusal(c.text);
    // Compares only as much of the answer as the case spells out. For a short case that is the
    // whole message, apart from anything that might follow it.
    EXPECT_EQ(got.substr(0, c.refusal.size()), c.refusal) << got;
    // Picks out the deep cases by length: Nested(257) is 515 characters long. Nested(256) has 513
    // and passes the size test too, so the accepted case must be ruled out separately.
    if (c.text.size() > 500 && c.refusal != "accepted") {
      EXPECT_TRUE(got.ends_with("...: nested deeper than 256 arrays and objects")) << got;
      EXPECT_LT(got.size(), 150u);
    }
  }
}

TEST(HostileJson, MessagesShowOnlyAShortPrefixOfAValue) {
  // Built in code, so no parser limit stands in the way: the description must not walk it all.
  eng::Json deep = eng::Json::array();
  // Each round moves the value built so far into a new array. A copy would walk the whole nesting
  // again in each round, and would recurse once per level.
  for (int i = 0; i < 100000; ++i) {
    eng::Json outer = eng::Json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  // One value for each way to be large: a long string, a long array, and an object whose single
  // key is long. A description that shortened only values would still print the key in full.
  const eng::Json big[] = {eng::Json(std::string(1 << 20, 'x')), eng::Json(std::vector<int>(100000, 7)),
                           eng::Json{{std::string(1 << 16, 'k'), 1}}};
  for (const eng::Json* value : std::initializer_list<const eng::Json*>{&deep, &big[0], &big[1], &big[2]}) {  // copying `deep` would recurse
    const std::string text = eng::DescribeJson(*value);
    // The limit of 63 characters includes the closing dots.
    EXPECT_LE(text.size(), 63u) << text;
    EXPECT_TRUE(text.ends_with("...")) << text;
  }
  // A long token in malformed text does not come back whole either.
  const std::string got = Refusal("[\"" + std::string(100000, 'y') + "\" x]");
  EXPECT_NE(got.find("malformed JSON"), std::string::npos);
  // The token alone is 100000 characters long, so this bound can hold only if the message cuts it.
  EXPECT_LT(got.size(), 300u);
}

TEST(HostileJson, ReadingDeepNestingThroughATypedFieldStopsAtTheParser) {
  std::vector<std::vector<int>> grid;
  eng::ReadContext ctx("content/resources/Settings/Grid.json");
  try {
    // A grid of two levels could not hold this text in any case. The problem expected below is the
    // nesting one, which shows that the text is refused while parsing, before the typed reader
    // compares it with the field.
    eng::FromJsonText(Nested(60000), grid, ctx);
    FAIL() << "accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.File(), "content/resources/Settings/Grid.json");
    EXPECT_NE(e.Problem().find("nested deeper"), std::string::npos) << e.what();
  }
}

// A content folder with the game's project and one file changed.
class HostileContent : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterRenderTypes();
    eng::RegisterUiTypes();
    eng::RegisterPhysicsTypes();
    // This project and its one scene form a valid baseline. The tests expect exactly one problem
    // after changing one file, so anything wrong here would add to each of their counts.
    WriteBytes(dir / "project.json", R"({"buildScenes": ["scenes/a.scene.json"], "layers": {"0": "Default", "5": "UI"}})");
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "resources");
    WriteBytes(dir / "scenes/a.scene.json", R"({"objects": [{"name": "A"}]})");
  }
  // The problems the content check finds, as "file: field: problem".
  std::vector<std::string> Problems() {
    std::vector<std::string> out;
    for (const auto& e : eng::CheckContent(dir.Path()).errors)
      out.push_back(e.File().substr(e.File().find('/') + 1) + ": " + e.Field() + ": " + e.Problem());
    return out;
  }
  // The problems with `file` holding `text`, which is put back as it was afterwards.
  std::vector<std::string> ProblemsWith(const std::string& file, const std::string& text) {
    // Empty bytes are taken to mean that the file did not exist, so it is removed afterwards
    // instead of being written back. A file that was there but empty would be removed as well.
    const std::string before = eng::testing::ReadBytes(dir / file);
    // Cases may name a folder that SetUp did not make, such as resources/Settings. It stays behind
    // after the file is removed.
    std::filesystem::create_directories((dir / file).parent_path());
    WriteBytes(dir / file, text);
    auto problems = Problems();
    if (before.empty()) std::filesystem::remove(dir / file);
    else WriteBytes(dir / file, before);
    return problems;
  }
  TempFolder dir;
};

TEST_F(HostileContent, EveryKindOfContentFileNamesItselfAndTheField) {
  struct Case {
    const char* file;
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"project.json", R"({"buildScenes": ["scenes/a.scene.json"], "fixedDeltaTime": 1e400})",
       "project.json: fixedDeltaTime: a number too large for a double: 1e400"},
      {"scenes/a.scene.json", R"({"objects": [{"name": "A", "position": {"x": 1e400}}]})",
       "scenes/a.scene.json: objects[0].position.x: a number too large for a double: 1e400"},
      {"resources/Settings/Log.json", R"({"$type": "KestrinLogTypeScriptable", "logTypes": [1, 2e400]})",
       "resources/Settings/Log.json: logTypes[1]: a number too large for a double: 2e400"},
      {"resources/T.tpl.json", R"({"name": "T", "children": )" + Nested(1000) + "}",
       "resources/T.tpl.json: children[0][0][0]"},
      {"scenes/a.scene.json",
       R"({"objects": [)" + [] {
         // Each repetition opens an object and an array, so 20000 of them nest 40000 levels deep.
         // The refusal has to come from the depth limit, long before the innermost object.
         std::string s;
         for (int i = 0; i < 20000; ++i) s += R"({"name": "n", "children": [)";
         for (int i = 0; i < 20000; ++i) s += "]}";
         return s;
       }() + "]}",
       "scenes/a.scene.json: objects[0].children[0].children[0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto problems = ProblemsWith(c.file, c.text);
    // Stops the test when the count is wrong, because the next lines read problems[0]. A count
    // above one would mean that a single mistake is reported again by a later step.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].substr(0, c.problem.size()), c.problem) << problems[0];
    EXPECT_LT(problems[0].size(), 400u);
  }
}

TEST_F(HostileContent, ValuesTheEngineCannotTakeAreRefused) {
  struct Case {
    const char* file;
    const char* text;
    const char* problem;
  };
  // These numbers all fit in a double, so parsing accepts them and the range of the field refuses
  // them. Messages show the value as it was parsed: -5 stays an integer, while 1e9 is a
  // floating-point number and comes back as 1000000000.0. A bad element of an array is named by
  // its index, as in size[1].
  const Case cases[] = {
      {"project.json", R"({"fixedDeltaTime": 1e30})",
       "project.json: fixedDeltaTime: expected a number from 0.0001 to 1, got 1e+30"},
      {"project.json", R"({"fixedDeltaTime": 1e-30})",
       "project.json: fixedDeltaTime: expected a number from 0.0001 to 1, got 1e-30"},
      {"scenes/a.scene.json", R"({"objects": [{"name": "C", "components": [{"$type": "Camera", "fieldOfView": -5}]}]})",
       "scenes/a.scene.json: objects[0].components[0].fieldOfView: expected a number from 1 to 179, got -5"},
      {"scenes/a.scene.json",
       R"({"objects": [{"name": "T", "components": [{"$type": "MeshFilter", "shape": "hexagon", "radius": -1}]}]})",
       "scenes/a.scene.json: objects[0].components[0].radius: expected a number from 0 to 10000, got -1"},
      {"scenes/a.scene.json",
       R"({"objects": [{"name": "T", "components": [{"$type": "MeshFilter", "shape": "hexagon", "radius": 1e9}]}]})",
       "scenes/a.scene.json: objects[0].components[0].radius: expected a number from 0 to 10000, got 1000000000.0"},
      {"scenes/a.scene.json",
       R"({"objects": [{"name": "T", "components": [{"$type": "MeshFilter", "shape": "box", "size": [1, -2, 1]}]}]})",
       "scenes/a.scene.json: objects[0].components[0].size[1]: expected a number from 0 to 10000, got -2"},
      {"scenes/a.scene.json",
       R"({"objects": [{"name": "B", "components": [{"$type": "SphereCollider", "radius": -0.5}]}]})",
       "scenes/a.scene.json: objects[0].components[0].radius: expected a number from 0 to 10000, got -0.5"},
      {"resources/Materials/M.json", R"({"$type": "Material", "shader": "Game/Nope"})",
       R"(resources/Materials/M.json: shader: expected one of "Game/Tile", "Sprites/Default", got "Game/Nope")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto problems = ProblemsWith(c.file, c.text);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], c.problem);
  }
  // With each file put back, the folder must be free of problems again. This also proves that the
  // baseline itself was valid, so the problems above came from the changed files.
  EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(HostileContent, AFolderWhereAFileBelongsIsNamedAsSuch) {
  // The file has to go first, because a folder cannot be created at a path that a file already
  // holds.
  std::filesystem::remove(dir / "project.json");
  std::filesystem::create_directories(dir / "project.json");
  try {
    eng::LoadProject(dir.Path());
    FAIL() << "accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Problem(), "is a folder, not a file");
    // Only the end is compared, since the path leading to the temporary folder differs between
    // runs.
    EXPECT_TRUE(e.File().ends_with("/project.json")) << e.what();
  }
}

TEST(MathTypes, ReadFromArraysAsFromObjects) {
  struct Shapes {
    eng::Vector2 v2;
    eng::Vector3 v3;
    eng::Vector4 v4;
    eng::Vector2Int i2;
    eng::Vector3Int i3;
    eng::Quaternion q;
    eng::Color c;
    std::vector<eng::Vector3> path;
    static void DescribeFields(eng::Fields<Shapes>& f) {
      f("v2", &Shapes::v2)("v3", &Shapes::v3)("v4", &Shapes::v4)("i2", &Shapes::i2)("i3", &Shapes::i3)("q", &Shapes::q)(
          "c", &Shapes::c)("path", &Shapes::path);
    }
  } s;
  // The "path" list mixes both forms, so the choice between array and object is made for each
  // element and not once for the whole field.
  eng::FromJsonText(R"({"v2": [1, 2], "v3": [0, 1, -10], "v4": [1, 2, 3, 4], "i2": [-1, 2], "i3": [1, 2, 3],
                        "q": [0, 0, 0, 1], "c": [1, 0.5, 0.25, 1], "path": [[1, 2, 3], {"x": 4, "y": 5, "z": 6}]})",
                    s);
  // Reading accepts both forms, but this writer gives objects back whichever form came in. Integer
  // vectors keep plain integers, while float ones show 1.0.
  EXPECT_EQ(eng::ToJsonText(s),
            R"({"v2":{"x":1.0,"y":2.0},"v3":{"x":0.0,"y":1.0,"z":-10.0},"v4":{"x":1.0,"y":2.0,"z":3.0,"w":4.0},)"
            R"("i2":{"x":-1,"y":2},"i3":{"x":1,"y":2,"z":3},"q":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
            R"("c":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},"path":[{"x":1.0,"y":2.0,"z":3.0},{"x":4.0,"y":5.0,"z":6.0}]})");

  struct Case {
    const char* text;
    const char* field;
    const char* problem;
  };
  // An array of the wrong length is an error of the whole field, so the path is "v3". A wrong
  // element is an error of its own, so the path is "v3[1]".
  const Case cases[] = {
      {R"({"v3": [1, 2]})", "v3", "expected an array of 3 numbers (x, y, z) or an object, got [1,2]"},
      {R"({"c": [1, 1, 1]})", "c", "expected an array of 4 numbers (r, g, b, a) or an object, got [1,1,1]"},
      {R"({"v3": [1, "2", 3]})", "v3[1]", R"(expected a number, got "2")"},
      {R"({"i2": [1.5, 2]})", "i2[0]", "expected an integer, got 1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    eng::ReadContext ctx("f.json");
    try {
      eng::FromJsonText(c.text, s, ctx);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
      EXPECT_EQ(e.Problem(), c.problem);
    }
  }
}

}  // namespace
