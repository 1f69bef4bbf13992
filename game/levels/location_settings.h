#pragma once
// The themed locations of the world map, in map order: how many levels each holds and its fog. The world map
// loads all assets of this type and takes the first, on every use.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/math/color.h"
#include "engine/render/render_settings.h"
#include "framework/core/scriptable_manager.h"

namespace Zarvik::Game {

class FogSettings {
 public:
  bool isEnabled = false;
  eng::FogMode fogMode = eng::FogMode::Linear;
  eng::Color color{0.5f, 0.5f, 0.5f, 1};
  float startDist = 0;
  float endDist = 300;
  float fogDensity = 0.01f;
  static void DescribeFields(eng::Fields<FogSettings>& f);
};

/// A location's fog on the world map: the scene fog plus the fog plane in front of the next location.
class WorldFogSettings : public FogSettings {
 public:
  eng::Color fogPlaneColor{1, 1, 1, 1};
  /// The fog plane material's "_Intensity".
  float fogPlaneIntencity = 1;
  static void DescribeFields(eng::Fields<WorldFogSettings>& f);
};

class LocationInfo {
 public:
  /// Levels, and so map tiles, in the location.
  int experienceToComplete = 1;
  WorldFogSettings worldMapFogSettings;
  static void DescribeFields(eng::Fields<LocationInfo>& f);
};

class LocationSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  /// The index in this list is the world map's location index.
  std::vector<LocationInfo> locations;
  /// The first asset of this type in the current resources, looked up afresh on every call; none without one.
  static const LocationSettings* LoadFirst();
  static void DescribeFields(eng::Fields<LocationSettings>& f);
};

}  // namespace Zarvik::Game
