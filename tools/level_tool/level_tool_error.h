#pragma once
// The one error of the level tool: its text names the file (and the line, where there is one) and says what
// to change, so the designer can fix the drawing or the template without reading the tool's code.
#include <stdexcept>
#include <string>

namespace LevelTool {

class LevelToolError : public std::runtime_error {
 public:
  /// "file:line: problem", or "file: problem" when `line` is 0.
  LevelToolError(const std::string& file, int line, const std::string& problem)
      : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem) {}
};

}  // namespace LevelTool
