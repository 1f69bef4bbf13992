#pragma once
// Frame time as game code sees it. Inside a physics step, deltaTime is the fixed step.

#include <cstdint>

namespace eng {

struct TimeState {
  float deltaTime = 0;          ///< scaled frame time (the fixed step inside a physics step)
  float unscaledDeltaTime = 0;  ///< real frame time, clamped to maximumDeltaTime
  double time = 0;              ///< scaled time since start
  double unscaledTime = 0;
  double fixedTime = 0;         ///< scaled time of the last physics step
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;  ///< frames begun since start; 1 during the first frame
  std::int64_t fixedStepCount = 0;  ///< physics steps run since start
  bool inFixedTimeStep = false;
  float frameDeltaTime = 0;     ///< scaled delta of the current frame, kept while a physics step overrides deltaTime
};

/// Static access to the running engine's time, for game code.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static void setFixedDeltaTime(float step);
  static std::int64_t frameCount();
  static bool inFixedTimeStep();
  static std::int64_t fixedStepCount();
  /// The running engine's time state; none outside an engine.
  static TimeState* State();
};

}  // namespace eng
