#pragma once
// A value worked out at most once per engine frame, for getters that several objects ask in one frame.
#include <cstdint>
#include <optional>

#include "engine/core/time.h"

namespace Kestrin::Utils {

/// Derive and give CalculateValue. GetValue computes on the first request of each engine frame and gives
/// the kept value for the rest of that frame. The first request always computes, on frame 0 as well.
template <class T>
class FrameCachedValue {
 public:
  virtual ~FrameCachedValue() = default;

  /// The value of the current frame. A CalculateValue that asks for the value itself gets the value kept
  /// before (T's empty value on the first computation).
  T GetValue() {
    const std::int64_t frame = eng::Time::frameCount();
    if (cachedFrameCount && *cachedFrameCount == frame) return cachedValue;
    cachedFrameCount = frame;
    cachedValue = CalculateValue();
    return cachedValue;
  }

 protected:
  virtual T CalculateValue() = 0;

 private:
  // Empty until the first computation: a plain counter starting at 0 would pass frame 0 off as computed.
  std::optional<std::int64_t> cachedFrameCount;
  T cachedValue{};
};

}  // namespace Kestrin::Utils
