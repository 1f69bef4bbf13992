/*
 * Reads and sets the running engine's time state for game code. Each call looks up the current
 * engine anew through State; without one, getters return fixed defaults and setters do nothing.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace eng {

TimeState* Time::State() {
  auto* e = Engine::Current();
  return e ? &e->GetTime() : nullptr;
}
float Time::deltaTime() { auto* t = State(); return t ? t->deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { auto* t = State(); return t ? t->unscaledDeltaTime : 0.0f; }
// The fallback equals the TimeState default.
float Time::fixedDeltaTime() { auto* t = State(); return t ? t->fixedDeltaTime : 0.02f; }
double Time::time() { auto* t = State(); return t ? t->time : 0.0; }
double Time::unscaledTime() { auto* t = State(); return t ? t->unscaledTime : 0.0; }
float Time::timeScale() { auto* t = State(); return t ? t->timeScale : 1.0f; }
void Time::setTimeScale(float scale) { if (auto* t = State()) t->timeScale = scale < 0 ? 0 : scale; }
// A zero, negative or NaN step is ignored and the old one stays.
void Time::setFixedDeltaTime(float step) { if (auto* t = State(); t && step > 0) t->fixedDeltaTime = step; }
std::int64_t Time::frameCount() { auto* t = State(); return t ? t->frameCount : 0; }
bool Time::inFixedTimeStep() { auto* t = State(); return t && t->inFixedTimeStep; }
std::int64_t Time::fixedStepCount() { auto* t = State(); return t ? t->fixedStepCount : 0; }

}  // namespace eng
