// What the content check refuses of the racer's animation, presets, airbags and bomb tuning, naming file
// and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace {

using content_test::Refusal;

// Loads a folder of deliberately faulty animation, racer, obstacle and settings content and hands
// it to the shared refusal helper together with the list of faults expected from it.
TEST(RacerAnimationContent, EachFaultIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // Each entry gives the file, the path of the field inside it and words expected of the message.
  // A file may appear more than once, as Figure does four times and StillBomb twice, so the check
  // has to go on after a file's first fault.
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
  // The fixtures sit in a folder of their own, and a new faulty file there needs its entry in the
  // list above.
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/racer_animation/bad", expected);
}

}  // namespace
