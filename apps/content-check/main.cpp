// Loads the content folder through the game's loaders (remote_config.json too) and lists every problem, a
// file out of the canonical layout among them; exit code 1 when there is one. With --format, rewrites the named files in that layout.
//   content-check [content folder]      (default: content)
//   content-check --format FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_format.h"
#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "engine/platform/sdk/remote_config.h"
#include "framework/core/framework_types.h"
#include "tools/tools_types.h"

namespace {

constexpr const char* kUsage =
    "usage: content-check [content folder]    check every content file (default: content)\n"
    "       content-check --format FILE...    rewrite content files in the canonical layout\n";

// Writes beside the file and renames over it, so an interrupted run never leaves half a file.
bool Replace(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path temp = file.string() + ".format-tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

int Format(const std::vector<std::string>& files) {
  int failed = 0, changed = 0;
  for (const auto& name : files) {
    try {
      const std::string text = eng::FormatContentFile(name, name);
      if (text == eng::ReadTextFile(name, name)) continue;
      if (!Replace(name, text)) {
        std::printf("%s: cannot be written\n", name.c_str());
        ++failed;
        continue;
      }
      std::printf("formatted %s\n", name.c_str());
      ++changed;
    } catch (const eng::ContentError& e) {
      std::printf("%s\n", e.what());
      ++failed;
    }
  }
  std::printf("%d of %zu files rewritten%s\n", changed, files.size(), failed ? ", some could not be read" : "");
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool format = !args.empty() && args[0] == "--format";
  if ((format && args.size() < 2) || (!format && args.size() > 1) ||
      (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Every layer's types must be known before content naming them is read.
  eng::RegisterEngineTypes();
  eng::RegisterPhysicsTypes();
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();
  if (format) return Format({args.begin() + 1, args.end()});

  const std::filesystem::path root = args.empty() ? "content" : args[0];
  eng::ContentCheckReport report = eng::CheckContent(root);
  // The remote values the SDK stand-in starts with, when there are any.
  if (const auto remote = root / "remote_config.json"; std::filesystem::exists(remote)) {
    ++report.files;
    try {
      eng::RemoteConfig().LoadFile(remote);
    } catch (const eng::ContentError& e) {
      report.errors.push_back(e);
    }
  }
  for (auto& e : eng::CheckContentLayout(root)) report.errors.push_back(std::move(e));
  for (const auto& e : report.errors) std::printf("%s\n", e.what());
  if (!report.Ok()) {
    std::printf("%zu problem(s) in %zu files\n", report.errors.size(), report.files);
    return 1;
  }
  std::printf("OK: %zu files\n", report.files);
  return 0;
}
