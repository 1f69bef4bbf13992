#pragma once
// Routines: work that spans frames, written as C++20 coroutines.
//
//   eng::Routine Blink(Foo* self) {
//     while (true) { self->Toggle(); co_await eng::WaitSeconds{0.5f}; }
//   }
//   component->StartRoutine(Blink(this));
//
// The first step runs inside StartRoutine; afterwards the scheduler resumes the routine once per frame
// (or at the point of the frame its awaiter names). Only the main thread touches routines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Component;
class GameObject;
class RoutineScheduler;

enum class WaitKind : std::uint8_t {
  None,           ///< runnable at the next frame's routine pass
  NextFrame,
  ScaledSeconds,
  RealSeconds,
  Frames,
  Until,
  While,
  PhysicsStep,
  EndOfFrame,
  Child,
  Async,
};

/// Something a routine can wait on that completes by itself (a scene load, an HTTP reply...).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

struct RoutineEntry;

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;          // time for the seconds kinds
  std::int64_t frame = 0;    // frame the wait began; frames kinds count from it
  std::int64_t frames = 0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineEntry> child;
  std::shared_ptr<AsyncOperation> async;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine inside another starts it as a child owned by the same component and waits for it.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// Weak handle to a started routine. Stopping an ended routine is a safe no-op.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
  bool IsRunning() const;
  bool operator==(const RoutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }
  const std::weak_ptr<RoutineEntry>& Entry() const { return entry_; }

 private:
  std::weak_ptr<RoutineEntry> entry_;
};

namespace detail {
template <WaitKind K>
struct SimpleAwaiter {
  double seconds = 0;
  std::int64_t frames = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the next frame's routine pass.
struct NextFrame : detail::SimpleAwaiter<WaitKind::NextFrame> {};
/// Waits `seconds` of scaled time (never ends while the time scale is 0).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
/// Waits `seconds` of real (unscaled) time.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
/// Waits `count` frames (1 is the same as NextFrame).
struct WaitFrames {
  int count;
  bool await_ready() const noexcept { return count <= 0; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
// GCC 12 destroys the temporaries of a co_await expression twice when its routine is stopped while waiting.
// So the awaiters below keep what they carry (a predicate, an operation) on the heap until the routine takes
// it over, and are trivially destructible; and a lambda that owns something by value (a shared_ptr, a
// string) must not be written inside the co_await: name the awaiter first,
//   eng::WaitUntil wait{[token] { return token->ready; }};
//   co_await wait;
// A capture that owns nothing (a pointer, a reference) may stay inline. An awaiter made but never awaited
// leaks its payload.

/// Resumes on the first routine pass where the predicate holds (checked from the next frame on).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(new std::function<bool()>(std::move(predicate))) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::function<bool()>* predicate_;
};
/// Resumes on the first routine pass where the predicate no longer holds (checked from the next frame on).
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(new std::function<bool()>(std::move(predicate))) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::function<bool()>* predicate_;
};
/// Resumes right after the next physics step's hooks.
struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
/// Resumes at the end of the current frame, before deferred destroys.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
/// Resumes on the first routine pass after the operation is done.
struct WaitAsync {
  explicit WaitAsync(std::shared_ptr<AsyncOperation> op) : op_(new std::shared_ptr<AsyncOperation>(std::move(op))) {}
  /// A missing or finished operation goes on at once (and the payload is freed here, as nothing takes it).
  bool await_ready() noexcept;
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<AsyncOperation>* op_;
};

struct RoutineEntry {
  Routine::Handle handle;
  Component* owner = nullptr;  // valid while !stopped: the scheduler stops routines before their owner dies
  GameObject* ownerObject = nullptr;
  std::int64_t startFrame = 0;
  bool running = false;   // inside resume right now
  bool stopped = false;
  bool finished = false;
  std::weak_ptr<RoutineEntry> parent;
};

/// Owns every running routine of the engine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopOwnedBy(const Component* owner);
  void StopOwnedByObject(const GameObject* object);

  /// The frame's routine pass: resumes every routine whose wait is over (next frame, seconds, frames,
  /// predicates, children, async operations).
  void RunFramePass();
  void RunPhysicsPass();
  void RunEndOfFramePass();
  void Clear();
  std::size_t Count() const;

  /// The current engine's scheduler, or null.
  static RoutineScheduler* Current();

 private:
  friend class Routine;
  bool Ready(RoutineEntry& e, WaitKind pass) const;
  void Resume(const std::shared_ptr<RoutineEntry>& e);
  void RunPass(WaitKind pass);
  void Compact();
  std::shared_ptr<RoutineEntry> StartEntry(Component* owner, GameObject* object, Routine::Handle h,
                                           const std::shared_ptr<RoutineEntry>& parent);

  std::vector<std::shared_ptr<RoutineEntry>> entries_;
  int passDepth_ = 0;
};

}  // namespace eng
