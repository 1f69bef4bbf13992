#pragma once
// Command-line flags of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game_app {

struct Options {
  bool help = false;
  bool headless = false;
  bool quiet = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  double delta = 1.0 / 60.0;
  std::string contentDir;
  std::optional<std::string> dataDir;
  /// Saves the last frame of the run to this PNG (draws offscreen when there is no display).
  std::string screenshot;
  std::uint64_t seed = 1;
  /// Content scene to start on instead of build index 0 (a name under content/scenes/, no extension).
  std::string scene;
  /// Remote configuration values the publisher SDK stand-in answers with, in the order given.
  std::vector<std::pair<std::string, std::string>> remote;
};

/// Parses argv; on a bad flag or value returns nothing and sets `error` to a message naming both.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace game_app
