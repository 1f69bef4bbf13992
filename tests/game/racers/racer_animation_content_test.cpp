// What the content check refuses of the racer's animation, presets, airbags and bomb tuning, naming file
// and field.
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

TEST(RacerAnimationContent, EachFaultIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  const std::vector<Refusal> expected{
      {"Animation/Undeclared.json", "baseLayer.states[0].transitions[0].conditions[0].parameter", "jump"},
      {"Animation/WrongKind.json", "baseLayer.states[0].transitions[0].conditions[0].mode", "greater"},
      {"Racers/Figure.tpl.json", "CharacterAnimator.animator", "calls OnHandPush, which no component of the model"},
      {"Racers/Figure.tpl.json", "CharacterAnimator.runAnimationsCount", "3 is more than the 2 variants"},
      {"Racers/Figure.tpl.json", "CharacterRagdollPresets.moveState.muscles[0].muscleIndex", "0 is outside"},
      {"Racers/Figure.tpl.json", "CharacterRagdollPresets.stateRagdoll.muscles[0].muscleIndex", "-1 is outside"},
      {"Obstacles/FlatAirbag.tpl.json", "AirbagObstacle.airbagRenderer", "blend shapes 0 and 1"},
      {"Settings/StillBomb.json", "bombSettings.speed", "needs a speed"},
      {"Settings/StillBomb.json", "bombSettings.ballisticCurve", "ends at 0.5"},
  };
  std::vector<Refusal> found;
  for (const auto& e : eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/racer_animation/bad").errors) {
    const auto at = e.File().find("resources/");
    found.push_back({at == std::string::npos ? e.File() : e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  std::sort(found.begin(), found.end());
  std::vector<Refusal> want = expected;
  std::sort(want.begin(), want.end());
  ASSERT_EQ(found.size(), want.size()) << [&] {
    std::string all;
    for (const Refusal& f : found) all += f.file + " " + f.field + ": " + f.says + "\n";
    return all;
  }();
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].file + " " + found[i].field + ": " + found[i].says);
    EXPECT_EQ(found[i].file, want[i].file);
    EXPECT_EQ(found[i].field, want[i].field);
    EXPECT_NE(found[i].says.find(want[i].says), std::string::npos) << "expected: " << want[i].says;
  }
}

}  // namespace
