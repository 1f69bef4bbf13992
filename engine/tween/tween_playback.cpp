#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/math/curve.h"
#include "engine/tween/tween_node.h"

namespace eng {

using detail::kInfinity;
using detail::LoopOf;

bool TweenManager::TargetDead(const Node& n) const { return n.target.WasSet() && !n.target.IsAlive(); }

double TweenManager::Total(const Node& n) const {
  if (n.loops < 0) return kInfinity;
  return n.delay + n.duration * n.loops;
}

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

}  // namespace eng
