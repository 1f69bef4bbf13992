#pragma once
// A level template file as the tool edits it: read whole, one component of its root changed, written back in
// the content files' canonical layout (the one content-check --format writes), everything else kept.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/content_error.h"

namespace LevelTool {

struct LevelTemplate {
  /// The name errors give the file.
  std::string file;
  eng::Json json;
};

/// Registers every content type content-check knows, so the written layout orders fields as it does. Call
/// once before writing; calling again does nothing.
void RegisterContentTypes();

/// Reads a template; a LevelToolError naming the file (and the line and column of malformed JSON) when it is
/// not JSON or its root is not an object.
LevelTemplate ReadLevelTemplate(const std::filesystem::path& path, const std::string& displayName);

/// The root component the layout is saved in: with `type`, the root's first component of that "$type" (given
/// an empty "tilesPoints" when it has none); without, the one root component that holds "tilesPoints". None,
/// or several without `type`, is a LevelToolError saying which to name.
eng::Json& LevelComponent(LevelTemplate& level, std::string_view type = {});

/// The template's text in the canonical layout.
std::string LevelTemplateText(const LevelTemplate& level);

/// Writes beside the file and renames over it, so an interrupted run never leaves half a template; a
/// LevelToolError when it cannot be written.
void WriteLevelTemplate(const std::filesystem::path& path, const LevelTemplate& level);

}  // namespace LevelTool
