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
  /// Plays this many levels through the race driver's script, then stops in the lobby.
  std::optional<int> levels;
  /// Content scene to start on instead of build index 0 (a name under content/scenes/, no extension).
  std::string scene;
  /// Remote configuration values the publisher SDK stand-in answers with, in the order given.
  std::vector<std::pair<std::string, std::string>> remote;
};

// What the numeric flags accept. A run has at least one frame and at most kMaxFrames, also when its
// length is given in seconds; a frame is never so short that its delta rounds to nothing in a float.
inline constexpr long kMaxFrames = 10'000'000;
inline constexpr double kMinSeconds = 0.001;
inline constexpr double kMaxSeconds = 86'400;
inline constexpr double kMinDelta = 0.0001;
inline constexpr double kMaxDelta = 1;
inline constexpr int kMaxLevels = 1000;

/// Parses argv; on a bad flag or value returns nothing and sets `error` to a message naming the flag, the
/// value and what the flag accepts.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

/// Frames a run of `seconds` takes at `delta` seconds a frame: enough to cover it, at least one.
long FramesFor(double seconds, double delta);

/// What is wrong with `dir` as the content folder ("does not exist", "is not a folder", ...); nothing when
/// it is a folder.
std::optional<std::string> ContentFolderProblem(const std::string& dir);

}  // namespace game_app
