// The course as content: what the content check refuses of course volumes, podiums, race levels and fuel
// pick-ups, naming file and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/content_check.h"
#include "game/testing/game_host.h"

namespace {

struct Refusal {
  std::string file;  // below resources/
  std::string field;
  std::string says;  // a part of the problem
  bool operator<(const Refusal& o) const { return std::tie(file, field, says) < std::tie(o.file, o.field, o.says); }
};

TEST(CourseContent, EachFaultyCoursePieceIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  const std::vector<Refusal> expected{
      {"Course/CheckpointWithoutPoints.tpl.json", "CharacterCheckpointTrigger.respawnPoints", "is empty"},
      {"Course/FinishAwayFromItsTrigger.tpl.json", "Mark/CharacterFinishTrigger", "no trigger collider"},
      {"Course/FinishAwayFromItsTrigger.tpl.json", "Pit/CharacterFallOutTrigger", "no trigger collider"},
      {"Course/FuelWithoutBodyOrTrigger.tpl.json", "CharacterJetpackFuel", "kinematic Rigidbody"},
      {"Course/FuelWithoutBodyOrTrigger.tpl.json", "CharacterJetpackFuel", "trigger collider"},
      {"Course/PodiumWrongPlaces.tpl.json", "FinishPedestal.pedestalPoints1.points", "holds 2 place points"},
      {"Course/PodiumWrongPlaces.tpl.json", "FinishPedestal.pedestalPoints123.points", "holds 1 place points"},
      {"Course/RespawnPointGone.tpl.json", "CharacterRespawnTrigger.respawnPoints[1]", "is not set"},
      {"Course/TurnMissingEnd.tpl.json", "Turn.endDirection", "is not set"},
      {"Course/UnknownCall.tpl.json", "components[1].onPlayerChecked[0].operation", "RaiseFlag"},
      {"Levels/DefaultWithoutFinish.tpl.json", "LevelDefault", "add a CharacterFinishTrigger"},
  };
  std::vector<Refusal> found;
  for (const auto& e : eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/racers/course_bad").errors) {
    const auto at = e.File().find("resources/");
    found.push_back({at == std::string::npos ? e.File() : e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  std::sort(found.begin(), found.end());
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].file + " " + found[i].field + ": " + found[i].says);
    EXPECT_EQ(found[i].file, expected[i].file);
    EXPECT_EQ(found[i].field, expected[i].field);
    EXPECT_NE(found[i].says.find(expected[i].says), std::string::npos) << "expected: " << expected[i].says;
  }
}

}  // namespace
