#pragma once
namespace Zarvik {

/// Registers the types of the game and the meta rooms SDK for content (and the framework's below them).
/// Call before content is read; calling again does nothing.
void RegisterGameTypes();

}  // namespace Zarvik
