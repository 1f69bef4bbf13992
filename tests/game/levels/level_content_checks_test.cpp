// What the content check refuses in tile levels, contents and pooled tiles, each naming its file and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/content_check.h"
#include "game/testing/game_host.h"

namespace {

// Runs the content check over a folder of faulty fixtures and compares what it reports with a
// fixed table. Each error is reduced to a file, a field and a problem text, then the findings are
// sorted and paired with the table by index. File and field must match exactly, while the problem
// text need only contain the expected words.
struct Refusal {
  std::string file;
  std::string field;
  std::string says;
  bool operator<(const Refusal& o) const { return std::tie(file, field, says) < std::tie(o.file, o.field, o.says); }
};

TEST(LevelContentChecks, EachFaultyFixtureIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // Rows stay in ascending order of file, then field, because nothing sorts this table and a
  // misplaced row is paired with the wrong finding.
  const std::vector<Refusal> expected{
      {"Levels/NoContents.tpl.json", "LevelArena", "Tiles/Empty hold no contents"},
      {"Levels/NoSettings.tpl.json", "LevelArena", "needs its content settings"},
      {"Levels/ShapeTwo.tpl.json", "LevelArena.tileShape", "No tiles type with shape 2"},
      {"Levels/TriviaOnColours.tpl.json", "LevelDefaultTrivia", "add a FinishPedestal"},
      {"Levels/TriviaOnColours.tpl.json", "LevelDefaultTrivia.tileContentSettings", "trivia settings"},
      {"Levels/UnknownClass.tpl.json", "components[0].$type", "unknown type \"LevelSprint\""},
      {"Levels/ZeroRotation.tpl.json", "LevelArena.tilesPoints[1].rotation", "zero length"},
      {"Tiles/ColliderObjectWithoutCollider.tpl.json", "TileFallioRect.colliderObj", "holds no collider"},
      {"Tiles/Empty.json", "tilesContent", "list at least one"},
      {"Tiles/EmptyTrivia.json", "triviaTilesContent", "list at least one"},
      {"Tiles/TileWithoutCollider.tpl.json", "TileRect.colliderObj", "object holding its collider"},
      {"Tiles/TileWithoutRenderer.tpl.json", "TileHex.tileRenderer", "renderer"},
  };
  std::vector<Refusal> found;
  for (const auto& e : eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/levels/bad").errors) {
    const auto at = e.File().find("resources/");
    // Skips the 10 characters of "resources/", so ".../resources/Tiles/Empty.json" becomes
    // "Tiles/Empty.json"; a path without that folder is kept whole.
    found.push_back({at == std::string::npos ? e.File() : e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  std::sort(found.begin(), found.end());
  // Fatal, because with more findings than rows the loop would index past the end of expected.
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].file + " " + found[i].field + ": " + found[i].says);
    EXPECT_EQ(found[i].file, expected[i].file);
    EXPECT_EQ(found[i].field, expected[i].field);
    EXPECT_NE(found[i].says.find(expected[i].says), std::string::npos) << "expected: " << expected[i].says;
  }
}

}  // namespace
