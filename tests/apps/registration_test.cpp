// Registration as the programs do it: every component class in the sources is known to content by the name
// of its ENG_COMPONENT line, so a class added without its registration line fails here, not in a scene file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "framework/core/framework_types.h"
#include "tools/tools_types.h"

namespace {

// Made in code and never named by content.
const std::set<std::string> kMadeInCode = {
    "ApplicationManager", "SequenceManager", "KestrinLogManager",  // the auto-loader's services
    "RewardedVideoOverlay", "RewardedVideoOverlayCloseButton",     // the SDK stand-in's overlay
};

TEST(Registration, EveryComponentLineInTheSourcesIsRegisteredUnderItsName) {
  eng::RegisterEngineTypes();
  eng::RegisterPhysicsTypes();
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();

  const std::regex line(R"(^\s*ENG_COMPONENT\((\w+)\))");
  int seen = 0;
  for (const char* folder : {"engine", "framework", "tools", "game", "meta"}) {
    const auto root = std::filesystem::path(GAME_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(entry.path());
      for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        const std::string name = m[1];
        ++seen;
        const eng::TypeInfo* info = eng::TypeRegistry::Find(name);
        if (kMadeInCode.count(name)) {
          EXPECT_EQ(info, nullptr) << name << " is registered now: drop it from the made-in-code list";
          continue;
        }
        ASSERT_NE(info, nullptr) << name << " (" << entry.path().string()
                                 << ") has no ENG_REGISTER_COMPONENT line in its folder's registration file";
        EXPECT_EQ(info->Kind(), eng::TypeKind::Component) << name;
      }
    }
  }
  EXPECT_GT(seen, 60);  // the scan found the sources
}

}  // namespace
