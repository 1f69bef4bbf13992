#pragma once
// The tools' content types (scene behaviours and samples named in content files), registered per folder.

namespace Tools {

/// Call once after Kestrin::RegisterFrameworkTypes and before content is read; calling again does nothing.
void RegisterToolsTypes();

// The areas, one per folder.
void RegisterSamplesTypes();

}  // namespace Tools
