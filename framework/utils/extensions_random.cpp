/*
 * Random numbers, signs and vectors, plus a second generator handed out by ShuffleRandom. The
 * draws go through EngineRandom to the running engine's generator and throw std::logic_error when
 * no engine is running. ShuffleRandom needs no engine and keeps its own state, so seeding it
 * leaves the engine's sequence alone.
 */
#include "framework/utils/extensions.h"

#include <chrono>

#include "framework/utils/exclusive_random.h"

namespace Kestrin::Utils::detail {

eng::Random& EngineRandom() {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) throw std::logic_error("Extensions: a random draw needs a running engine");
  return engine->GetRandom();
}

}  // namespace Kestrin::Utils::detail

using Kestrin::Utils::detail::EngineRandom;

// ---- random --------------------------------------------------------------------------------

float Extensions::GetRandom(float value) { return EngineRandom().Range(-value, value); }

float Extensions::GetRandom(eng::Vector2 range) { return EngineRandom().Range(range.x, range.y); }

// ToInt cuts toward zero, so 2.9 becomes 2 and -0.5 becomes 0.
int Extensions::GetRandomToInt(eng::Vector2 range) { return ToInt(GetRandom(range)); }

eng::Vector3 Extensions::GetRandom(eng::Vector3 range) {
  eng::Random& random = EngineRandom();
  eng::Vector3 v;
  // Separate statements fix the order of the draws as x, y, z.
  v.x = random.Range(-range.x, range.x);
  v.y = random.Range(-range.y, range.y);
  v.z = random.Range(-range.z, range.z);
  return v;
}

int Extensions::GetRandomFromRange(eng::Vector2Int range) { return EngineRandom().Range(range.x, range.y); }

int Extensions::GetRandomSign() { return EngineRandom().Range(0.0f, 1.0f) <= 0.5f ? -1 : 1; }

eng::Vector3 Extensions::GetRandomVector3(float rangeValue) {
  return GetRandom(eng::Vector3{rangeValue, rangeValue, rangeValue});
}

eng::Vector3 Extensions::GetRandomVector3(float rangeValue, int rangeValueAxisesCount) {
  // Entries past the requested count stay 0: a count of 2 gives two draws and one 0. Counts above
  // 3 act like 3, and counts below 1 give no draws.
  float values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (rangeValueAxisesCount >= i + 1) values[i] = GetRandom(rangeValue);
  // A fresh bag hands the three values out in random order, so the offsets land on random axes.
  Kestrin::Utils::ExclusiveRandom<float> axes{values[0], values[1], values[2]};
  eng::Vector3 v;
  v.x = axes.GetNext();
  v.y = axes.GetNext();
  v.z = axes.GetNext();
  return v;
}

eng::Random& Extensions::ShuffleRandom() {
  // Built and seeded from the clock on the first call; later calls return the same generator.
  static eng::Random random(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return random;
}

void Extensions::SetShuffleSeed(std::uint64_t seed) { ShuffleRandom().InitState(seed); }
