/*
 * Routes haptic presets to the back end held by the running engine's module, and maps presets to
 * and from their names. A module given no back end uses one that only records calls, so playing
 * works without a device. The static Haptics functions look the module up on every call and keep
 * no state of their own.
 */
#include "engine/platform/haptics.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/recording_haptics.h"

namespace eng {
namespace {

constexpr std::array<std::pair<HapticPreset, std::string_view>, 3> kNames = {{
    {HapticPreset::RigidImpact, "RigidImpact"},
    {HapticPreset::Success, "Success"},
    {HapticPreset::Failure, "Failure"},
}};

// Null without a running engine. Play then does nothing and Backend returns null, while
// UseRecordingBackend throws because it has no object to return.
HapticsModule* CurrentModule() {
  Engine* engine = Engine::Current();
  return engine ? &engine->EnsureModule<HapticsModule>() : nullptr;
}

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
  for (const auto& [p, name] : kNames)
    if (p == preset) return name;
  // Reached by a value that has no entry in kNames; a new preset needs one there, and a larger
  // array size.
  return "?";
}

// The match is exact, so "Success" is found and "success" gives nullopt.
std::optional<HapticPreset> HapticPresetFromName(std::string_view name) {
  for (const auto& [p, n] : kNames)
    if (n == name) return p;
  return std::nullopt;
}

HapticsModule::HapticsModule(std::unique_ptr<HapticsBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingHaptics>()) {}

HapticsModule::~HapticsModule() = default;

// Null selects a fresh recorder, so backend_ is never left empty. The previous back end is
// destroyed here, and pointers obtained from Haptics::Backend go with it.
void HapticsModule::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingHaptics>();
}

void Haptics::Play(HapticPreset preset) {
  if (HapticsModule* module = CurrentModule()) module->Backend().Play(preset);
}

HapticsBackend* Haptics::Backend() {
  HapticsModule* module = CurrentModule();
  return module ? &module->Backend() : nullptr;
}

RecordingHaptics& Haptics::UseRecordingBackend() {
  HapticsModule* module = CurrentModule();
  if (!module) throw std::logic_error("Haptics: no running engine to install a recording back end on");
  auto backend = std::make_unique<RecordingHaptics>();
  // Taken before the move, which empties the local pointer. The module owns the recorder, so the
  // returned reference lasts only until the back end is replaced or the module is destroyed.
  RecordingHaptics& raw = *backend;
  module->SetBackend(std::move(backend));
  return raw;
}

void RecordingHaptics::Play(HapticPreset preset) {
  // Stamped with unscaled time, so slowed or paused game time does not distort the gaps between
  // calls.
  calls_.push_back({preset, Time::frameCount(), Time::unscaledTime()});
}

int RecordingHaptics::Count(HapticPreset preset) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [preset](const HapticCall& c) { return c.preset == preset; }));
}

}  // namespace eng
