#pragma once
// Runs the real game executable the way a player or CI would, and keeps each run's saved data in a folder
// of its own, never in the machine's real data folder.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/testing/temp_folder.h"  // each run's folder: eng::testing::TempFolder

namespace game_tests {

struct RunResult {
  int exitCode = -1;
  /// Standard output and standard error, interleaved.
  std::string out;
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
