// Loads the content folder through the game's loaders and lists every problem; exit code 1 when there is one.
//   content-check [content folder]   (default: content)
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/content_check.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "framework/core/framework_types.h"
#include "tools/tools_types.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::fprintf(stderr, "usage: content-check [content folder]\n");
    return 2;
  }
  const std::filesystem::path root = argc == 2 ? argv[1] : "content";
  // Every layer's types must be known before content naming them is read.
  eng::RegisterEngineTypes();
  eng::RegisterPhysicsTypes();
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();

  const eng::ContentCheckReport report = eng::CheckContent(root);
  for (const auto& e : report.errors) std::printf("%s\n", e.what());
  if (!report.Ok()) {
    std::printf("%zu problem(s) in %zu files\n", report.errors.size(), report.files);
    return 1;
  }
  std::printf("OK: %zu files\n", report.files);
  return 0;
}
