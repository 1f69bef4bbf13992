#pragma once

namespace Zarvik {

/// Registers the locations' scene components. Called by RegisterGameTypes.
void RegisterLocationsTypes();

}  // namespace Zarvik
