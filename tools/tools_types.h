#pragma once
// Registers the tools' content types: scene behaviours and samples named in content files.

namespace Tools {

/// Registers the tools' types and the game's and framework's below them. Call before content is read;
/// calling again does nothing.
void RegisterToolsTypes();

}  // namespace Tools
