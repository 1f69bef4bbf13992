/*
 * Implements the public face of a tween as thin calls on a pooled node. Each call turns the
 * handle's index and generation back into a node, and does nothing or returns a neutral value when
 * that fails. Queries and settings use Lookup and so also reach tweens inside a sequence, while
 * the control methods use LookupRoot, which refuses those. Control methods open a Scope before
 * handing over to the manager, since the work can run user callbacks. Restart, Rewind and Goto are
 * first written into the node as a pending operation and carried out at once only if the node is
 * not busy.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/math/curve.h"
#include "engine/tween/tween_node.h"

namespace eng {

using detail::kInfinity;
using detail::LoopOf;

namespace {

// Lets Id return a reference on a dead handle: the static string outlives the call, where a
// temporary would not.
const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

// The null test on manager_ is what makes default-constructed handles inert.
TweenManager::Node* TweenManager::Lookup(const Tween& t) {
  return t.manager_ ? t.manager_->Resolve(t.index_, t.generation_) : nullptr;
}

TweenManager::Node* TweenManager::LookupRoot(const Tween& t, const char* what) {
  return t.manager_ ? t.manager_->ResolveRoot(t, what) : nullptr;
}

bool Tween::IsActive() const { return TweenManager::Lookup(*this) != nullptr; }

// Joining a sequence clears the tween's own playing flag, so the answer comes from the outermost
// sequence. The tween's own complete flag is still tested first, because it can be finished while
// the sequence goes on.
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

// pos counts from the start of the delay, so the delay is taken off and the result clamped: with
// delay 1, pos 0.5 gives 0. For duration 2, 3 loops, delay 1 and pos 6, the total is 5; in the
// loop with index 2 that leaves 5 - 2 * 2 = 1.
float Tween::Elapsed(bool includeLoops) const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n) return 0.0f;
  const double loopsLength = n->loops < 0 ? kInfinity : n->duration * n->loops;
  const double e = std::clamp(n->pos - n->delay, 0.0, loopsLength);
  if (includeLoops) return static_cast<float>(e);
  // A finished tween reports one full loop, whatever loop the end boundary would fall in.
  if (n->complete) return static_cast<float>(n->duration);
  // Zero-length loops have no position inside them, so LoopOf is not asked to divide time into
  // them.
  if (n->duration <= 0.0) return 0.0f;
  return static_cast<float>(e - LoopOf(e, n->duration, n->loops) * n->duration);
}

float Tween::Duration(bool includeLoops) const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  if (!n) return 0.0f;
  if (!includeLoops) return static_cast<float>(n->duration);
  // Multiplying by the stored -1 would give a negative length.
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

// The reference is to the node's own string, so a later SetId shows through it; copy the string to
// keep the value.
const std::string& Tween::Id() const {
  const TweenManager::Node* n = TweenManager::Lookup(*this);
  return n ? n->id : EmptyString();
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) {
    // Resolved now rather than at playback, so changing the defaults later does not affect this
    // tween.
    n->ease = ease == Ease::Unset ? manager_->defaults_.ease : ease;
    n->curve.reset();
  }
  return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
  if (TweenManager::Node* n = TweenManager::Lookup(*this)) n->curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

// Negative counts all become -1 and 0 becomes 1, so other code can test loops < 0 for endless and
// multiply by loops otherwise. A nested tween is refused because its sequence has already laid out
// its length.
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

// Leaves updateType as it is, unlike the overload above, which sets both.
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
  // Negative delays become 0, which keeps positions measured from the start of the delay at 0 or
  // above.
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

// Only raises a flag and moves nothing yet; unlike SetRelative it has no way to switch it off
// again.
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

// SetPlaying ignores a node that already plays or is complete, so a finished tween needs Restart
// to run again.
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

// On a complete tween kept alive this asks SetPlaying to play, which it refuses, so nothing
// happens.
void Tween::TogglePause() const {
  TweenManager::Node* n = TweenManager::LookupRoot(*this, "TogglePause");
  if (!n) return;
  TweenManager::Scope scope(*manager_);
  manager_->SetPlaying(*n, !n->playing);
}

// A busy node is in the middle of a step, and rewinding it there would pull its state from under
// that step, so the request stays in pending. There is a single slot: a later request made in the
// same step replaces the earlier one.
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
  // Stored without the delay, which RunPending adds when it computes the target position.
  n->pendingTime = std::max(0.0f, seconds);
  n->pendingPlay = andPlay;
  if (!n->busy) manager_->RunPending(*n, static_cast<int>(index_));
}

// No busy test is needed here, since CompleteNode itself parks the request on a busy node.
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
  // The last argument asks for a normal kill with callbacks; KillNode still makes it silent if the
  // target is gone.
  manager_->KillNode(*n, static_cast<int>(index_), complete, false);
}

}  // namespace eng
