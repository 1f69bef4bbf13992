#pragma once

namespace Kestrin {

/// Registers the framework's content types (settings assets and components named in content files).
/// Call once before the resources index is built; calling again does nothing.
void RegisterFrameworkTypes();

}  // namespace Kestrin
