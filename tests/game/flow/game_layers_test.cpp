/*
 * Checks that the layers the game code asks for by name exist in the shipped project, by applying
 * its settings to a test engine and comparing each answer with the engine's own table.
 */
#include "game/flow/game_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Global::GameLayers;

TEST(GameLayersTest, TheSixLayersResolveFromTheProjectsNames) {
  Zarvik::Testing::GameHost host;
  eng::ApplyProject(host.GetEngine(), eng::LoadProject(std::string(GAME_SOURCE_DIR) + "/content"));
  struct Case {
    // A reference, so that the address comparison at the end sees the object the accessor returned
    // and not a copy.
    const Kestrin::Utils::LayerInfo& layer;
    const char* name;
  };
  const std::vector<Case> cases = {{GameLayers::Ground(), "Ground"},
                                   {GameLayers::CharacterCapsule(), "CharacterCapsule"},
                                   {GameLayers::NotInteractable(), "NotInteractable"},
                                   {GameLayers::Mission(), "Mission"},
                                   {GameLayers::ToFirstCamera(), "ToFirstCamera"},
                                   {GameLayers::Store(), "Store"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.layer.GetLayerName(), c.name);
    ASSERT_GE(c.layer.GetLayer(), 0) << "content/project.json names the layer";
    EXPECT_EQ(c.layer.GetLayer(), eng::Layers::NameToLayer(c.name));
    // The mask has the one bit of its layer set: layer 8 would give 256.
    EXPECT_EQ(c.layer.GetLayerMask(), 1 << c.layer.GetLayer());
  }
  EXPECT_EQ(&GameLayers::Ground(), &cases[0].layer) << "resolved once";
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

}  // namespace
