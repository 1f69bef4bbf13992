#pragma once
// Shared fixture for the tween tests: a manager with a fixed seed and frame helpers whose deltas are
// exact in binary, so durations end on a known frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace eng::tween_test {

inline constexpr float kFrame = 1.0f / 64.0f;

/// An object the test can destroy, as a scene would.
class Destroyable : public Object {
 public:
  Destroyable() : Object("target") {}
  void Destroy() { MarkDestroyed(); }
};

class TweenFixture : public ::testing::Test {
 protected:
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) tm.Update(UpdateType::Normal, dt, dt);
  }
  Tween FloatTo(float& v, float end, float duration) {
    return tm.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
  /// Callback that appends `what` to the event log.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }

  Random rng{1234};
  TweenManager tm{rng};
  std::vector<std::string> log;
};

}  // namespace eng::tween_test
