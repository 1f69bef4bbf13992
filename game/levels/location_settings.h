#pragma once
// The themed locations of the world map, in map order: how many levels each holds, the scenery, fog and sky
// the levels of it show, and its fog on the world map. The world map loads all assets of this type and takes
// the first, on every use.
#include <string>
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/render/render_settings.h"
#include "framework/core/scriptable_manager.h"

namespace eng {
class Sprite;
class Template;
}  // namespace eng

namespace Zarvik::Game {

class FogSettings {
 public:
  /// Editor only: copy the scene's current fog into these settings.
  bool editorSaveFog = false;
  bool isEnabled = false;
  eng::FogMode fogMode = eng::FogMode::Linear;
  eng::Color color{0.5f, 0.5f, 0.5f, 1};
  float startDist = 0;
  float endDist = 300;
  float fogDensity = 0.01f;
  /// Into the engine's render fog, in the order mode, on or off, colour, start, end, density.
  void Apply() const;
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

/// The scenery of a location's levels: the sky's gradient and the background built behind the course.
class BackgroundSettings {
 public:
  /// Editor only: copy the scene sky's gradient into these settings.
  bool editorSaveGradient = false;
  eng::Gradient gradient;
  const eng::Template* template_ = nullptr;
  static void DescribeFields(eng::Fields<BackgroundSettings>& f);
};

class LocationInfo {
 public:
  /// The editor's label.
  std::string name;
  /// The location's display name.
  std::string info;
  /// The location's identifier, unique in the list; the editor's fill makes it the list index.
  int hash = 0;
  /// Levels, and so map tiles, in the location.
  int experienceToComplete = 1;
  const eng::Sprite* locationSprite = nullptr;
  /// Read by nothing in the game.
  const eng::Template* worldMapBackgroundTemplate = nullptr;
  BackgroundSettings backgroundSettings;
  /// The fog of the location's levels.
  FogSettings fogSettings;
  WorldFogSettings worldMapFogSettings;
  static void DescribeFields(eng::Fields<LocationInfo>& f);
};

class LocationSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  /// The index in this list is the world map's location index.
  std::vector<LocationInfo> locations;
  /// Editor only: the level count FillHashesAndPrices gives every location.
  int fillExperienceEditorHelper = 10;

  /// Editor: every hash becomes its list index and every location covers fillExperienceEditorHelper levels.
  void FillHashesAndPrices();

  /// The first asset of this type in the current resources, looked up afresh on every call; none without one.
  static const LocationSettings* LoadFirst();
  static void DescribeFields(eng::Fields<LocationSettings>& f);
  /// Refuses what would leave the location walk or a lookup without an answer: an empty list, a location of
  /// fewer than one level, a repeated hash, a location without background template.
  static void CheckContent(LocationSettings& settings, eng::ContentCheck& check);
};

}  // namespace Zarvik::Game
