// The shipped content loads clean through every loader of the game (the engine's content check with the
// framework's and the tools' types registered, as the game has them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/physics/physics.h"
#include "framework/core/framework_types.h"
#include "tools/tools_types.h"

namespace {

TEST(ContentCheck, TheGameContentIsClean) {
  eng::RegisterPhysicsTypes();
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();
  const auto report = eng::CheckContent(std::filesystem::path(GAME_SOURCE_DIR) / "content");
  std::vector<std::string> got;
  for (const auto& e : report.errors) got.push_back(e.what());
  EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(got);
  EXPECT_GE(report.files, 3u);
}

}  // namespace
