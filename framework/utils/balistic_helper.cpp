/*
 * Evaluates constant-acceleration flight in closed form, solves the same equation for the launch
 * velocity, and samples it into a path. The sampler takes its points from CalculatePosition, so a
 * path agrees with positions computed singly. No state is kept between calls.
 */
#include "framework/utils/balistic_helper.h"

#include <cmath>
#include <stdexcept>

namespace Kestrin::Utils {

eng::Vector3 BalisticHelper::CalculatePosition(eng::Vector3 from, eng::Vector3 velocity, float time,
                                               eng::Vector3 gravity) {
  return from + velocity * time + gravity * (time * time / 2.0f);
}

eng::Vector3 BalisticHelper::CalculateVelocity(eng::Vector3 from, eng::Vector3 to, float time, eng::Vector3 gravity) {
  if (time == 0.0f || !std::isfinite(time))
    throw std::invalid_argument("BalisticHelper::CalculateVelocity: time must be finite and not 0");
  // From the origin to (10, 0, 0) in 2 with gravity (0, -10, 0): the gravity term is (0, -20, 0),
  // leaving (10, 20, 0) / 2 = (5, 10, 0).
  return (to - from - gravity * (time * time / 2.0f)) / time;
}

void BalisticHelper::CalculatePathByVelocity(std::vector<eng::Vector3>& points, eng::Vector3 from,
                                             eng::Vector3 velocity, float time, float timestep, eng::Vector3 gravity) {
  // Filled apart from points, so a throw inside the loop cannot leave the caller with half a path.
  std::vector<eng::Vector3> samples;
  if (time > 0.0f) {
    if (!std::isfinite(time))
      throw std::invalid_argument("BalisticHelper::CalculatePathByVelocity: time must be finite");
    // Negated so that a NaN timestep is refused too.
    if (!(timestep > 0.0f))
      throw std::invalid_argument("BalisticHelper::CalculatePathByVelocity: timestep must be positive");
    // Past 2^24 steps a float time can no longer advance by one step; refuse before filling memory.
    if (time / timestep > 16777216.0f)
      throw std::invalid_argument("BalisticHelper::CalculatePathByVelocity: timestep too small for the flight time");
    // Time 1 with timestep 0.4 samples 0, 0.4 and 0.8 here; the strict comparison leaves the end
    // to the push below.
    for (float t = 0.0f; t < time;) {
      samples.push_back(CalculatePosition(from, velocity, t, gravity));
      const float next = t + timestep;
      // Far from 0 a tiny step is lost in rounding and t would never reach time.
      if (!(next > t))
        throw std::invalid_argument("BalisticHelper::CalculatePathByVelocity: timestep too small for the flight time");
      t = next;
    }
  }
  samples.push_back(CalculatePosition(from, velocity, time, gravity));
  points = std::move(samples);
}

}  // namespace Kestrin::Utils
