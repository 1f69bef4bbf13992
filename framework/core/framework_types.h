#pragma once
// The framework's content types, registered per folder: each area's <area>_types.cpp lists its own, and
// RegisterFrameworkTypes calls every area.

namespace Kestrin {

/// Registers the framework's content types (settings assets, records and components named in content
/// files). Call once before the resources index is built, after eng::RegisterPhysicsTypes where content
/// places bodies or colliders; calling again does nothing.
void RegisterFrameworkTypes();

// The areas, one per folder.
void RegisterAnalyticsTypes();
void RegisterButtonsTypes();
void RegisterCameraTypes();
void RegisterCoreTypes();
void RegisterInputTypes();
void RegisterJoysticksTypes();
void RegisterLayoutTypes();
void RegisterMonetizationTypes();
void RegisterSoundTypes();
void RegisterTextsTypes();
void RegisterUiTypes();

}  // namespace Kestrin
