#pragma once
// The level tool's command line, callable in-process (the executable's main only forwards to it):
//   level-tool [--component TYPE] GRID TEMPLATE
// lays the drawing GRID out in course order, saves the tile points into the level component of TEMPLATE and
// lists the islands of the saved layout.
#include <ostream>
#include <span>
#include <string>

#include "framework/utils/base_point.h"

namespace LevelTool {

/// Exit codes: 0 saved; 1 bad input or nothing to save (the template then is left byte for byte as it was);
/// 2 a bad command line.
inline constexpr int kExitSaved = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// The islands of a saved layout, one line each: index, tile count, and the first tile's index in the
/// layout and its position.
std::string IslandsText(std::span<const Kestrin::Utils::BasePoint> points);

/// Runs the tool on `args` (without the program name). The save's log line and the islands go to `out`;
/// errors, the zero-tiles one included, to `err`. The content types must be registered
/// (RegisterContentTypes) so the template is written in content-check's layout.
int RunLevelTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace LevelTool
