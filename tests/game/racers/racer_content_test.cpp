// The racer as content: what the content check refuses of a racer template and of the fuel race's tank,
// naming file and field; and the shipped racer template, whose figure is the engine's racer model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/physics/ragdoll/racer_model.h"
#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace {

using content_test::Refusal;

// Covers the racer's content from both sides. One test feeds a folder of faulty racers and
// settings to the shared refusal helper with the faults expected from each; the other reads the
// shipped racer template as plain JSON and compares its figure with the entries the engine
// generates from its bone table. The second never instantiates the racer, so it depends on names
// and values in the file alone.
TEST(RacerContent, EachFaultyRacerIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // MissingParts alone accounts for most of the entries: first the components a racer lacks, then
  // the references left unset. Each has its own entry, so one missing part must not hide the next.
  const std::vector<Refusal> expected{
      {"Racers/GroundOnRacers.tpl.json", "CharacterMovement.groundLayerMask", "the racers' own layer"},
      {"Racers/LooseBones.tpl.json", "Character.ragdollPuppet.muscles[11].body", "has no body"},
      {"Racers/LooseBones.tpl.json", "Character.ragdollPuppet.muscles[8].body", "LegL has no joint"},
      {"Racers/MissingParts.tpl.json", "Character", "BaseballBat"},
      {"Racers/MissingParts.tpl.json", "Character", "BombThrower"},
      {"Racers/MissingParts.tpl.json", "Character", "CapsuleCollider"},
      {"Racers/MissingParts.tpl.json", "Character", "CharacterGroundPoint"},
      {"Racers/MissingParts.tpl.json", "Character", "CharacterJetpack"},
      {"Racers/MissingParts.tpl.json", "Character", "CharacterRespawn"},
      {"Racers/MissingParts.tpl.json", "Character", "CharacterTurnController"},
      {"Racers/MissingParts.tpl.json", "Character", "Rigidbody"},
      {"Racers/MissingParts.tpl.json", "Character.animator", "is not set"},
      {"Racers/MissingParts.tpl.json", "Character.giantCapsuleCollider", "is not set"},
      {"Racers/MissingParts.tpl.json", "Character.indicatorPivot", "is not set"},
      {"Racers/MissingParts.tpl.json", "Character.jetpackPoint", "is not set"},
      {"Racers/MissingParts.tpl.json", "Character.ragdollPuppet", "is not set"},
      {"Racers/MissingParts.tpl.json", "Character.ragdollTarget", "is not set"},
      {"Racers/MissingParts.tpl.json", "Character.runballCollider", "is not set"},
      {"Racers/MissingParts.tpl.json", "CharacterMovement.jetpack", "is not set"},
      {"Settings/NoTank.json", "gameTrellonSettings.maxJetpackDuration", "must hold some flight time"},
  };
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/racers/bad", expected);
}

// The shipped template's figure is the racer model as the engine builds it (plus the animator on the model):
// the bone table and the template cannot drift apart.
TEST(RacerContent, TheShippedRacerCarriesTheEnginesRacerModel) {
  Zarvik::Testing::GameHost host;
  const std::string file = std::string(GAME_SOURCE_DIR) + "/content/resources/Racers/Racer.tpl.json";
  eng::Json racer = eng::ParseJson(eng::ReadTextFile(file, file), file);
  eng::RacerModelOptions options;
  options.material = "Materials/Racer";
  const eng::Json entries = eng::RacerModelEntries(options);
  // Finds a direct child of the racer by name and returns a copy, so erasing from it later leaves
  // the parsed template whole. An unknown name gives a null value, which then fails the checks
  // below instead of throwing here.
  const auto child = [&racer](const std::string& name) {
    for (const auto& c : racer["children"])
      if (c["name"] == name) return c;
    return eng::Json();
  };
  eng::Json model = child("Model");
  // Asserted, because the next line indexes into the components.
  ASSERT_TRUE(model.contains("components"));
  EXPECT_EQ(model["components"][0]["$type"], "Animator");
  // The animator exists only in the shipped file, so it is taken out before comparing with the
  // generated entry.
  model.erase("components");
  // A deep comparison with a tolerance for numbers. The inner function is held in a std::function
  // because it has to call itself for nested values.
  const auto same = [](const eng::Json& a, const eng::Json& b) {
    // Numbers are written to four places in the file.
    std::function<bool(const eng::Json&, const eng::Json&)> eq = [&eq](const eng::Json& x, const eng::Json& y) {
      // Numbers are tried before the types are compared, so an integer 1 in the file equals a
      // generated 1.0. A value of 0.12344 written as 0.1234 differs by 0.00004 and passes.
      if (x.is_number() && y.is_number()) return std::abs(x.get<double>() - y.get<double>()) < 1e-4;
      // Equal sizes make the one-way key search below enough: if every key of x is in y and the
      // counts match, y has no extra key.
      if (x.type() != y.type() || x.size() != y.size()) return false;
      if (x.is_object()) {
        for (auto it = x.begin(); it != x.end(); ++it)
          if (!y.contains(it.key()) || !eq(it.value(), y[it.key()])) return false;
        return true;
      }
      // Arrays are compared place by place, so the order of bones and muscles matters, while the
      // order of object keys does not.
      if (x.is_array()) {
        for (std::size_t i = 0; i < x.size(); ++i)
          if (!eq(x[i], y[i])) return false;
        return true;
      }
      return x == y;
    };
    return eq(a, b);
  };
  // The generated entries are taken by position, the model first and the puppet second.
  EXPECT_TRUE(same(model, entries[0])) << "the Model entry differs from the bone table";
  EXPECT_TRUE(same(child("Puppet"), entries[1])) << "the Puppet entry differs from the bone table";
}

}  // namespace
