#pragma once
// Runs the real game executable the way a player or CI would, and keeps each run's saved data in a folder
// of its own, never in the machine's real data folder.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace game_tests {

struct RunResult {
  int exitCode = -1;
  /// Standard output and standard error, interleaved.
  std::string out;
};

/// A fresh folder under /tmp, removed with everything in it when it goes.
struct TempDir {
  std::string path;
  explicit TempDir(const char* prefix = "game-test") {
    std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* d = mkdtemp(tmpl.data());
    path = d ? d : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

/// `env` is put before the command as VAR=value words (for env(1)).
inline RunResult RunGame(const std::string& flags, const std::string& env = "") {
  RunResult r;
  const std::string cmd =
      (env.empty() ? std::string() : "env " + env + " ") + std::string(GAME_BINARY) + " " + flags + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (auto n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

/// Drawing with no display, as CI does.
inline constexpr const char* kOffscreenEnv = "SDL_VIDEODRIVER=offscreen DISPLAY= WAYLAND_DISPLAY=";

}  // namespace game_tests
