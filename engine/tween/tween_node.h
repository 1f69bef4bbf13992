#pragma once
// The tween manager's private types: the pooled node, the moves that walk it and the scope that holds
// releases back. Only the manager's own .cpp files include this.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_math.h"

namespace eng {

// Playback model. A node (tween or sequence) has a timeline of `delay` followed by `loops` loops of
// `duration`. Every move goes from position a to position b of that timeline: moving forward, things
// placed at time c fire when a < c <= b; moving backward, when b <= c < a. A position before the start
// (or after the end) means "coming from outside", so things at the edge fire too. A sequence passes the
// same half-open interval, shifted, to each child, which keeps callbacks exactly-once however the time
// is cut into frames. The boundary between two loops belongs to the later loop.

enum class TweenManager::PendingOp : std::uint8_t { None, Complete, CompleteKill, Restart, Rewind, Goto };

struct TweenManager::Child {
  double start = 0;
  double length = 0;
  int node = -1;  // -1: a timeline callback
  int order = 0;
  Callback fn;
};

// Aligned, with what every update reads in its first cache lines.
struct alignas(64) TweenManager::Node {
  std::uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;
  bool isSequence = false;
  bool dead = false;  // inside a sequence, target destroyed: skipped from then on
  int parent = -1;
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Normal;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  bool from = false;
  bool playing = false;
  bool started = false;    // start values read; kept across loops and restarts
  bool announced = false;  // OnStart sent; a jump can start a tween without announcing it
  bool complete = false;
  bool moved = false;  // roots: updated or jumped since the last rewind
  bool locked = false;
  bool busy = false;  // roots: inside their own update, so control calls are queued
  PendingOp pending = PendingOp::None;
  int completedLoops = 0;
  int loopIndex = 0;
  int loopsKnown = 0;
  std::unique_ptr<detail::TweenValues> values;

  double delay = 0;
  double duration = 0;
  double pos = 0;
  // Elapsed times in [loopFrom, loopTo) fall in loop loopIndex, as LoopOf counts them for a node of
  // loopsKnown loops: a step inside one loop needs no division to find it.
  double loopFrom = detail::kInfinity;
  double loopTo = -detail::kInfinity;
  double loopBase = 0;  // loopIndex * duration
  double inverseDuration = 0;
  std::shared_ptr<const AnimationCurve> curve;
  Ref<const Object> target;
  Callback onUpdate;

  // Colder settings after the fields every update touches.
  double pendingTime = 0;
  bool pendingPlay = false;
  std::string id;
  Callback onStart, onPlay, onStepComplete, onComplete, onKill, onPause;

  std::vector<Child> children;
  double lastInsert = 0;
  int nextOrder = 0;
  int prependOrder = -1;

  void Reset() {
    const std::uint32_t next = generation + 1 == 0 ? 1 : generation + 1;
    std::vector<Child> keep = std::move(children);
    keep.clear();
    *this = Node{};
    children = std::move(keep);
    generation = next;
  }
};

struct TweenManager::Step {
  Node* root;
  bool fire;  // false for jumps: no callbacks at all
};

// Slot releases wait until the outermost manager call returns, so no callback is ever destroyed while
// it runs and no node disappears under a loop that is walking it.
class TweenManager::Scope {
 public:
  explicit Scope(TweenManager& m) : m_(m) { ++m_.depth_; }
  ~Scope() {
    if (--m_.depth_ == 0) m_.Flush();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  TweenManager& m_;
};

inline bool TweenManager::TargetDead(const Node& n) const { return n.target.WasSet() && !n.target.IsAlive(); }

inline double TweenManager::Total(const Node& n) const {
  if (n.loops < 0) return detail::kInfinity;
  return n.delay + n.duration * n.loops;
}

}  // namespace eng
