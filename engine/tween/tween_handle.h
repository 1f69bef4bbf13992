#pragma once
// Handles to pooled tweens and sequences. A handle is an index plus a generation: once its tween is
// killed and the slot reused, every call on the old handle is a harmless no-op and queries return
// false / 0. Handles must not be used after their TweenManager is destroyed.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/tween/ease.h"

namespace eng {

class AnimationCurve;
class Object;
class TweenManager;

/// When in the frame a tween advances: every frame, late in the frame, or on the physics step.
enum class UpdateType { Normal, Late, Fixed };

/// How a loop follows the previous one: from the start again, back and forth, or continuing from
/// where the previous loop ended (the change is added again on each loop).
enum class LoopType { Restart, Yoyo, Incremental };

/// Shape of a path tween between waypoints.
enum class PathType { Linear, CatmullRom };

class Tween {
 public:
  /// A handle to nothing: every operation is a no-op.
  Tween() = default;

  // ---- queries (false / 0 on a dead handle) ----

  /// True until the tween is killed (a kill requested during an update counts at once).
  bool IsActive() const;
  /// Active, not paused and not complete. A tween inside a sequence plays when its root sequence does.
  bool IsPlaying() const;
  /// True once the last loop has ended (only observable when autoKill is off, or from callbacks).
  bool IsComplete() const;
  /// True while the tween belongs to a sequence and so is driven by it.
  bool IsNested() const;
  /// Seconds played after the delay; with includeLoops false, within the current loop only.
  float Elapsed(bool includeLoops = true) const;
  /// One loop's length, or all loops' (infinity for endless loops); the delay is not included.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  /// Loop count as set (-1 for endless).
  int Loops() const;
  float Delay() const;
  /// Empty for a dead handle or a tween without an id.
  const std::string& Id() const;
  TweenManager* Manager() const { return manager_; }

  // ---- settings; each returns this handle so calls chain ----

  /// Ease::Unset picks TweenManager::Defaults().ease now. Replaces any curve ease.
  Tween SetEase(Ease ease) const;
  /// Eases by curve.Evaluate(t) over t in [0, 1]; the curve is copied.
  Tween SetEase(const AnimationCurve& curve) const;
  /// loops -1 repeats forever (never completes); 0 counts as 1. A sequence treats Incremental as Restart.
  /// Set before adding the tween to a sequence: the sequence lays out its timeline when it is added.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  Tween SetId(std::string id) const;
  /// The tween dies with this object: once it is destroyed the manager kills the tween at its next
  /// update without calling its setter or any of its callbacks. Null clears the target.
  Tween SetTarget(const Object* target) const;
  /// Ignored for tweens inside a sequence, which follow the root sequence.
  Tween SetUpdate(UpdateType type, bool unscaled = false) const;
  /// Unscaled tweens advance by the frame's unscaled delta.
  Tween SetUpdate(bool unscaled) const;
  /// Seconds before the tween starts (and reads its start value). Set before adding it to a sequence.
  Tween SetDelay(float seconds) const;
  /// With autoKill off a finished tween stays alive, paused and complete, until killed.
  Tween SetAutoKill(bool autoKill) const;
  /// The end value is an offset from the start value. Read when the tween starts.
  Tween SetRelative(bool relative = true) const;
  /// Value tweens: run from the end value back to the current value. Read when the tween starts, which
  /// is also when the end value is first applied.
  Tween From() const;

  // Callbacks are stored by value. OnStart fires once, when the tween first leaves its delay; OnPlay then
  // and whenever a started tween resumes from a pause; OnUpdate after each step that moved it; OnPause
  // when it is paused, or finishes with autoKill off; OnStepComplete at the end of each loop; OnComplete
  // at the end of the last loop (also on Complete() and Kill(true)); OnKill once, when it is killed.
  Tween OnStart(std::function<void()> fn) const;
  Tween OnPlay(std::function<void()> fn) const;
  Tween OnUpdate(std::function<void()> fn) const;
  Tween OnStepComplete(std::function<void()> fn) const;
  Tween OnComplete(std::function<void()> fn) const;
  Tween OnKill(std::function<void()> fn) const;
  Tween OnPause(std::function<void()> fn) const;

  // ---- control; no-ops on dead handles and on tweens inside a sequence (control the sequence) ----

  void Play() const;
  /// From a callback of this tween during an update, the step in progress still finishes.
  void Pause() const;
  void TogglePause() const;
  /// Back to the start (delay included) and playing. Start values read earlier are kept.
  void Restart() const;
  /// Back to the start, start values shown, paused.
  void Rewind() const;
  /// Jumps to `seconds` after the delay without running callbacks; at or past the end of a finite tween
  /// it behaves as Complete().
  void Goto(float seconds, bool andPlay = false) const;
  /// Jumps to the end of the last loop, runs OnComplete, then kills the tween if autoKill is on.
  /// Callbacks placed inside a sequence do not run. Endless tweens cannot complete: no-op.
  void Complete() const;
  /// Stops the tween where it is; with complete true it first jumps to its end and runs OnComplete as
  /// Complete() does (an endless tween is just stopped). OnKill runs once. Outside an update the kill is
  /// immediate; during one (from a callback) the tween stops at once and OnKill runs at the end of that
  /// TweenManager::Update call. Killed from its own callback with complete true, the rest of the current
  /// step runs without callbacks, then the jump, OnComplete and the kill follow.
  void Kill(bool complete = false) const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.manager_ == b.manager_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 protected:
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;

  friend class TweenManager;
};

/// A timeline of tweens, intervals and callbacks; also a Tween (loops, ease, id, target, callbacks).
/// Its contents are frozen once it first updates (or is completed / moved); later additions are refused
/// with an error. Added tweens stop updating on their own and follow the sequence's update type.
/// Callbacks on the timeline run when the playhead passes them, in timeline order, even when one
/// update passes several; elements at the same time run in the order they were added. Tweens inside
/// run their own callbacks as the sequence plays them (not on jumps). Killing the sequence runs its
/// OnKill, then the OnKill of each tween inside whose target lives; a tween inside whose target is
/// destroyed is skipped from then on, without setter calls or callbacks, while the sequence goes on.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds `t` at the current end. `t` must be a live tween that has not run yet and is in no sequence.
  Sequence Append(Tween t) const;
  /// Adds `t` at the start time of the element added last by Append/Prepend/Insert/Join.
  Sequence Join(Tween t) const;
  /// Adds `t` at `atTime` seconds; may lengthen the sequence.
  Sequence Insert(float atTime, Tween t) const;
  /// Adds `t` at the start, pushing everything else later by its length.
  Sequence Prepend(Tween t) const;
  Sequence AppendInterval(float seconds) const;
  Sequence PrependInterval(float seconds) const;
  /// Callbacks on the timeline. They do not run when the sequence is completed or killed by a jump.
  Sequence AppendCallback(std::function<void()> fn) const;
  Sequence PrependCallback(std::function<void()> fn) const;
  Sequence InsertCallback(float atTime, std::function<void()> fn) const;
  Sequence JoinCallback(std::function<void()> fn) const;

  // Same settings as Tween, returning the sequence so the chain can go on adding.
  Sequence SetEase(Ease ease) const { return Keep(Tween::SetEase(ease)); }
  Sequence SetEase(const AnimationCurve& curve) const { return Keep(Tween::SetEase(curve)); }
  Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const { return Keep(Tween::SetLoops(loops, type)); }
  Sequence SetId(std::string id) const { return Keep(Tween::SetId(std::move(id))); }
  Sequence SetTarget(const Object* target) const { return Keep(Tween::SetTarget(target)); }
  Sequence SetUpdate(UpdateType type, bool unscaled = false) const { return Keep(Tween::SetUpdate(type, unscaled)); }
  Sequence SetUpdate(bool unscaled) const { return Keep(Tween::SetUpdate(unscaled)); }
  Sequence SetDelay(float seconds) const { return Keep(Tween::SetDelay(seconds)); }
  Sequence SetAutoKill(bool autoKill) const { return Keep(Tween::SetAutoKill(autoKill)); }
  Sequence OnStart(std::function<void()> fn) const { return Keep(Tween::OnStart(std::move(fn))); }
  Sequence OnPlay(std::function<void()> fn) const { return Keep(Tween::OnPlay(std::move(fn))); }
  Sequence OnUpdate(std::function<void()> fn) const { return Keep(Tween::OnUpdate(std::move(fn))); }
  Sequence OnStepComplete(std::function<void()> fn) const { return Keep(Tween::OnStepComplete(std::move(fn))); }
  Sequence OnComplete(std::function<void()> fn) const { return Keep(Tween::OnComplete(std::move(fn))); }
  Sequence OnKill(std::function<void()> fn) const { return Keep(Tween::OnKill(std::move(fn))); }
  Sequence OnPause(std::function<void()> fn) const { return Keep(Tween::OnPause(std::move(fn))); }

 private:
  Sequence(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : Tween(manager, index, generation) {}
  Sequence Keep(const Tween&) const { return *this; }

  friend class TweenManager;
};

}  // namespace eng
