#include "game/levels/locations/locations_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/render/sky_gradient.h"
#include "engine/ui/image.h"
#include "game/levels/location_settings.h"
#include "game/levels/locations/i_location_dependable.h"
#include "game/levels/locations/location_manager.h"
#include "game/levels/locations/location_progress.h"

namespace Zarvik {

void RegisterLocationsTypes() {
  // The main scene's location manager and the three things a location brings into the levels.
  ENG_REGISTER_COMPONENT(Game::LocationManager);
  ENG_REGISTER_COMPONENT(Game::LocationDependentBackgroundTemplate);
  ENG_REGISTER_COMPONENT(Game::LocationDependentFog);
  ENG_REGISTER_COMPONENT(Game::LocationDependentSkyGradient);
  // The lobby's widget.
  ENG_REGISTER_COMPONENT(Game::LocationProgress);
  eng::ContentValidation::AddAssetCheck<Game::LocationSettings>(&Game::LocationSettings::CheckContent);
}

}  // namespace Zarvik
