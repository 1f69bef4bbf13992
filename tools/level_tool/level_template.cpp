/*
 * Reads a level template into memory, finds the root component that carries the layout, and writes
 * the whole document back. Callers take a reference from LevelComponent, edit the json through it,
 * and pass the same LevelTemplate to WriteLevelTemplate, so nothing reaches the disk until that
 * last call. Failures of content reading and of file writing both become LevelToolError, carrying
 * the display name stored when the template was read.
 */
#include "tools/level_tool/level_template.h"

#include <fstream>
#include <system_error>

#include "engine/assets/content_format.h"
#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "framework/core/framework_types.h"
#include "tools/level_tool/level_tool_error.h"
#include "tools/tools_types.h"

namespace LevelTool {

namespace {

// A missing or non-string "$type" gives an empty text, which can't match a requested type because
// LevelComponent compares only when the request is not empty.
std::string TypeOf(const eng::Json& component) {
  const auto it = component.find("$type");
  return it != component.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void RegisterContentTypes() {
  eng::RegisterEngineTypes();
  eng::RegisterPhysicsTypes();
  Kestrin::RegisterFrameworkTypes();
  Tools::RegisterToolsTypes();
}

LevelTemplate ReadLevelTemplate(const std::filesystem::path& path, const std::string& displayName) {
  LevelTemplate level{displayName, {}};
  try {
    level.json = eng::ReadJsonFile(path, displayName);
  } catch (const eng::ContentError& e) {
    throw LevelToolError(displayName, 0, e.Field().empty() ? e.Problem() : "field \"" + e.Field() + "\": " + e.Problem());
  }
  if (!level.json.is_object())
    throw LevelToolError(displayName, 0, "the template's root is not a JSON object (got " + eng::DescribeJson(level.json) +
                                             "); a template is one object entry with its \"components\"");
  return level;
}

// The reference points into `level.json`, so it holds only while `level` lives and its component
// list is not rebuilt.
eng::Json& LevelComponent(LevelTemplate& level, std::string_view type) {
  auto components = level.json.find("components");
  if (components == level.json.end() || !components->is_array())
    throw LevelToolError(level.file, 0, "the template's root has no \"components\" list to hold the level component");
  eng::Json* found = nullptr;
  int holders = 0;
  for (auto& component : *components) {
    if (!component.is_object()) continue;
    if (!type.empty()) {
      if (TypeOf(component) != type) continue;
      // Adding the empty list here lets a level that has never been saved be chosen by type.
      if (!component.contains("tilesPoints")) component["tilesPoints"] = eng::Json::array();
      return component;
    }
    if (component.contains("tilesPoints")) {
      ++holders;
      if (!found) found = &component;
    }
  }
  if (!type.empty())
    throw LevelToolError(level.file, 0, "the template's root has no component of type \"" + std::string(type) + "\"");
  if (holders == 0)
    throw LevelToolError(level.file, 0,
                         "no root component holds \"tilesPoints\"; name the level component with --component TYPE");
  if (holders > 1)
    throw LevelToolError(level.file, 0,
                         std::to_string(holders) +
                             " root components hold \"tilesPoints\"; name the one to save with --component TYPE");
  return *found;
}

std::string LevelTemplateText(const LevelTemplate& level) {
  // The file name helps choose the layout, so `level.file` matters beyond error texts.
  return eng::FormatContent(level.json, eng::KindOfContentFile(level.file, level.json));
}

void WriteLevelTemplate(const std::filesystem::path& path, const LevelTemplate& level) {
  const std::string text = LevelTemplateText(level);
  // The temporary file sits in the template's own folder, so the rename does not have to cross
  // file systems.
  const std::filesystem::path temp = path.string() + ".level-tool-tmp";
  bool written = false;
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    written = static_cast<bool>(out.flush());
  }
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    throw LevelToolError(level.file, 0, "cannot be written");
  }
}

}  // namespace LevelTool
