/*
 * Keeps one process-wide set of fog and ambient values and works out how much of a surface shows
 * through the fog. The setters, Apply and Reset write that single set, and the getters, FogFactor
 * and ApplyFog read it back on each call, so a change shows at once. ApplyFog gets its blend
 * factor from the member FogFactor, which feeds the current values to the free function of the
 * same name. Nothing here locks, so callers on several threads must take turns.
 */
#include "engine/render/render_settings.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/named_enum.h"
#include "engine/core/static_reset.h"
#include "engine/math/mathf.h"

namespace eng {

namespace {

// Reading and writing share this table, so a mode written out reads back as the same mode. A new
// mode needs a row here, a larger count and a case in FogFactor.
constexpr detail::EnumNames<FogMode, 3> kFogModeNames{{{FogMode::Linear, "linear"},
                                                       {FogMode::Exponential, "exponential"},
                                                       {FogMode::ExponentialSquared, "exponentialSquared"}}};

// Built on first use, so static initialisers in other files can call in before this file's own
// have run.
RenderSettingsValues& Current() {
  static RenderSettingsValues values;
  return values;
}
// Registers Reset with the static resets during this file's static initialisation.
const bool kReset = StaticResets::Add([] { RenderSettings::Reset(); });

RenderSettingsValues& State() {
  (void)kReset;
  return Current();
}

}  // namespace

namespace detail {
template <>
void ReadValue<FogMode>(const Json& j, FogMode& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kFogModeNames);
}
template <>
Json WriteValue<FogMode>(const FogMode& v, const WriteContext&) {
  return WriteEnumName(v, kFogModeNames);
}
}  // namespace detail

float FogFactor(FogMode mode, float distance, float start, float end, float density) {
  switch (mode) {
    case FogMode::Linear:
      // With end equal to start the formula below would divide by zero, and with end below start
      // it would change sign, so the fog becomes a hard step at end.
      if (end <= start) return distance < end ? 1.0f : 0.0f;
      // With start 0 and end 300, a distance of 75 gives 225 / 300 = 0.75, so a quarter of the
      // colour is fog.
      return Mathf::Clamp01((end - distance) / (end - start));
    case FogMode::Exponential:
      // Density 0.01 at distance 100 gives exp(-1), about 0.37. A negative distance makes the
      // exponential exceed 1, which the clamp cuts back.
      return Mathf::Clamp01(std::exp(-density * distance));
    case FogMode::ExponentialSquared: {
      const float d = density * distance;
      return Mathf::Clamp01(std::exp(-d * d));
    }
  }
  // Reached for a value outside the three enumerators, which then counts as no fog.
  return 1.0f;
}

bool RenderSettings::IsFogEnabled() { return State().fog; }
void RenderSettings::SetFogEnabled(bool enabled) { State().fog = enabled; }
FogMode RenderSettings::GetFogMode() { return State().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { State().fogMode = mode; }
Color RenderSettings::GetFogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(Color c) { State().fogColor = c; }
float RenderSettings::GetFogStartDistance() { return State().fogStartDistance; }
void RenderSettings::SetFogStartDistance(float distance) { State().fogStartDistance = distance; }
float RenderSettings::GetFogEndDistance() { return State().fogEndDistance; }
void RenderSettings::SetFogEndDistance(float distance) { State().fogEndDistance = distance; }
float RenderSettings::GetFogDensity() { return State().fogDensity; }
void RenderSettings::SetFogDensity(float density) { State().fogDensity = density; }
Color RenderSettings::GetAmbientLight() { return State().ambientLight; }
void RenderSettings::SetAmbientLight(Color c) { State().ambientLight = c; }

// Refers to the live set, so later setter calls show through it; copy it to keep a snapshot.
const RenderSettingsValues& RenderSettings::Values() { return State(); }
void RenderSettings::Apply(const RenderSettingsValues& values) { State() = values; }
void RenderSettings::Reset() { Current() = RenderSettingsValues{}; }

float RenderSettings::FogFactor(float distance) {
  const RenderSettingsValues& v = State();
  if (!v.fog) return 1.0f;
  // The eng:: is needed because the member of the same name hides the free function here.
  return eng::FogFactor(v.fogMode, distance, v.fogStartDistance, v.fogEndDistance, v.fogDensity);
}

Color RenderSettings::ApplyFog(Color surface, float distance) {
  const float f = FogFactor(distance);
  Color out = Color::LerpUnclamped(State().fogColor, surface, f);
  // The lerp also mixes alpha, so the surface's own is put back to keep fog from changing its
  // transparency.
  out.a = surface.a;
  return out;
}

void RenderSettingsValues::DescribeFields(Fields<RenderSettingsValues>& f) {
  f("fog", &RenderSettingsValues::fog)("fogMode", &RenderSettingsValues::fogMode)(
      "fogColor", &RenderSettingsValues::fogColor)("fogStartDistance", &RenderSettingsValues::fogStartDistance)(
      "fogEndDistance", &RenderSettingsValues::fogEndDistance)("fogDensity", &RenderSettingsValues::fogDensity)(
      "ambientLight", &RenderSettingsValues::ambientLight);
}

}  // namespace eng
