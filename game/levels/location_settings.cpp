/*
 * Serves the world map's locations: it applies fog to the renderer, names the saved fields, fills
 * in hashes and experience, finds the settings asset and checks it. LocationSettings owns the
 * list, and each LocationInfo carries its own background and fog blocks. FillHashesAndPrices
 * writes the hash and experience that CheckContent later tests.
 */
#include "game/levels/location_settings.h"

#include <set>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/render/sprite.h"

namespace Zarvik::Game {

// The render settings are global, so all six values are set even when the fog is off; otherwise
// some of the previously applied fog would remain. editorSaveFog is not passed on.
void FogSettings::Apply() const {
  eng::RenderSettings::SetFogMode(fogMode);
  eng::RenderSettings::SetFogEnabled(isEnabled);
  eng::RenderSettings::SetFogColor(color);
  eng::RenderSettings::SetFogStartDistance(startDist);
  eng::RenderSettings::SetFogEndDistance(endDist);
  eng::RenderSettings::SetFogDensity(fogDensity);
}

void FogSettings::DescribeFields(eng::Fields<FogSettings>& f) {
  f("editorSaveFog", &FogSettings::editorSaveFog)("isEnabled", &FogSettings::isEnabled)("fogMode", &FogSettings::fogMode)(
      "color", &FogSettings::color)("startDist", &FogSettings::startDist)("endDist", &FogSettings::endDist)(
      "fogDensity", &FogSettings::fogDensity);
}

void WorldFogSettings::DescribeFields(eng::Fields<WorldFogSettings>& f) {
  f.Inherit<FogSettings>()("fogPlaneColor", &WorldFogSettings::fogPlaneColor)("fogPlaneIntencity",
                                                                              &WorldFogSettings::fogPlaneIntencity);
}

void BackgroundSettings::DescribeFields(eng::Fields<BackgroundSettings>& f) {
  // The member ends in an underscore because template is a C++ keyword; the saved name does not.
  f("editorSaveGradient", &BackgroundSettings::editorSaveGradient)("gradient", &BackgroundSettings::gradient)(
      "template", &BackgroundSettings::template_);
}

void LocationInfo::DescribeFields(eng::Fields<LocationInfo>& f) {
  f("name", &LocationInfo::name)("info", &LocationInfo::info)("hash", &LocationInfo::hash)(
       "experienceToComplete", &LocationInfo::experienceToComplete)
      .Range(1, 100000)("locationSprite", &LocationInfo::locationSprite)(
          "worldMapBackgroundTemplate", &LocationInfo::worldMapBackgroundTemplate)(
          "backgroundSettings", &LocationInfo::backgroundSettings)("fogSettings", &LocationInfo::fogSettings)(
          "worldMapFogSettings", &LocationInfo::worldMapFogSettings);
}

// Overwrites every location, hand-set values included. Three locations get the hashes 0, 1 and 2
// and the same experience; filling again after a reorder gives a moved location a new hash.
void LocationSettings::FillHashesAndPrices() {
  for (std::size_t i = 0; i < locations.size(); ++i) {
    locations[i].hash = static_cast<int>(i);
    locations[i].experienceToComplete = fillExperienceEditorHelper;
  }
}

// Null when there are no resources or no such asset, so callers must test it. With several assets,
// the first one LoadAll returns is used.
const LocationSettings* LocationSettings::LoadFirst() {
  const eng::Resources* resources = eng::Resources::Current();
  if (!resources) return nullptr;
  const auto all = resources->LoadAll<LocationSettings>();
  return all.empty() ? nullptr : all.front();
}

void LocationSettings::DescribeFields(eng::Fields<LocationSettings>& f) {
  f("locations", &LocationSettings::locations)("fillExperienceEditorHelper", &LocationSettings::fillExperienceEditorHelper);
}

void LocationSettings::CheckContent(LocationSettings& settings, eng::ContentCheck& check) {
  if (settings.locations.empty()) check.Refuse("locations", "is empty: the levels need at least one location");
  std::set<int> hashes;
  for (std::size_t i = 0; i < settings.locations.size(); ++i) {
    const LocationInfo& location = settings.locations[i];
    const std::string at = "locations[" + std::to_string(i) + "]";
    // Tested here as well as in the field's range, since FillHashesAndPrices copies its helper
    // value without a bound.
    if (location.experienceToComplete < 1)
      check.Refuse(at + ".experienceToComplete", "is " + std::to_string(location.experienceToComplete) +
                                                     ": a location covers at least one level");
    // The insert fails on a hash already seen: with 0, 1, 1 the third location is refused, not the
    // second.
    if (!hashes.insert(location.hash).second)
      check.Refuse(at + ".hash", "repeats " + std::to_string(location.hash) + ": each location needs its own hash");
    if (!location.backgroundSettings.template_)
      check.Refuse(at + ".backgroundSettings.template", "is missing: the location's levels build their scenery from it");
  }
}

}  // namespace Zarvik::Game
