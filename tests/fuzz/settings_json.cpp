// A settings asset file through the resources loader, as the game reads content/resources at start-up: the
// input is resources/Settings/Fuzz.json of a content folder that also holds one valid asset for references
// to land on. Every problem must come out as a ContentError (collected, as content-check does); anything
// else escaping the loader is a crash.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/resources.h"
#include "tests/fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// Memory-backed where there is such a folder: on a disk every input's write costs ten times the loading.
fs::path ScratchFolder() {
  std::error_code ec;
  if (!std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// A content folder of its own per process, so parallel runs do not share the file. A run that crashed
// left its folder behind; the next one clears those of processes that are gone.
class ContentRoot {
 public:
  ContentRoot() {
    const fs::path scratch = ScratchFolder();
    const std::string prefix = "fuzz-settings-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratch, ec)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    path_ = scratch / (prefix + std::to_string(getpid()));
    fs::remove_all(path_, ec);
    fs::create_directories(path_ / "resources" / "Settings");
    std::ofstream(path_ / "resources" / "Settings" / "Other.json")
        << R"({"$type": "KestrinLogTypeScriptable", "logTypes": [0, 1]})";
  }
  ~ContentRoot() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  fs::path Input() const { return path_ / "resources" / "Settings" / "Fuzz.json"; }

 private:
  fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TheRun();
  static const ContentRoot root;
  std::ofstream(root.Input(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                         static_cast<std::streamsize>(size));
  std::vector<eng::ContentError> errors;
  const eng::Resources resources(root.Path(), eng::ResourcesOptions{.errors = &errors});
  for (const auto& e : errors) fuzz::Reported(e);
  return 0;
}
