#pragma once
// The haptics back end of tests, headless runs and desktops: nothing vibrates, every pattern asked for is
// written down with the frame and the real time it came in.
#include <cstdint>
#include <vector>

#include "engine/platform/haptics.h"

namespace eng {

struct HapticCall {
  HapticPreset preset = HapticPreset::RigidImpact;
  /// Time::frameCount() and Time::unscaledTime() when the pattern was asked for.
  std::int64_t frame = 0;
  double time = 0;
};

class RecordingHaptics : public HapticsBackend {
 public:
  void Play(HapticPreset preset) override;
  const char* Name() const override { return "recording"; }

  /// Every pattern so far, oldest first.
  const std::vector<HapticCall>& Calls() const { return calls_; }
  /// How many times `preset` was played.
  int Count(HapticPreset preset) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<HapticCall> calls_;
};

}  // namespace eng
