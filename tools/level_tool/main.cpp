// level-tool: turns a grid drawing into a level template's tile layout (see tools/level_tool/level_tool.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_tool/level_template.h"
#include "tools/level_tool/level_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  LevelTool::RegisterContentTypes();
  return LevelTool::RunLevelTool(args, std::cout, std::cerr);
}
