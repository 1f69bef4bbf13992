/*
 * Holds one deadline as Unix milliseconds and writes it to the store as text whenever it is set.
 * Nothing is counted down: each query compares the deadline with the clock, so a late tick causes
 * no drift. The ticker runs on the host component and uses the same query to decide between onTick
 * and onComplete.
 */
#include "game/quests/date_observer.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"

namespace {

std::int64_t Now() { return eng::Clock::Current().NowUnixMillis(); }
eng::KeyValueStore& Store() { return eng::Engine::Current()->Store(); }

}  // namespace

DateObserver::DateObserver(std::string key, eng::Component* host) : dateKey(std::move(key)), hostComponent(host) {
  // Texts are written and read in one fixed form by the clock, so there is no thread culture to switch.
  Load();
}

IDateObserverBuilder& DateObserver::DoOnCancel(std::function<void(TimeSpan)> callback) {
  onCancel = std::move(callback);
  return *this;
}
IDateObserverBuilder& DateObserver::DoOnTick(std::function<void(TimeSpan)> callback) {
  onTick = std::move(callback);
  return *this;
}
IDateObserverBuilder& DateObserver::DoOnComplete(std::function<void()> callback) {
  onComplete = std::move(callback);
  return *this;
}

std::int64_t DateObserver::RoundToSecond(std::int64_t millis) {
  std::int64_t r = millis % 1000;
  // In C++ a remainder takes the sign of the dividend, so a negative one is lifted by 1000 to
  // round toward the past: -1500 leaves -500, which becomes 500, and the result is -2000.
  if (r < 0) r += 1000;
  return millis - r;
}

TimeSpan DateObserver::GetRemeiningTime() const {
  // Because now is cut to the second, a deadline at 10000 ms still shows 1 s at 9999 and reaches 0
  // exactly at 10000.
  return std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(targetDate - RoundToSecond(Now())));
}

void DateObserver::SetSecondsFromNow(int seconds, bool preventOverride) {
  if (preventOverride && !IsExpired()) return;
  targetDate = RoundToSecond(Now() + std::int64_t{seconds} * 1000);
  Save();
}

void DateObserver::SetMinutesFromNow(int minutes, bool preventOverride) {
  if (preventOverride && !IsExpired()) return;
  targetDate = Now() + std::int64_t{minutes} * 60000;
  Save();
}

void DateObserver::Load() {
  auto& store = Store();
  // Without a stored text the deadline keeps its present value, which for a new observer is
  // kMinDate and so expired.
  if (!store.HasKey(dateKey)) return;
  const std::string text = store.GetString(dateKey);
  if (auto parsed = eng::Clock::ParseUtc(text)) {
    targetDate = *parsed;
  } else {
    eng::Log::Error("The deadline stored under \"" + dateKey + "\" is not a date (\"" + text +
                    "\"); it counts as passed");
    // Only the value in memory changes; the unreadable text stays in the store until the next
    // Save.
    targetDate = kMinDate;
  }
}

void DateObserver::Save() { Store().SetString(dateKey, eng::Clock::FormatUtc(targetDate)); }

void DateObserver::SetLongestWait(int seconds) {
  longestWaitSeconds = seconds;
  ClampToLongestWait();
}

void DateObserver::ClampToLongestWait() {
  // With a limit of 60, a wait of 60 s stands and one of 61 s is cut.
  if (longestWaitSeconds <= 0 || GetRemeiningTime().count() <= longestWaitSeconds) return;
  eng::Log::Warning("The deadline under \"" + dateKey + "\" (" + eng::Clock::FormatUtc(targetDate) +
                    ") is further ahead than " + std::to_string(longestWaitSeconds) +
                    " s; the clock was set back, so it is brought nearer");
  // Must pass false: the deadline is still ahead, so preventOverride would return without changing
  // it. The new wait equals the limit, so the next check leaves it alone.
  SetSecondsFromNow(longestWaitSeconds, false);
}

IDateObserverBuilder& DateObserver::Run() {
  // The old ticker is stopped first, so that two never report on the same deadline. If the host is
  // gone, the handle stays empty and nothing ticks.
  if (thickerRoutine.IsRunning()) {
    if (auto* host = hostComponent.Get()) host->StopRoutine(thickerRoutine);
  }
  thickerRoutine = {};
  if (auto* host = hostComponent.Get()) thickerRoutine = host->StartRoutine(Ticker(this));
  return *this;
}

void DateObserver::Stop() {
  if (auto* host = hostComponent.Get()) host->StopRoutine(thickerRoutine);
  thickerRoutine = {};
  if (onCancel) onCancel(GetRemeiningTime());
}

eng::Routine DateObserver::Ticker(DateObserver* self) {
  while (true) {
    // Clamps before reading the time left, so a clock set back during the run already shows
    // corrected in this tick.
    self->ClampToLongestWait();
    const TimeSpan remaining = self->GetRemeiningTime();
    if (remaining.count() <= 0) {
      // This ticker is done: the completion may start the next one, which must not stop this one mid-step.
      self->thickerRoutine = {};
      if (self->onComplete) self->onComplete();
      co_return;
    }
    if (self->onTick) self->onTick(remaining);
    co_await eng::WaitRealSeconds{1.0f};
  }
}
