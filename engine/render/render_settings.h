#pragma once
// Engine-wide render state: fog and ambient light. One set for the whole run, back to the defaults
// whenever the statics are reset (each test host does), and with RenderSettings::Reset().
//
// Fog blends a surface towards the fog colour by its distance from the camera:
//   shown = lerp(fogColor, surface, factor), factor = FogFactor(mode, distance, ...) in [0, 1],
//   1 meaning no fog. The GL back end evaluates the same formulas per fragment with the view depth.
#include "engine/assets/fields.h"
#include "engine/math/color.h"

namespace eng {

/// Written in content by name: "linear", "exponential", "exponentialSquared".
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

namespace detail {
template <>
void ReadValue<FogMode>(const Json& j, FogMode& v, ReadContext& ctx);
template <>
Json WriteValue<FogMode>(const FogMode& v, const WriteContext& ctx);
}  // namespace detail

/// How much of a surface shows through fog at `distance`:
///   Linear              (end - distance) / (end - start), clamped to [0, 1] (fully fogged from `end` on
///                       when end <= start);
///   Exponential         exp(-density * distance);
///   ExponentialSquared  exp(-(density * distance)^2).
/// Results are clamped to [0, 1], so points behind the camera are not brighter than clear.
float FogFactor(FogMode mode, float distance, float start, float end, float density);

/// Everything RenderSettings holds, as one value (a scene or settings file can carry one).
struct RenderSettingsValues {
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  float fogDensity = 0.01f;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};

  static void DescribeFields(Fields<RenderSettingsValues>& f);
};

class RenderSettings {
 public:
  static bool IsFogEnabled();
  static void SetFogEnabled(bool enabled);
  static FogMode GetFogMode();
  static void SetFogMode(FogMode mode);
  static Color GetFogColor();
  static void SetFogColor(Color c);
  /// Linear fog only.
  static float GetFogStartDistance();
  static void SetFogStartDistance(float distance);
  static float GetFogEndDistance();
  static void SetFogEndDistance(float distance);
  /// Exponential fogs only.
  static float GetFogDensity();
  static void SetFogDensity(float density);
  static Color GetAmbientLight();
  static void SetAmbientLight(Color c);

  static const RenderSettingsValues& Values();
  /// Replaces every value at once.
  static void Apply(const RenderSettingsValues& values);
  /// Back to the defaults of RenderSettingsValues.
  static void Reset();

  /// The current fog's factor at `distance`; 1 while fog is off.
  static float FogFactor(float distance);
  /// `surface` as the current fog shows it at `distance` (alpha kept).
  static Color ApplyFog(Color surface, float distance);
};

}  // namespace eng
