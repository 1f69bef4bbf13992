#include "engine/core/clock.h"

#include <chrono>

namespace eng {
namespace {
Clock*& Override() {
  static Clock* c = nullptr;
  return c;
}
}  // namespace

std::int64_t SystemClock::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::Current() {
  static SystemClock system;
  return Override() ? *Override() : system;
}

void Clock::SetCurrent(Clock* clock) { Override() = clock; }

}  // namespace eng
