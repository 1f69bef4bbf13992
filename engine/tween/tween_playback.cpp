#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/math/curve.h"
#include "engine/tween/tween_node.h"

namespace eng {

using detail::kInfinity;
using detail::LoopOf;

namespace {

// `pick ? yes : no` without a branch: which way a yoyo goes changes from tween to tween and loop to
// loop, so a branch there is mispredicted about every other time.
double Select(bool pick, double yes, double no) {
  const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(pick);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(yes) & mask) | (std::bit_cast<std::uint64_t>(no) & ~mask));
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
  const double r = Select(n.loopType == LoopType::Yoyo && (loop & 1), d - raw, raw);
  // A zero-length loop is at its end unless raw says "before the start" (negative).
  ApplyProgress(n, loop, d > 0.0 ? static_cast<float>(r / d) : (raw >= 0.0 ? 1.0f : 0.0f));
}

inline void TweenManager::ApplyProgress(Node& n, int loop, float t) {
  if (n.curve) t = n.curve->Evaluate(t);
  else if (t != 0.0f && t != 1.0f) t = Evaluate(n.ease, t);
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
    // Where the pass starts only matters to a sequence's children; a tween just shows its end.
    double la = before;
    if (n.isSequence) {
      if (k == kA) {
        if (ea >= 0.0) la = MapLocal(n, k, ea - base);
      } else if (yoyo) {
        la = MapLocal(n, k, 0.0);  // the turnaround point already fired as the end of the last loop
      } else {
        // Restart: everything goes back to its start state, latest first, before the new pass.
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

void TweenManager::PassAt(Child& c, double cur, double p, Step& step) {
  if (c.node >= 0) {
    MoveChild(c, cur, p, step);
  } else if (step.fire) {
    Run(c.fn);
    if (step.root->pending != PendingOp::None) step.fire = false;
  }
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
        PassAt(cs[i], cur, p, step);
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
        PassAt(cs[i], cur, p, step);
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

// ---- the frame ----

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
  AfterStep(n, index, wasComplete);
}

void TweenManager::AfterStep(Node& n, int index, bool wasComplete) {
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

void TweenManager::KnowLoop(Node& n, int k) {
  const detail::LoopWindow window = detail::LoopWindowOf(k, n.duration, n.loops);
  n.loopIndex = k;
  n.loopsKnown = n.loops;
  n.loopBase = static_cast<double>(k) * n.duration;
  n.loopFrom = window.from;
  n.loopTo = window.to;
  n.inverseDuration = 1.0 / n.duration;
}

bool TweenManager::CrossLoop(Node& n, int index, int from, double b, double eb) {
  // As MoveForward passes one loop boundary with nothing to announce: the end of the loop shows, then
  // the new position in the next one.
  const int to = from + 1;
  n.busy = true;
  n.pos = b;
  ApplyValue(n, from, n.duration);
  if (!n.killed && !TargetDead(n)) {
    n.completedLoops = to;
    ApplyValue(n, to, eb - static_cast<double>(to) * n.duration);
  }
  n.busy = false;
  KnowLoop(n, to);
  AfterStep(n, index, false);
  return true;
}

inline bool TweenManager::FastStep(Node& n, int index, double step) {
  // AdvanceRoot and MoveForward for their commonest case, with the same arithmetic but without the
  // loop walk and the callback checks: a started tween moving on inside its loop or into the next,
  // with no OnUpdate or OnStepComplete to send. Announced implies started.
  if (!n.moved || n.complete || n.isSequence || !n.announced || n.onUpdate) return false;
  const double a = n.pos;
  const double b = a + step;
  if (!(b > a) || a < n.delay || b >= Total(n)) return false;
  const double d = n.duration;
  const double ea = a - n.delay;
  const double eb = b - n.delay;
  const bool inKnownLoop = n.loopsKnown == n.loops && n.loopFrom <= ea && ea < n.loopTo;
  if (!(inKnownLoop && eb < n.loopTo)) {
    const int from = inKnownLoop ? n.loopIndex : LoopOf(ea, d, n.loops);
    const int to = LoopOf(eb, d, n.loops);
    if (to != from) return to == from + 1 && !n.onStepComplete && CrossLoop(n, index, from, b, eb);
    KnowLoop(n, to);
  }
  const int k = n.loopIndex;
  const double raw = eb - n.loopBase;
  const double r = Select(n.loopType == LoopType::Yoyo && (k & 1), d - raw, raw);
  n.busy = true;
  n.pos = b;
  ApplyProgress(n, k, detail::QuotientToFloat(r, d, n.inverseDuration));
  n.busy = false;
  if (n.killed || n.pending != PendingOp::None || n.target.WasSet()) {
    // The setter may have killed the tween, destroyed its target or queued a control call.
    if (!n.killed && !TargetDead(n)) n.completedLoops = k;
    AfterStep(n, index, false);
    return true;
  }
  n.completedLoops = k;
  return true;
}

void TweenManager::Update(UpdateType type, float scaledDelta, float unscaledDelta) {
  if (depth_ > 0) {
    Log::Error("TweenManager::Update: refused from inside a tween callback");
    return;
  }
  Scope scope(*this);
  updating_ = true;
  // Time never runs backwards here.
  const double scaledStep = std::max(0.0, static_cast<double>(scaledDelta));
  const double unscaledStep = std::max(0.0, static_cast<double>(unscaledDelta));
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
    const double step = n.unscaled ? unscaledStep : scaledStep;
    if (!FastStep(n, index, step)) AdvanceRoot(n, index, step);
  }
  // Deferred kills; OnKill callbacks may request more, which join this pass.
  for (std::size_t i = 0; i < pendingKills_.size(); ++i) {
    const PendingKill k = pendingKills_[i];
    DeliverKill(k.index, k.silent);
  }
  pendingKills_.clear();
  updating_ = false;
}

}  // namespace eng
