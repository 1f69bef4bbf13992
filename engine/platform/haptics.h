#pragma once
// Haptic feedback: short preset patterns played on the device's vibration motor. Game code names a preset and
// never a back end; the back end is the engine's HapticsModule's. Desktop machines have no motor, so the
// default back end plays nothing and writes down what was asked for and when: tests read that record, and a
// headless run shows what a phone would have felt.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/engine_module.h"

namespace eng {

/// The patterns the game plays, as the platform's haptics library names them.
enum class HapticPreset { RigidImpact, Success, Failure };

/// "RigidImpact", "Success", "Failure".
std::string_view HapticPresetName(HapticPreset preset);
/// The preset of that name (as HapticPresetName writes it); none for another text.
std::optional<HapticPreset> HapticPresetFromName(std::string_view name);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  /// Starts the pattern now; one still running is cut short, as a phone's motor does.
  virtual void Play(HapticPreset preset) = 0;
  /// For logs: "recording".
  virtual const char* Name() const = 0;
};

class RecordingHaptics;

/// An engine's haptics back end; it goes with the engine. No stage: playing is immediate.
class HapticsModule : public EngineModule {
 public:
  /// Null takes a recording back end.
  explicit HapticsModule(std::unique_ptr<HapticsBackend> backend = nullptr);
  ~HapticsModule() override;
  std::string_view ModuleName() const override { return "HapticsModule"; }

  HapticsBackend& Backend() { return *backend_; }
  /// Null installs a fresh recording back end.
  void SetBackend(std::unique_ptr<HapticsBackend> backend);

 private:
  std::unique_ptr<HapticsBackend> backend_;
};

/// The current engine's haptics (its HapticsModule, made with a recording back end on first use). Main thread only.
class Haptics {
 public:
  /// Plays `preset` on the current engine's back end; without a running engine nothing plays.
  static void Play(HapticPreset preset);
  /// The current engine's back end; null without a running engine.
  static HapticsBackend* Backend();
  /// Installs a fresh recording back end on the current engine and returns it, for tests to read what was
  /// played. Throws std::logic_error without a running engine.
  static RecordingHaptics& UseRecordingBackend();
};

}  // namespace eng
