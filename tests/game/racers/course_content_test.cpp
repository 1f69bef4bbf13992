// The course as content: what the content check refuses of course volumes, podiums, race levels and fuel
// pick-ups, naming file and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace {

using content_test::Refusal;

// Five files under Course and one under Levels carry the faults. Two of them,
// FinishAwayFromItsTrigger and FuelWithoutBodyOrTrigger, own two rows each, so the check has to go
// on past the first fault it meets in a file.
TEST(CourseContent, EachFaultyCoursePieceIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // Each row holds the template, the place inside it and a piece of the message. A list element is
  // named with its index, as in respawnPoints[1], so the author of the content can find the exact
  // entry.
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
  // The rows' paths start below this folder. The std::string around the macro is what lets the
  // plus sign join the two parts.
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/racers/course_bad", expected);
}

}  // namespace
