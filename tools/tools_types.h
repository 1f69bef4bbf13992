#pragma once
// The tools' content types (scene behaviours and samples named in content files), registered per folder.

namespace Tools {

/// Registers the tools' types and the game's and framework's below them. Call before content is read;
/// calling again does nothing.
void RegisterToolsTypes();

// The areas, one per folder.
void RegisterSamplesTypes();
void RegisterRaceDriverTypes();
void RegisterMovingBackgroundTypes();

}  // namespace Tools
