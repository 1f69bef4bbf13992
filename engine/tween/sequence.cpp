/*
 * Builds the timeline of a sequence. The public builder methods pass a kind, a time, a tween and a
 * callback to AddToSequence, which checks the nodes involved, turns the request into a Child with
 * a start time and an order, and stores it in the sequence's node. Two running values steer the
 * layout: duration, the current end, and lastInsert, the start that a joined element shares.
 * Children are stored in call order, so their place in time is carried by start and order.
 */
#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/tween/tween_node.h"

namespace eng {

namespace {

enum AddKind { kAppend, kJoin, kInsert, kPrepend, kAppendInterval, kPrependInterval,
               kAppendCallback, kPrependCallback, kInsertCallback, kJoinCallback };

}  // namespace

void TweenManager::AddToSequence(const Sequence& s, int where, double at, Tween t, Callback fn) {
  Scope scope(*this);
  Node* sp = s.manager_ == this ? Resolve(s.index_, s.generation_) : nullptr;
  if (!sp || !sp->isSequence) return;
  Node& seq = *sp;
  if (seq.locked) {
    Log::Error("Sequence: cannot add to a sequence that has already started");
    return;
  }
  // An outer sequence took this one's length when it was added, so growing it now would leave that
  // length stale.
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
    // Refusing a tween that has a parent, together with the refusal of nested sequences above,
    // also rules out cycles between sequences.
    if (tp == &seq || tp->parent >= 0 || tp->moved || tp->locked) {
      Log::Error("Sequence: a tween can join one sequence, before it has run");
      return;
    }
    // Has to happen before Total below, because the layout needs a finite length.
    if (tp->loops < 0) {
      Log::Error("Sequence: endless loops inside a sequence play once");
      tp->loops = 1;
    }
    // The sequence drives the tween from here on. Its index may linger in roots_ until a later
    // Flush, so walks over the roots test parent.
    tp->parent = static_cast<int>(s.index_);
    tp->playing = false;
    c.node = static_cast<int>(t.index_);
    // The length is fixed at this point, which is why SetLoops and SetDelay refuse a nested tween.
    c.length = Total(*tp);
  } else if (where == kAppendCallback || where == kPrependCallback || where == kInsertCallback ||
             where == kJoinCallback) {
    c.fn = std::move(fn);
  }
  // Negative times and intervals count as 0, so an interval cannot shorten the timeline.
  at = std::max(0.0, at);
  auto shiftAll = [&seq](double by) {
    for (Child& other : seq.children) other.start += by;
    seq.lastInsert += by;
    seq.duration += by;
  };
  c.order = seq.nextOrder++;
  switch (where) {
    // With duration 2, appending a 1 s tween starts it at 2 and moves the end to 3; joining a 3 s
    // tween then also starts at 2 and moves the end to 5.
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
      // Shifting also moves lastInsert, which is then set to 0 so that a following Join lines up
      // with the prepended tween.
      shiftAll(c.length);
      c.start = 0;
      // Counts down, so each later prepend gets a lower order than the one before it although both
      // start at 0.
      c.order = seq.prependOrder--;
      seq.lastInsert = 0;
      break;
    case kAppendInterval:
      seq.duration += at;
      return;
    case kPrependInterval:
      shiftAll(at);
      return;
    // Callbacks have no length and leave lastInsert alone, so a Join after one still lines up with
    // the last tween placed.
    case kAppendCallback:
      c.start = seq.duration;
      break;
    case kPrependCallback:
      c.start = 0;
      c.order = seq.prependOrder--;
      break;
    case kInsertCallback:
      c.start = at;
      // A callback past the end stretches the timeline: inserted at 5 with duration 2, it makes
      // duration 5.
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
