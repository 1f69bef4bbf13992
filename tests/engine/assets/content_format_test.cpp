/*
 * Checks the canonical layout of content files: key order, which vectors become arrays, and when a
 * value stays on one line. The first two tests parse JSON text and format it by content file kind,
 * comparing the result character for character. The last one runs the layout check over a real
 * folder and reads the error it reports. The fixture registers the UI and render types before each
 * test, since the expected order of component and settings fields comes from those types.
 */
#include "engine/assets/content_format.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"
#include "engine/render/particle_system.h"
#include "engine/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ContentFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterUiTypes();  // Text
    eng::RegisterRenderTypes();  // Material
  }
  // The name "f.json" only labels parse errors; nothing is read from disk. The kind matters
  // because it tells the formatter which keys to expect at the top of the file.
  static std::string Format(const std::string& text, eng::ContentFileKind kind) {
    return eng::FormatContent(eng::ParseJson(text, "f.json"), kind);
  }
};

TEST_F(ContentFormat, KeysInDeclaredOrderVectorsAsArraysAndShortValuesOnOneLine) {
  struct Case {
    const char* what;
    eng::ContentFileKind kind;
    const char* in;
    const char* out;
  };
  using K = eng::ContentFileKind;
  // Whether a vector becomes an array depends on the field that holds it as well as on its own
  // keys. "position" with x, y and z turns into [0, 1.5, -10], but "alpha" with x and y stays an
  // object because no known field says it is a vector. A color with only "a" also stays an object,
  // as an array would need the other channels.
  const Case cases[] = {
      {"object keys in entry order, vectors in full become arrays", K::Template,
       R"({"children": [], "scale": {"x": 1, "y": 1, "z": 1}, "name": "A", "position": {"x": 0, "y": 1.5, "z": -10}})",
       "{\n  \"name\": \"A\",\n  \"position\": [0, 1.5, -10],\n  \"scale\": [1, 1, 1],\n  \"children\": []\n}\n"},
      {"component fields in declared order, a partial vector stays an object", K::Template,
       R"({"name": "A", "components": [{"text": "Hi", "$type": "Text", "color": {"a": 0.5}, "fontSize": 20}]})",
       "{\n  \"name\": \"A\",\n  \"components\": [{\"$type\": \"Text\", \"color\": {\"a\": 0.5}, \"text\": \"Hi\", "
       "\"fontSize\": 20}]\n}\n"},
      {"a colour in full", K::Settings, R"({"value": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "$type": "Material"})",
       "{\n  \"$type\": \"Material\",\n  \"value\": {\"r\": 1, \"g\": 0.5, \"b\": 0, \"a\": 1}\n}\n"},
      {"settings: a field's records and their vectors", K::Settings,
       R"({"colors": [{"value": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "name": "_Color"}], "shader": "Game/Tile", "$type": "Material"})",
       "{\n  \"$type\": \"Material\",\n  \"shader\": \"Game/Tile\",\n  \"colors\": [{\"name\": \"_Color\", \"value\": [1, 0.5, 0, 1]}]\n}\n"},
      {"override values take the shape of the field they name; their order stays", K::Scene,
       R"({"objects": [{"overrides": {"Face/Image.color": {"r": 1, "g": 1, "b": 1, "a": 1}, "Face/position": {"x": 1, "y": 2, "z": 3},
           "Face/position.y": 2, "RectTransform.sizeDelta": {"x": 1, "y": 2}}, "$template": "UI/Button"}]})",
       "{\n  \"objects\": [\n    {\n      \"$template\": \"UI/Button\",\n      \"overrides\": {\n"
       "        \"Face/Image.color\": [1, 1, 1, 1],\n        \"Face/position\": [1, 2, 3],\n        \"Face/position.y\": 2,\n"
       "        \"RectTransform.sizeDelta\": [1, 2]\n      }\n    }\n  ]\n}\n"},
      {"unknown keys after the known ones, as written; a record with x and y is not a vector", K::Template,
       R"({"zeta": 1, "name": "A", "alpha": {"x": 1, "y": 2}})",
       "{\n  \"name\": \"A\",\n  \"zeta\": 1,\n  \"alpha\": {\"x\": 1, \"y\": 2}\n}\n"},
      {"project keys", K::Project, R"({"tags": [], "fixedDeltaTime": 0.02, "buildScenes": ["scenes/a.scene.json"]})",
       "{\n  \"buildScenes\": [\"scenes/a.scene.json\"],\n  \"tags\": [],\n  \"fixedDeltaTime\": 0.02\n}\n"},
      {"an empty file object", K::Other, "{}", "{}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string once = Format(c.in, c.kind);
    EXPECT_EQ(once, c.out);
    // The output must be a fixed point. Otherwise a file just rewritten by the formatter could
    // still fail the layout check.
    EXPECT_EQ(Format(once, c.kind), once) << "formatting twice changes nothing";
  }
}

TEST_F(ContentFormat, ALineThatWouldPassOneHundredTwentyColumnsOpensUp) {
  // With indent and punctuation, the component holding 40 letters takes 74 columns and stays on
  // one line. The one holding 100 letters would take 133, so it opens up, and its text line is
  // then 116 columns wide.
  const std::string shortLabel(40, 'a'), longLabel(100, 'b');
  const std::string text = Format(R"({"name": "A", "components": [{"$type": "Text", "text": ")" + shortLabel +
                                      R"("}, {"$type": "Text", "text": ")" + longLabel + R"("}]})",
                                  eng::ContentFileKind::Template);
  EXPECT_EQ(text, "{\n  \"name\": \"A\",\n  \"components\": [\n    {\"$type\": \"Text\", \"text\": \"" + shortLabel +
                      "\"},\n    {\n      \"$type\": \"Text\",\n      \"text\": \"" + longLabel + "\"\n    }\n  ]\n}\n");
  std::size_t longest = 0;
  // Measures each line without its newline. Only text that ends in a newline is counted, so the
  // loop relies on the formatter closing the last line.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    longest = std::max(longest, end - start);
  EXPECT_LE(longest, 120u);
}

TEST_F(ContentFormat, TheLayoutCheckNamesTheFileAndTheCommandThatFixesIt) {
  eng::testing::TempFolder dir;
  fs::create_directories(dir / "content/scenes");
  eng::testing::WriteBytes(dir / "content/scenes/a.scene.json", R"({"objects": []})");
  // This file is already canonical, so exactly one error shows that the check passes over good
  // files. The scene above is written on a single line, while a non-empty top-level object is
  // expected to be opened up.
  eng::testing::WriteBytes(dir / "content/project.json", "{\n  \"tags\": []\n}\n");
  const auto errors = eng::CheckContentLayout(dir / "content");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].File(), "content/scenes/a.scene.json");
  // The error names the file from the content folder's own name on, but the command holds the path
  // as the test built it, so it can be run as printed.
  EXPECT_EQ(errors[0].Problem(), "not in the canonical layout; rewrite it with: content-check --format " +
                                     (dir / "content/scenes/a.scene.json").string());
}

}  // namespace
