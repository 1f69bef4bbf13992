#pragma once
// Registers the tools' content types: scene behaviours and samples named in content files.

namespace Tools {

/// Call once after Kestrin::RegisterFrameworkTypes and before content is read; calling again does nothing.
void RegisterToolsTypes();

}  // namespace Tools
