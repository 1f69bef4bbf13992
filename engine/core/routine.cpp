/*
 * Runs coroutines as routines across frames: an awaiter records in the coroutine's promise what it
 * waits for, and the frame, physics and end-of-frame passes resume those whose wait is over.
 * Starting a routine runs its first step at once, inside the call. Awaiting a routine starts it as
 * a child entry, and the parent goes on when the child ends. Stopping marks entries and Compact
 * destroys their coroutine frames, which the stop calls put off while a pass or a routine is
 * running. The stack of running entries is how an awaited routine learns its parent.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {
namespace {
// The entry whose coroutine is executing right now, so awaiters know their routine.
std::vector<RoutineEntry*>& RunningStack() {
  static std::vector<RoutineEntry*> stack;
  return stack;
}
std::int64_t Frame() {
  auto* t = Time::State();
  return t ? t->frameCount : 0;
}
WaitState& WaitOf(Routine::Handle h) { return h.promise().wait; }
void BeginWait(Routine::Handle h, WaitKind kind) {
  auto& w = WaitOf(h);
  // Clears what an earlier wait left behind, such as a child or predicate. The frame noted below
  // lets Ready hold a wait until a later frame.
  w = WaitState{};
  w.kind = kind;
  w.frame = Frame();
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Starts this routine as a child with the parent's owner, so stopping by owner reaches both.
// Returning false lets the parent go on without suspending, as also happens with no scheduler, no
// running routine or an empty handle.
bool Routine::await_suspend(Handle parent) {
  auto* sched = RoutineScheduler::Current();
  auto& stack = RunningStack();
  if (!sched || stack.empty() || !handle_) return false;
  RoutineEntry* pe = stack.back();
  std::shared_ptr<RoutineEntry> parentShared;
  for (auto& e : sched->entries_)
    if (e.get() == pe) parentShared = e;
  auto child = sched->StartEntry(pe->owner, pe->ownerObject, Release(), parentShared);
  if (child->finished) return false;  // ran to its end in its first step: go on at once
  // Set after the child's first step, during which the parent still counts as running, so Resume
  // does not continue it before it has suspended.
  BeginWait(parent, WaitKind::Child);
  WaitOf(parent).child = child;
  return true;
}

bool RoutineHandle::IsRunning() const {
  auto e = entry_.lock();
  return e && !e->stopped && !e->finished;
}

template <WaitKind K>
bool detail::SimpleAwaiter<K>::await_suspend(Routine::Handle h) {
  BeginWait(h, K);
  return true;
}
template struct detail::SimpleAwaiter<WaitKind::NextFrame>;

bool WaitSeconds::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::ScaledSeconds);
  auto* t = Time::State();
  // At time 2 a wait of 0.5 gives 2.5; the routine resumes in the frame pass of a later frame
  // whose time has reached that.
  WaitOf(h).until = (t ? t->time : 0) + seconds;
  return true;
}
bool WaitRealSeconds::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::RealSeconds);
  auto* t = Time::State();
  WaitOf(h).until = (t ? t->unscaledTime : 0) + seconds;
  return true;
}
bool WaitFrames::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Frames);
  // Begun at frame 10 with a count of 3, it is ready at frame 13; a count of 0 can be ready within
  // the same frame.
  WaitOf(h).frames = count;
  return true;
}
bool WaitUntil::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Until);
  // Takes over the raw pointer so the function object is freed here, after its content moves into
  // the promise, where Ready calls it.
  std::unique_ptr<std::function<bool()>> p(std::exchange(predicate_, nullptr));
  if (p) WaitOf(h).predicate = std::move(*p);
  return true;
}
bool WaitWhile::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::While);
  std::unique_ptr<std::function<bool()>> p(std::exchange(predicate_, nullptr));
  if (p) WaitOf(h).predicate = std::move(*p);
  return true;
}
bool WaitPhysicsStep::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::PhysicsStep);
  auto* t = Time::State();
  // Here frames holds the physics step count at the start of the wait; a physics pass resumes the
  // routine once that count has grown.
  WaitOf(h).frames = t ? t->fixedStepCount : 0;
  return true;
}
bool WaitEndOfFrame::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::EndOfFrame);
  return true;
}
bool WaitAsync::await_ready() noexcept {
  if (op_ && *op_ && !(*op_)->IsDone()) return false;
  delete std::exchange(op_, nullptr);
  return true;
}

bool WaitAsync::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Async);
  std::unique_ptr<std::shared_ptr<AsyncOperation>> op(std::exchange(op_, nullptr));
  if (op) WaitOf(h).async = std::move(*op);
  return true;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler* RoutineScheduler::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->Routines() : nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto e = StartEntry(owner, owner ? owner->GetGameObject() : nullptr, routine.Release(), nullptr);
  RoutineHandle h(e);
  // Compacting shifts entries, and a pass further up the call stack would lose its place in them.
  if (passDepth_ == 0 && RunningStack().empty()) Compact();
  return h;
}

std::shared_ptr<RoutineEntry> RoutineScheduler::StartEntry(Component* owner, GameObject* object, Routine::Handle h,
                                                           const std::shared_ptr<RoutineEntry>& parent) {
  auto e = std::make_shared<RoutineEntry>();
  e->handle = h;
  e->owner = owner;
  e->ownerObject = object;
  e->startFrame = Frame();
  e->parent = parent;
  entries_.push_back(e);
  Resume(e);  // the first step belongs to the starting call
  return e;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineEntry>& e) {
  if (e->stopped || e->finished || !e->handle) return;
  e->running = true;
  RunningStack().push_back(e.get());
  e->handle.resume();
  RunningStack().pop_back();
  e->running = false;
  auto& p = e->handle.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Log::Exception(ex.what(), e->owner && !e->stopped ? e->owner : nullptr);
    } catch (...) {
      Log::Exception("unknown error in routine", e->owner && !e->stopped ? e->owner : nullptr);
    }
    p.error = nullptr;
    // An error ends the routine like a normal return, so a waiting parent still goes on.
    e->finished = true;
  } else if (e->handle.done()) {
    e->finished = true;
  }
  // A parent waiting on this child goes on in the same pass, as if the child's code were its own.
  if (e->finished)
    if (auto parent = e->parent.lock(); parent && !parent->running && parent->handle) {
      const auto& w = parent->handle.promise().wait;
      if (w.kind == WaitKind::Child && w.child == e) Resume(parent);
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto e = handle.Entry().lock();
  if (!e || e->stopped || e->finished) return;
  // A stopped routine's children (and theirs) go with it. The whole family is marked before anything is
  // compacted: compacting while walking the entries would pull them from under the walk.
  e->stopped = true;
  std::vector<std::shared_ptr<RoutineEntry>> family{e};
  for (std::size_t i = 0; i < family.size(); ++i)
    for (auto& c : entries_)
      if (!c->stopped && !c->finished && c->parent.lock() == family[i]) {
        c->stopped = true;
        family.push_back(c);
      }
  if (passDepth_ == 0 && RunningStack().empty()) Compact();
}

// No search for children is needed: they carry their parent's owner and match on their own.
void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto e = entries_[i];
    if (e->owner == owner && !e->stopped) e->stopped = true;
  }
  if (passDepth_ == 0 && RunningStack().empty()) Compact();
}

void RoutineScheduler::StopOwnedByObject(const GameObject* object) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto e = entries_[i];
    if (e->ownerObject == object && !e->stopped) e->stopped = true;
  }
  if (passDepth_ == 0 && RunningStack().empty()) Compact();
}

// Tells whether an entry's wait is over for the given pass. A running entry is refused, since a
// coroutine must not be resumed while it executes.
bool RoutineScheduler::Ready(RoutineEntry& e, WaitKind pass) const {
  if (e.stopped || e.finished || e.running) return false;
  const auto& w = e.handle.promise().wait;
  auto* t = Time::State();
  const std::int64_t frame = t ? t->frameCount : 0;
  if (pass == WaitKind::PhysicsStep) return w.kind == WaitKind::PhysicsStep && t && t->fixedStepCount > w.frames;
  if (pass == WaitKind::EndOfFrame) return w.kind == WaitKind::EndOfFrame && frame >= w.frame;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return frame > w.frame;
    case WaitKind::ScaledSeconds: return frame > w.frame && t && t->time >= w.until;
    case WaitKind::RealSeconds: return frame > w.frame && t && t->unscaledTime >= w.until;
    case WaitKind::Frames: return frame - w.frame >= w.frames;
    case WaitKind::Until: return frame > w.frame && w.predicate();
    case WaitKind::While: return frame > w.frame && !w.predicate();
    // A finishing child resumes its parent from Resume; this case also frees a parent whose child
    // was stopped.
    case WaitKind::Child: return !w.child || w.child->finished || w.child->stopped;
    case WaitKind::Async: return !w.async || w.async->IsDone();
    case WaitKind::PhysicsStep:
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::RunPass(WaitKind pass) {
  ++passDepth_;
  // Routines started during the pass lie past n: they have had their first step and wait for the
  // next pass. The second bound covers Clear, which can shrink the list mid-pass.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    auto e = entries_[i];
    if (Ready(*e, pass)) Resume(e);
  }
  --passDepth_;
  if (passDepth_ == 0 && RunningStack().empty()) Compact();
}

// None selects the frame pass, which serves the wait kinds other than PhysicsStep and EndOfFrame.
void RoutineScheduler::RunFramePass() { RunPass(WaitKind::None); }
void RoutineScheduler::RunPhysicsPass() { RunPass(WaitKind::PhysicsStep); }
void RoutineScheduler::RunEndOfFramePass() { RunPass(WaitKind::EndOfFrame); }

void RoutineScheduler::Compact() {
  // Destroying a coroutine frame runs its locals' destructors, which may start or stop routines:
  // take the dead entries out first, then destroy them.
  std::vector<std::shared_ptr<RoutineEntry>> dead;
  // Stable, so survivors keep their starting order. A stopped entry that is still executing stays,
  // since its frame cannot be destroyed yet.
  auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return !(e->stopped || e->finished) || e->running; });
  dead.assign(std::make_move_iterator(it), std::make_move_iterator(entries_.end()));
  entries_.erase(it, entries_.end());
  for (auto& e : dead) {
    if (e->handle) {
      auto h = e->handle;
      // Emptied first, so code run by the destructors finds no handle to resume or destroy again.
      e->handle = {};
      h.destroy();
    }
  }
}

// Compacts even during a pass; a routine that is executing is marked but stays listed until a
// later Compact.
void RoutineScheduler::Clear() {
  for (auto& e : entries_) e->stopped = true;
  Compact();
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (auto& e : entries_)
    if (!e->stopped && !e->finished) ++n;
  return n;
}

}  // namespace eng
