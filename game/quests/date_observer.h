#pragma once
// A wall-clock deadline kept in the store across restarts, and a once-a-second ticker that reports the time
// left and fires when the deadline has passed. The ticker waits real time, so it keeps going during a pause.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Component;
}

/// Whole seconds; what the callbacks of a deadline are told.
using TimeSpan = std::chrono::seconds;

class IDateObserverBuilder {
 public:
  virtual ~IDateObserverBuilder() = default;
  virtual IDateObserverBuilder& DoOnCancel(std::function<void(TimeSpan)> onCancel) = 0;
  virtual IDateObserverBuilder& DoOnTick(std::function<void(TimeSpan)> onTick) = 0;
  virtual IDateObserverBuilder& DoOnComplete(std::function<void()> onComplete) = 0;
};

class DateObserver : public IDateObserverBuilder {
 public:
  /// 0001-01-01 00:00:00 UTC, in Unix milliseconds: the deadline before one is loaded or set (long passed).
  static constexpr std::int64_t kMinDate = -62135596800000;

  /// Reads the deadline stored under `key`. A text that is not a date is logged and counts as no deadline
  /// (expired), so the owner refreshes and stores a new one. `host` runs the ticker.
  DateObserver(std::string key, eng::Component* host);

  IDateObserverBuilder& DoOnCancel(std::function<void(TimeSpan)> onCancel) override;
  IDateObserverBuilder& DoOnTick(std::function<void(TimeSpan)> onTick) override;
  IDateObserverBuilder& DoOnComplete(std::function<void()> onComplete) override;

  /// Unless `preventOverride` and the deadline is still ahead: deadline := now + seconds, cut to the whole
  /// second, and stored.
  void SetSecondsFromNow(int seconds, bool preventOverride);
  void SetMinutesFromNow(int minutes, bool preventOverride);
  bool IsExpired() const { return GetRemeiningTime().count() <= 0; }
  /// Deadline minus now (cut to the whole second).
  TimeSpan GetRemeiningTime() const;
  /// Stops a running ticker and starts a new one on the host; its first step runs now, with the callbacks
  /// set before this call.
  IDateObserverBuilder& Run();
  /// Stops the ticker, then tells onCancel the time left.
  void Stop();
  void Load();
  void Save();

  /// A deadline further ahead than this (the device clock was set back) is brought to now + this, stored.
  /// Checked now and at every tick; 0 or less checks nothing.
  void SetLongestWait(int seconds);

  std::int64_t GetTargetDate() const { return targetDate; }
  bool IsTicking() const { return thickerRoutine.IsRunning(); }

  /// Whole-second Unix milliseconds, toward the past.
  static std::int64_t RoundToSecond(std::int64_t millis);

 private:
  static eng::Routine Ticker(DateObserver* self);
  /// Brings a deadline set too far ahead back within the longest wait.
  void ClampToLongestWait();

  std::int64_t targetDate = kMinDate;
  std::string dateKey;
  std::function<void(TimeSpan)> onTick;
  std::function<void(TimeSpan)> onCancel;
  std::function<void()> onComplete;
  eng::Ref<eng::Component> hostComponent;
  eng::RoutineHandle thickerRoutine;
  int longestWaitSeconds = 0;
};
