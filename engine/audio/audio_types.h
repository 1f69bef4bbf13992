#pragma once
// The audio area's registration (part of eng::RegisterEngineTypes).

namespace eng {

/// AudioSource. Calling again does nothing.
void RegisterAudioTypes();

}  // namespace eng
