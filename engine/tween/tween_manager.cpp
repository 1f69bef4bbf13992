#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/math/curve.h"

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

struct TweenManager::Node {
  std::uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;
  bool isSequence = false;
  bool dead = false;  // inside a sequence, target destroyed: skipped from then on
  int parent = -1;

  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  double delay = 0;
  double duration = 0;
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
  double pos = 0;
  int completedLoops = 0;
  PendingOp pending = PendingOp::None;
  double pendingTime = 0;
  bool pendingPlay = false;

  // Colder settings after the fields every update touches.
  std::shared_ptr<const AnimationCurve> curve;
  std::string id;
  Ref<const Object> target;

  Callback onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill, onPause;
  std::unique_ptr<detail::TweenValues> values;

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

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum AddKind { kAppend, kJoin, kInsert, kPrepend, kAppendInterval, kPrependInterval,
               kAppendCallback, kPrependCallback, kInsertCallback, kJoinCallback };

const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

TweenManager::TweenManager(Random& rng) : rng_(rng) {}

TweenManager::~TweenManager() = default;

void TweenManager::SetCapacity(int tweens, int sequences) {
  const std::size_t wanted = static_cast<std::size_t>(std::max(0, tweens) + std::max(0, sequences));
  if (pool_.size() >= wanted) return;
  pool_.reserve(wanted);
  std::vector<int> added;
  while (pool_.size() < wanted) {
    added.push_back(static_cast<int>(pool_.size()));
    pool_.push_back(std::make_unique<Node>());
  }
  // Lowest index is handed out first.
  free_.insert(free_.end(), added.rbegin(), added.rend());
  roots_.reserve(wanted);
  pendingKills_.reserve(wanted);
  releases_.reserve(wanted);
}

int TweenManager::Allocate() {
  if (!free_.empty()) {
    const int index = free_.back();
    free_.pop_back();
    return index;
  }
  pool_.push_back(std::make_unique<Node>());
  return static_cast<int>(pool_.size()) - 1;
}

Tween TweenManager::Create(std::unique_ptr<detail::TweenValues> values, float duration) {
  Scope scope(*this);
  const int index = Allocate();
  Node& n = At(index);
  n.inUse = true;
  n.values = std::move(values);
  n.duration = std::max(0.0f, duration);
  n.ease = defaults_.ease;
  n.updateType = defaults_.updateType;
  n.unscaled = defaults_.unscaled;
  n.autoKill = defaults_.autoKill;
  n.playing = true;
  roots_.push_back(index);
  return Tween(this, static_cast<std::uint32_t>(index), n.generation);
}

Sequence TweenManager::CreateSequence() {
  Scope scope(*this);
  const int index = Allocate();
  Node& n = At(index);
  n.inUse = true;
  n.isSequence = true;
  n.ease = Ease::Linear;
  n.updateType = defaults_.updateType;
  n.unscaled = defaults_.unscaled;
  n.autoKill = defaults_.autoKill;
  n.playing = true;
  roots_.push_back(index);
  return Sequence(this, static_cast<std::uint32_t>(index), n.generation);
}

TweenManager::Node* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
  if (index >= pool_.size()) return nullptr;
  Node& n = *pool_[index];
  if (!n.inUse || n.killed || n.generation != generation) return nullptr;
  // Inside a sequence that was just killed (its release waits for the end of the update).
  for (int p = n.parent; p >= 0; p = At(p).parent) {
    if (At(p).killed) return nullptr;
  }
  return &n;
}

TweenManager::Node* TweenManager::ResolveRoot(const Tween& t, const char* what) {
  Node* n = Resolve(t.index_, t.generation_);
  if (n && n->parent >= 0) {
    Log::Error(std::string("Tween::") + what + ": a tween inside a sequence is controlled by its sequence");
    return nullptr;
  }
  return n;
}

bool TweenManager::TargetDead(const Node& n) const { return n.target.WasSet() && !n.target.IsAlive(); }

double TweenManager::Total(const Node& n) const {
  if (n.loops < 0) return kInfinity;
  return n.delay + n.duration * n.loops;
}

namespace {

int LoopOf(double elapsed, double duration, int loops) {
  const int last = loops < 0 ? std::numeric_limits<int>::max() : loops - 1;
  if (duration <= 0.0) return loops < 0 ? 0 : last;
  const double k = std::floor(elapsed / duration);
  if (k <= 0.0) return 0;
  return k >= static_cast<double>(last) ? last : static_cast<int>(k);
}

}  // namespace

double TweenManager::MapLocal(const Node& n, int loop, double raw) const {
  const double d = n.duration;
  const double r = (n.loopType == LoopType::Yoyo && (loop & 1)) ? d - raw : raw;
  if (d <= 0.0 || (!n.curve && (n.ease == Ease::Linear || n.ease == Ease::Unset))) return r;
  const float t = static_cast<float>(r / d);
  return d * static_cast<double>(n.curve ? n.curve->Evaluate(t) : Evaluate(n.ease, t));
}

void TweenManager::ApplyValue(Node& n, int loop, double raw) {
  const double d = n.duration;
  const double r = (n.loopType == LoopType::Yoyo && (loop & 1)) ? d - raw : raw;
  // A zero-length loop is at its end unless raw says "before the start" (negative).
  float t = d > 0.0 ? static_cast<float>(r / d) : (raw >= 0.0 ? 1.0f : 0.0f);
  if (t != 0.0f && t != 1.0f) t = n.curve ? n.curve->Evaluate(t) : Evaluate(n.ease, t);
  else if (n.curve) t = n.curve->Evaluate(t);
  n.values->Apply(t, n.loopType == LoopType::Incremental ? loop : 0);
}

void TweenManager::Lock(Node& n) {
  if (n.locked) return;
  n.locked = true;
  if (n.loops < 0 && n.duration <= 0.0) {
    Log::Error("Tween: endless loops need a length; playing once");
    n.loops = 1;
  }
  if (!n.isSequence) return;
  std::sort(n.children.begin(), n.children.end(), [](const Child& x, const Child& y) {
    return x.start != y.start ? x.start < y.start : x.order < y.order;
  });
  for (Child& c : n.children) {
    if (c.node >= 0) Lock(At(c.node));
  }
}

bool TweenManager::Aborted(const Step& step) const { return step.root->killed || TargetDead(*step.root); }

void TweenManager::Run(const Callback& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(std::string("Tween callback threw: ") + e.what());
  } catch (...) {
    Log::Exception("Tween callback threw");
  }
}

void TweenManager::Invoke(Node& n, Callback Node::*slot, Step* step) {
  if (step && !step->fire) return;
  Callback& ref = n.*slot;
  if (!ref || TargetDead(n)) return;
  // Run a moved-out copy: the callback may replace itself (or its tween's other callbacks).
  Callback fn = std::move(ref);
  ref = nullptr;
  Run(fn);
  if (!(n.*slot)) n.*slot = std::move(fn);
  // A control call on the busy root was queued: the rest of this step runs silently, then it applies.
  if (step && step->root->pending != PendingOp::None) step->fire = false;
}

void TweenManager::StartUp(Node& n, Step& step) {
  if (!n.started) {
    n.started = true;
    if (n.values) n.values->Start(n.relative, n.from);
  }
  if (step.fire && !n.announced) {
    n.announced = true;
    Invoke(n, &Node::onStart, &step);
    Invoke(n, &Node::onPlay, &step);
  }
}

void TweenManager::MoveNode(Node& n, double a, double b, Step& step) {
  if (b > a) {
    MoveForward(n, a, b, step);
  } else if (b < a) {
    MoveBackward(n, a, b, step);
  }
}

void TweenManager::MoveForward(Node& n, double a, double b, Step& step) {
  const double total = Total(n);
  if (a >= total) return;
  if (b < n.delay) {
    n.pos = std::max(b, 0.0);
    return;
  }
  if (!n.started || (step.fire && !n.announced)) {
    StartUp(n, step);
    if (Aborted(step)) return;
  }
  const double d = n.duration;
  const bool reachesEnd = b >= total;
  const double ea = a - n.delay;
  const double eb = std::min(b, total) - n.delay;
  n.pos = std::min(b, total);
  const int kA = ea < 0.0 ? 0 : LoopOf(ea, d, n.loops);
  const int kB = reachesEnd ? n.loops - 1 : LoopOf(eb, d, n.loops);
  const bool yoyo = n.loopType == LoopType::Yoyo;
  for (int k = kA; k <= kB; ++k) {
    const bool mirrored = yoyo && (k & 1);
    const double before = mirrored ? d + 1.0 : -1.0;
    const double base = static_cast<double>(k) * d;
    double la;
    if (k == kA) {
      la = ea < 0.0 ? before : MapLocal(n, k, ea - base);
    } else if (yoyo) {
      la = MapLocal(n, k, 0.0);  // the turnaround point already fired as the end of the last loop
    } else {
      la = before;
      // Restart: everything goes back to its start state, latest first, before the new pass.
      if (n.isSequence) {
        Step silent{step.root, false};
        Walk(n, MapLocal(n, k - 1, d), -1.0, silent);
      }
    }
    const bool lastLoop = k == kB;
    const double rb = (!lastLoop || reachesEnd) ? d : eb - base;
    if (n.isSequence) {
      Walk(n, la, MapLocal(n, k, rb), step);
    } else {
      ApplyValue(n, k, rb);
    }
    if (Aborted(step)) return;
    if (lastLoop) break;
    n.completedLoops = k + 1;
    Invoke(n, &Node::onStepComplete, &step);
    if (Aborted(step)) return;
    // Jumps skip whole loop pairs: the end of loop k and of loop k + 2 look the same.
    if (!step.fire && kB - k > 3) {
      k += ((kB - k - 2) / 2) * 2;
      n.completedLoops = k + 1;
    }
  }
  if (!reachesEnd) {
    n.completedLoops = kB;
    Invoke(n, &Node::onUpdate, &step);
    return;
  }
  n.completedLoops = n.loops;
  n.complete = true;
  Invoke(n, &Node::onUpdate, &step);
  if (Aborted(step)) return;
  Invoke(n, &Node::onStepComplete, &step);
  if (Aborted(step)) return;
  Invoke(n, &Node::onComplete, &step);
}

void TweenManager::MoveBackward(Node& n, double a, double b, Step& step) {
  const double total = Total(n);
  const double d = n.duration;
  if (a <= n.delay) {
    // A zero-length node sitting at its own end is passed only now: it goes back to its start.
    if (d <= 0.0 && n.complete && n.started) {
      n.complete = false;
      n.completedLoops = 0;
      if (n.isSequence) {
        Walk(n, 0.0, -1.0, step);
      } else if (n.values) {
        ApplyValue(n, 0, -1.0);
      }
    }
    n.pos = std::max(b, 0.0);
    return;
  }
  if (!n.started) {
    // Never reached, so nothing it shows can go back.
    n.pos = std::max(b, 0.0);
    return;
  }
  const bool fromBeyond = a > total;
  const bool leaves = b <= n.delay;
  const double ea = std::min(a, total) - n.delay;
  const double eb = std::max(b - n.delay, 0.0);
  n.pos = std::max(b, 0.0);
  n.complete = false;
  const int kA = (ea >= total - n.delay) ? n.loops - 1 : LoopOf(ea, d, n.loops);
  const int kB = leaves ? 0 : LoopOf(eb, d, n.loops);
  const bool yoyo = n.loopType == LoopType::Yoyo;
  for (int k = kA; k >= kB; --k) {
    const bool mirrored = yoyo && (k & 1);
    const double after = mirrored ? -1.0 : d + 1.0;
    const double base = static_cast<double>(k) * d;
    double la;
    if (k == kA) {
      la = fromBeyond ? after : MapLocal(n, k, ea - base);
    } else if (yoyo) {
      la = MapLocal(n, k, d);
    } else {
      la = after;
      // Restart, walked backwards: the earlier loop shows its end state before we go back through it.
      if (n.isSequence) {
        Step silent{step.root, false};
        Walk(n, -1.0, MapLocal(n, k, d), silent);
      }
    }
    const bool lastStep = k == kB;
    const double rb = lastStep ? eb - base : 0.0;
    if (n.isSequence) {
      const double lb = (lastStep && leaves) ? (mirrored ? d + 1.0 : -1.0) : MapLocal(n, k, rb);
      Walk(n, la, lb, step);
    } else {
      ApplyValue(n, k, leaves && lastStep ? (d > 0.0 ? 0.0 : -1.0) : rb);
    }
    if (Aborted(step)) return;
    n.completedLoops = k;
  }
  Invoke(n, &Node::onUpdate, &step);
}

void TweenManager::MoveChild(Child& c, double a, double b, Step& step) {
  Node& ch = At(c.node);
  if (ch.dead) return;
  if (TargetDead(ch)) {
    ch.dead = true;
    return;
  }
  const double ca = a - c.start;
  const double cb = b - c.start;
  if (cb > ca) {
    if (!(ca < c.length && cb >= 0.0)) return;
  } else if (cb < ca) {
    if (!(ca > 0.0 && cb <= c.length)) return;
  } else {
    return;
  }
  MoveNode(ch, ca, cb, step);
}

void TweenManager::Walk(Node& n, double la, double lb, Step& step) {
  // Children are sorted by (start, order) and frozen while the sequence plays.
  std::vector<Child>& cs = n.children;
  const std::size_t count = cs.size();
  double cur = la;
  if (lb > la) {
    for (;;) {
      // Next instant thing (callback or zero-length child) in (cur, lb].
      std::size_t e = count;
      for (std::size_t i = 0; i < count; ++i) {
        if (cs[i].start > lb) break;
        if (cs[i].length == 0.0 && cs[i].start > cur) {
          e = i;
          break;
        }
      }
      if (e == count) break;
      const double p = cs[e].start;
      for (std::size_t i = 0; i < count && cs[i].start < p; ++i) {
        if (cs[i].length > 0.0) {
          MoveChild(cs[i], cur, p, step);
          if (Aborted(step)) return;
        }
      }
      // Everything placed exactly at p, in the order it was added.
      std::size_t i = 0;
      while (i < count && cs[i].start < p) ++i;
      for (; i < count && cs[i].start == p; ++i) {
        if (cs[i].node < 0) {
          if (step.fire) {
            Run(cs[i].fn);
            if (step.root->pending != PendingOp::None) step.fire = false;
          }
        } else {
          MoveChild(cs[i], cur, p, step);
        }
        if (Aborted(step)) return;
      }
      cur = p;
    }
    for (std::size_t i = 0; i < count && cs[i].start <= lb; ++i) {
      if (cs[i].length > 0.0) {
        MoveChild(cs[i], cur, lb, step);
        if (Aborted(step)) return;
      }
    }
  } else if (lb < la) {
    for (;;) {
      // Next instant thing in [lb, cur), latest first.
      std::size_t e = count;
      for (std::size_t i = count; i-- > 0;) {
        if (cs[i].length == 0.0 && cs[i].start < cur && cs[i].start >= lb) {
          e = i;
          break;
        }
      }
      if (e == count) break;
      const double p = cs[e].start;
      for (std::size_t i = count; i-- > 0;) {
        if (cs[i].length > 0.0 && cs[i].start != p) {
          MoveChild(cs[i], cur, p, step);
          if (Aborted(step)) return;
        }
      }
      std::size_t end = count;
      while (end > 0 && cs[end - 1].start > p) --end;
      for (std::size_t i = end; i-- > 0 && cs[i].start == p;) {
        if (cs[i].node < 0) {
          if (step.fire) {
            Run(cs[i].fn);
            if (step.root->pending != PendingOp::None) step.fire = false;
          }
        } else {
          MoveChild(cs[i], cur, p, step);
        }
        if (Aborted(step)) return;
      }
      cur = p;
    }
    for (std::size_t i = count; i-- > 0;) {
      if (cs[i].length > 0.0) {
        MoveChild(cs[i], cur, lb, step);
        if (Aborted(step)) return;
      }
    }
  }
}

// ---- control ----

void TweenManager::JumpTo(Node& n, double pos) {
  Lock(n);
  Step silent{&n, false};
  const double a = n.moved ? n.pos : -1.0;
  n.moved = true;
  MoveNode(n, a, pos, silent);
}

void TweenManager::RewindNode(Node& n) {
  if (n.moved) {
    Step silent{&n, false};
    MoveNode(n, n.pos, -1.0, silent);
  }
  n.pos = 0;
  n.moved = false;
  n.complete = false;
  n.completedLoops = 0;
}

void TweenManager::SetPlaying(Node& n, bool playing) {
  if (playing) {
    if (n.playing || n.complete) return;
    n.playing = true;
    if (n.announced) Invoke(n, &Node::onPlay, nullptr);
  } else if (n.playing) {
    n.playing = false;
    Invoke(n, &Node::onPause, nullptr);
  }
}

bool TweenManager::CompleteNode(Node& n, int index, bool killAfter) {
  if (TargetDead(n)) {
    KillNode(n, index, false, true);
    return true;
  }
  if (n.loops < 0) return false;
  if (n.busy) {
    n.pending = killAfter ? PendingOp::CompleteKill : PendingOp::Complete;
    return true;
  }
  if (!n.complete) {
    JumpTo(n, Total(n));
    n.complete = true;
    Invoke(n, &Node::onComplete, nullptr);
    if (n.killed || !n.inUse) return true;
    if (!n.complete && !killAfter) return true;  // restarted from its own OnComplete
  }
  if (killAfter || n.autoKill) {
    KillNode(n, index, false, false);
  } else {
    n.playing = false;
  }
  return true;
}

void TweenManager::KillNode(Node& n, int index, bool complete, bool silent) {
  if (!n.inUse || n.killed) return;
  if (TargetDead(n)) silent = true;
  if (complete && !silent && n.loops >= 0) {
    if (n.busy) {
      n.pending = PendingOp::CompleteKill;
      return;
    }
    if (!n.complete) {
      JumpTo(n, Total(n));
      n.complete = true;
      Invoke(n, &Node::onComplete, nullptr);
      if (n.killed) return;
    }
  }
  n.killed = true;
  n.playing = false;
  if (updating_) {
    pendingKills_.push_back({index, silent});
  } else {
    DeliverKill(index, silent);
  }
}

void TweenManager::KillOnsOfChildren(Node& n) {
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    const int c = n.children[i].node;
    if (c < 0) continue;
    Node& ch = At(c);
    if (ch.dead || TargetDead(ch)) continue;
    Invoke(ch, &Node::onKill, nullptr);
    KillOnsOfChildren(ch);
  }
}

void TweenManager::DeliverKill(int index, bool silent) {
  Node& n = At(index);
  if (!silent && !TargetDead(n)) {
    Invoke(n, &Node::onKill, nullptr);
    KillOnsOfChildren(n);
  }
  releases_.push_back(index);
}

void TweenManager::Release(int index) {
  Node& n = At(index);
  if (!n.inUse) return;
  for (const Child& c : n.children) {
    if (c.node >= 0) Release(c.node);
  }
  n.Reset();
  free_.push_back(index);
}

void TweenManager::Flush() {
  if (releases_.empty()) return;
  for (std::size_t i = 0; i < releases_.size(); ++i) Release(releases_[i]);
  releases_.clear();
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                              [this](int i) {
                                const Node& n = At(i);
                                return !n.inUse || n.killed || n.parent >= 0;
                              }),
               roots_.end());
}

void TweenManager::RunPending(Node& n, int index) {
  const PendingOp op = n.pending;
  n.pending = PendingOp::None;
  switch (op) {
    case PendingOp::None:
      break;
    case PendingOp::Complete:
      CompleteNode(n, index, false);
      break;
    case PendingOp::CompleteKill:
      KillNode(n, index, true, false);
      break;
    case PendingOp::Restart:
      RewindNode(n);
      SetPlaying(n, true);
      break;
    case PendingOp::Rewind:
      RewindNode(n);
      n.playing = false;
      break;
    case PendingOp::Goto: {
      const double target = n.delay + n.pendingTime;
      if (target >= Total(n)) {
        CompleteNode(n, index, false);
      } else {
        JumpTo(n, target);
        SetPlaying(n, n.pendingPlay);
      }
      break;
    }
  }
}

void TweenManager::AdvanceRoot(Node& n, int index, double delta) {
  Lock(n);
  const double a = n.moved ? n.pos : -1.0;
  const double b = (n.moved ? n.pos : 0.0) + std::max(0.0, delta);
  n.moved = true;
  const bool wasComplete = n.complete;
  Step step{&n, true};
  n.busy = true;
  MoveNode(n, a, b, step);
  n.busy = false;
  if (n.killed) return;
  if (TargetDead(n)) {
    KillNode(n, index, false, true);
    return;
  }
  if (n.pending != PendingOp::None) {
    RunPending(n, index);
    if (n.killed || !n.complete) return;
  }
  if (n.complete && !wasComplete) {
    if (n.autoKill) {
      KillNode(n, index, false, false);
    } else if (n.playing) {
      n.playing = false;
      Invoke(n, &Node::onPause, nullptr);
    }
  }
}

void TweenManager::Update(UpdateType type, float scaledDelta, float unscaledDelta) {
  if (depth_ > 0) {
    Log::Error("TweenManager::Update: refused from inside a tween callback");
    return;
  }
  Scope scope(*this);
  updating_ = true;
  // Tweens created by callbacks land past `count` and wait for the next update.
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = roots_[i];
    Node& n = At(index);
    if (!n.inUse || n.killed || n.parent >= 0) continue;
    if (TargetDead(n)) {
      KillNode(n, index, false, true);
      continue;
    }
    if (!n.playing || n.updateType != type) continue;
    AdvanceRoot(n, index, n.unscaled ? unscaledDelta : scaledDelta);
  }
  // Deferred kills; OnKill callbacks may request more, which join this pass.
  for (std::size_t i = 0; i < pendingKills_.size(); ++i) {
    const PendingKill k = pendingKills_[i];
    DeliverKill(k.index, k.silent);
  }
  pendingKills_.clear();
  updating_ = false;
}

// ---- bulk control ----

int TweenManager::KillAll(bool complete) {
  Scope scope(*this);
  int killed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = roots_[i];
    Node& n = At(index);
    if (!n.inUse || n.killed || n.parent >= 0) continue;
    KillNode(n, index, complete, false);
    ++killed;
  }
  return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
  Scope scope(*this);
  int killed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = roots_[i];
    Node& n = At(index);
    if (!n.inUse || n.killed || n.parent >= 0 || n.id != id) continue;
    KillNode(n, index, complete, false);
    ++killed;
  }
  return killed;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  Scope scope(*this);
  int killed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = roots_[i];
    Node& n = At(index);
    if (!n.inUse || n.killed || n.parent >= 0 || n.target.Get() != target) continue;
    KillNode(n, index, complete, false);
    ++killed;
  }
  return killed;
}

int TweenManager::PauseAll() {
  Scope scope(*this);
  int changed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Node& n = At(roots_[i]);
    if (!n.inUse || n.killed || n.parent >= 0 || !n.playing) continue;
    SetPlaying(n, false);
    ++changed;
  }
  return changed;
}

int TweenManager::PlayAll() {
  Scope scope(*this);
  int changed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Node& n = At(roots_[i]);
    if (!n.inUse || n.killed || n.parent >= 0 || n.playing || n.complete) continue;
    SetPlaying(n, true);
    ++changed;
  }
  return changed;
}

int TweenManager::Pause(std::string_view id) {
  Scope scope(*this);
  int changed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Node& n = At(roots_[i]);
    if (!n.inUse || n.killed || n.parent >= 0 || !n.playing || n.id != id) continue;
    SetPlaying(n, false);
    ++changed;
  }
  return changed;
}

int TweenManager::Play(std::string_view id) {
  Scope scope(*this);
  int changed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Node& n = At(roots_[i]);
    if (!n.inUse || n.killed || n.parent >= 0 || n.playing || n.complete || n.id != id) continue;
    SetPlaying(n, true);
    ++changed;
  }
  return changed;
}

int TweenManager::CompleteAll() {
  Scope scope(*this);
  int completed = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = roots_[i];
    Node& n = At(index);
    if (!n.inUse || n.killed || n.parent >= 0 || n.complete || n.loops < 0) continue;
    if (CompleteNode(n, index, false)) ++completed;
  }
  return completed;
}

int TweenManager::PlayingCount() const {
  int playing = 0;
  for (const int i : roots_) {
    const Node& n = At(i);
    if (n.inUse && !n.killed && n.parent < 0 && n.playing && !n.complete) ++playing;
  }
  return playing;
}

int TweenManager::TotalActive() const {
  int active = 0;
  for (const int i : roots_) {
    const Node& n = At(i);
    if (n.inUse && !n.killed && n.parent < 0) ++active;
  }
  return active;
}

bool TweenManager::IsTweening(std::string_view id) const {
  for (const int i : roots_) {
    const Node& n = At(i);
    if (n.inUse && !n.killed && n.parent < 0 && n.id == id) return true;
  }
  return false;
}

void TweenManager::Clear() {
  if (depth_ > 0) {
    Log::Error("TweenManager::Clear: refused from inside a tween callback");
    return;
  }
  free_.clear();
  for (std::size_t i = pool_.size(); i-- > 0;) {
    Node& n = *pool_[i];
    if (n.inUse) n.Reset();
    free_.push_back(static_cast<int>(i));
  }
  roots_.clear();
  pendingKills_.clear();
  releases_.clear();
  defaults_ = TweenDefaults{};
}

// ---- sequences ----

void TweenManager::AddToSequence(const Sequence& s, int where, double at, Tween t, Callback fn) {
  Scope scope(*this);
  Node* sp = s.manager_ == this ? Resolve(s.index_, s.generation_) : nullptr;
  if (!sp || !sp->isSequence) return;
  Node& seq = *sp;
  if (seq.locked) {
    Log::Error("Sequence: cannot add to a sequence that has already started");
    return;
  }
  if (seq.parent >= 0) {
    Log::Error("Sequence: cannot add to a sequence that is inside another sequence");
    return;
  }
  Child c;
  const bool isTween = where == kAppend || where == kJoin || where == kInsert || where == kPrepend;
  if (isTween) {
    Node* tp = t.manager_ == this ? Resolve(t.index_, t.generation_) : nullptr;
    if (!tp) {
      Log::Error("Sequence: cannot add a dead or foreign tween");
      return;
    }
    if (tp == &seq || tp->parent >= 0 || tp->moved || tp->locked) {
      Log::Error("Sequence: a tween can join one sequence, before it has run");
      return;
    }
    if (tp->loops < 0) {
      Log::Error("Sequence: endless loops inside a sequence play once");
      tp->loops = 1;
    }
    tp->parent = static_cast<int>(s.index_);
    tp->playing = false;
    c.node = static_cast<int>(t.index_);
    c.length = Total(*tp);
  } else if (where == kAppendCallback || where == kPrependCallback || where == kInsertCallback ||
             where == kJoinCallback) {
    c.fn = std::move(fn);
  }
  at = std::max(0.0, at);
  auto shiftAll = [&seq](double by) {
    for (Child& other : seq.children) other.start += by;
    seq.lastInsert += by;
    seq.duration += by;
  };
  c.order = seq.nextOrder++;
  switch (where) {
    case kAppend:
      c.start = seq.duration;
      seq.lastInsert = c.start;
      seq.duration += c.length;
      break;
    case kJoin:
      c.start = seq.lastInsert;
      seq.duration = std::max(seq.duration, c.start + c.length);
      break;
    case kInsert:
      c.start = at;
      seq.lastInsert = at;
      seq.duration = std::max(seq.duration, at + c.length);
      break;
    case kPrepend:
      shiftAll(c.length);
      c.start = 0;
      c.order = seq.prependOrder--;
      seq.lastInsert = 0;
      break;
    case kAppendInterval:
      seq.duration += at;
      return;
    case kPrependInterval:
      shiftAll(at);
      return;
    case kAppendCallback:
      c.start = seq.duration;
      break;
    case kPrependCallback:
      c.start = 0;
      c.order = seq.prependOrder--;
      break;
    case kInsertCallback:
      c.start = at;
      seq.duration = std::max(seq.duration, at);
      break;
    case kJoinCallback:
      c.start = seq.lastInsert;
      break;
    default:
      return;
  }
  seq.children.push_back(std::move(c));
}

// ---- handles ----

TweenManager::Node* TweenManager::Lookup(const Tween& t) {
  return t.manager_ ? t.manager_->Resolve(t.index_, t.generation_) : nullptr;
}

TweenManager::Node* TweenManager::LookupRoot(const Tween& t, const char* what) {
  return t.manager_ ? t.manager_->ResolveRoot(t, what) : nullptr;
}

bool Tween::IsActive() const { return TweenManager::Lookup(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n || n->complete) return false;
  const TweenManager::Node* root = n;
  while (root->parent >= 0) root = &manager_->At(root->parent);
  return root->playing && !root->complete;
}

bool Tween::IsComplete() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n && n->complete;
}

bool Tween::IsNested() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n && n->parent >= 0;
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n) return 0.0f;
  const double loopsLength = n->loops < 0 ? kInfinity : n->duration * n->loops;
  const double e = std::clamp(n->pos - n->delay, 0.0, loopsLength);
  if (includeLoops) return static_cast<float>(e);
  if (n->complete) return static_cast<float>(n->duration);
  if (n->duration <= 0.0) return 0.0f;
  return static_cast<float>(e - LoopOf(e, n->duration, n->loops) * n->duration);
}

float Tween::Duration(bool includeLoops) const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n) return 0.0f;
  if (!includeLoops) return static_cast<float>(n->duration);
  if (n->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(n->duration * n->loops);
}

int Tween::CompletedLoops() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n ? n->completedLoops : 0;
}

int Tween::Loops() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n ? n->loops : 0;
}

float Tween::Delay() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n ? static_cast<float>(n->delay) : 0.0f;
}

const std::string& Tween::Id() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n ? n->id : EmptyString();
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) {
    n->ease = ease == Ease::Unset ? manager_->defaults_.ease : ease;
    n->curve.reset();
  }
  return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n) return *this;
  if (n->parent >= 0) {
    Log::Error("Tween::SetLoops: set loops before adding the tween to a sequence");
    return *this;
  }
  n->loops = loops < 0 ? -1 : std::max(1, loops);
  n->loopType = (n->isSequence && type == LoopType::Incremental) ? LoopType::Restart : type;
  return *this;
}

Tween Tween::SetId(std::string id) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->id = std::move(id);
  return *this;
}

Tween Tween::SetTarget(const Object* target) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->target = Ref<const Object>(target);
  return *this;
}

Tween Tween::SetUpdate(UpdateType type, bool unscaled) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) {
    n->updateType = type;
    n->unscaled = unscaled;
  }
  return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->unscaled = unscaled;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n) return *this;
  if (n->parent >= 0) {
    Log::Error("Tween::SetDelay: set the delay before adding the tween to a sequence");
    return *this;
  }
  n->delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->autoKill = autoKill;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->relative = relative;
  return *this;
}

Tween Tween::From() const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->from = true;
  return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onStart = std::move(fn);
  return *this;
}

Tween Tween::OnPlay(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onPlay = std::move(fn);
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onUpdate = std::move(fn);
  return *this;
}

Tween Tween::OnStepComplete(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onStepComplete = std::move(fn);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onComplete = std::move(fn);
  return *this;
}

Tween Tween::OnKill(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onKill = std::move(fn);
  return *this;
}

Tween Tween::OnPause(std::function<void()> fn) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->onPause = std::move(fn);
  return *this;
}

void Tween::Play() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Play");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  manager_->SetPlaying(*n, true);
}

void Tween::Pause() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Pause");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  manager_->SetPlaying(*n, false);
}

void Tween::TogglePause() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "TogglePause");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  manager_->SetPlaying(*n, !n->playing);
}

void Tween::Restart() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Restart");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  n->pending = TweenManager::PendingOp::Restart;
  if (!n->busy) manager_->RunPending(*n, static_cast<int>(index_));
}

void Tween::Rewind() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Rewind");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  n->pending = TweenManager::PendingOp::Rewind;
  if (!n->busy) manager_->RunPending(*n, static_cast<int>(index_));
}

void Tween::Goto(float seconds, bool andPlay) const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Goto");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  n->pending = TweenManager::PendingOp::Goto;
  n->pendingTime = std::max(0.0f, seconds);
  n->pendingPlay = andPlay;
  if (!n->busy) manager_->RunPending(*n, static_cast<int>(index_));
}

void Tween::Complete() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Complete");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  manager_->CompleteNode(*n, static_cast<int>(index_), false);
}

void Tween::Kill(bool complete) const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "Kill");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  manager_->KillNode(*n, static_cast<int>(index_), complete, false);
}

Sequence Sequence::Append(Tween t) const {
  if (manager_) manager_->AddToSequence(*this, kAppend, 0.0, t, nullptr);
  return *this;
}

Sequence Sequence::Join(Tween t) const {
  if (manager_) manager_->AddToSequence(*this, kJoin, 0.0, t, nullptr);
  return *this;
}

Sequence Sequence::Insert(float atTime, Tween t) const {
  if (manager_) manager_->AddToSequence(*this, kInsert, atTime, t, nullptr);
  return *this;
}

Sequence Sequence::Prepend(Tween t) const {
  if (manager_) manager_->AddToSequence(*this, kPrepend, 0.0, t, nullptr);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (manager_) manager_->AddToSequence(*this, kAppendInterval, seconds, Tween(), nullptr);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (manager_) manager_->AddToSequence(*this, kPrependInterval, seconds, Tween(), nullptr);
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  if (manager_) manager_->AddToSequence(*this, kAppendCallback, 0.0, Tween(), std::move(fn));
  return *this;
}

Sequence Sequence::PrependCallback(std::function<void()> fn) const {
  if (manager_) manager_->AddToSequence(*this, kPrependCallback, 0.0, Tween(), std::move(fn));
  return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> fn) const {
  if (manager_) manager_->AddToSequence(*this, kInsertCallback, atTime, Tween(), std::move(fn));
  return *this;
}

Sequence Sequence::JoinCallback(std::function<void()> fn) const {
  if (manager_) manager_->AddToSequence(*this, kJoinCallback, 0.0, Tween(), std::move(fn));
  return *this;
}

}  // namespace eng
