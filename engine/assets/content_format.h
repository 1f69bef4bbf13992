#pragma once
// The one layout content files are kept in, so that a diff shows what changed and nothing else.
//   - two spaces of indent; a value stays on one line when that line fits in 120 columns, else each member
//     goes on a line of its own (a file's outermost object is always opened up);
//   - keys in the order their type declares them: object entries as "$template", "name", "$id", "active",
//     "layer", "tag", "position", "rotation", "scale", "overrides", "components", "children"; component
//     entries and settings as "$type", "$id", "$enabled", then the type's fields; unknown keys after, as
//     written; override paths as written;
//   - vectors, quaternions and colours given in full as arrays ([0, 1, -10]);
//   - numbers, strings and everything else as JSON writes them; a newline at the end.
// The layout follows from the JSON alone (and the registered types), so formatting twice changes nothing,
// and a formatted file reads exactly as before.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/content_error.h"

namespace eng {

/// What a content file holds, which decides its key order.
enum class ContentFileKind { Project, Scene, Template, Settings, Other };

/// By name: project.json, *.scene.json, *.tpl.json; any other .json whose top level has a "$type" is a
/// settings asset.
ContentFileKind KindOfContentFile(std::string_view fileName, const Json& json);

/// `json` in the canonical layout. Component and asset types must be registered for their fields' order.
std::string FormatContent(const Json& json, ContentFileKind kind);

/// The file's text in the canonical layout; a ContentError (naming `displayName`) when it is not JSON.
std::string FormatContentFile(const std::filesystem::path& file, const std::string& displayName);

/// Every .json file under `contentRoot` whose text is not in the canonical layout, as an error naming it and
/// the command that rewrites it.
std::vector<ContentError> CheckContentLayout(const std::filesystem::path& contentRoot);

}  // namespace eng
