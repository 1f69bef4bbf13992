#include "game/levels/location_settings.h"

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"

namespace Zarvik::Game {

void FogSettings::DescribeFields(eng::Fields<FogSettings>& f) {
  f("isEnabled", &FogSettings::isEnabled)("fogMode", &FogSettings::fogMode)("color", &FogSettings::color)(
      "startDist", &FogSettings::startDist)("endDist", &FogSettings::endDist)("fogDensity", &FogSettings::fogDensity);
}

void WorldFogSettings::DescribeFields(eng::Fields<WorldFogSettings>& f) {
  f.Inherit<FogSettings>()("fogPlaneColor", &WorldFogSettings::fogPlaneColor)("fogPlaneIntencity",
                                                                              &WorldFogSettings::fogPlaneIntencity);
}

void LocationInfo::DescribeFields(eng::Fields<LocationInfo>& f) {
  f("experienceToComplete", &LocationInfo::experienceToComplete)
      .Range(1, 100000)("worldMapFogSettings", &LocationInfo::worldMapFogSettings);
}

const LocationSettings* LocationSettings::LoadFirst() {
  const eng::Resources* resources = eng::Resources::Current();
  if (!resources) return nullptr;
  const auto all = resources->LoadAll<LocationSettings>();
  return all.empty() ? nullptr : all.front();
}

void LocationSettings::DescribeFields(eng::Fields<LocationSettings>& f) { f("locations", &LocationSettings::locations); }

}  // namespace Zarvik::Game
