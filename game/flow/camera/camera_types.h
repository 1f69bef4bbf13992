#pragma once

namespace Zarvik {

/// The camera rig, its follower, its effects and their settings asset.
void RegisterCameraTypes();

}  // namespace Zarvik
