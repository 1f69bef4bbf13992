/*
 * Owns the pool of nodes behind all handles and carries out their life cycle: creation, jumps,
 * play state, completion and kill. roots_ lists created nodes by index and may hold stale entries,
 * so walks over it filter out those unused, killed or nested. A kill passes through stages:
 * KillNode marks the node, DeliverKill runs OnKill and queues the index in releases_, and Flush
 * resets the slot and returns it to free_. While updating_ is set, the kill waits in pendingKills_
 * before delivery. Since callbacks may kill or restart the node being handled, its state is tested
 * again after they run.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_node.h"

namespace eng {

TweenManager::TweenManager(Random& rng) : rng_(rng) {}

TweenManager::~TweenManager() = default;

// Tweens and sequences share one pool, so the counts are added: 200 and 50 ask for 250 nodes. The
// pool only grows; a smaller request changes nothing.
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

// Nodes are held by unique_ptr, so growing pool_ moves the pointers and not the nodes, and a Node&
// held by a caller stays valid when a callback creates tweens. Release and Clear reset a used slot
// before listing it as free.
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
  // The handle carries the slot's current generation, which Resolve compares to tell this tween
  // from another user of the slot.
  return Tween(this, static_cast<std::uint32_t>(index), n.generation);
}

Sequence TweenManager::CreateSequence() {
  Scope scope(*this);
  const int index = Allocate();
  Node& n = At(index);
  n.inUse = true;
  n.isSequence = true;
  // The default ease is not used here, as it would warp the timing of everything on the timeline.
  // The duration is left to grow as AddToSequence adds elements.
  n.ease = Ease::Linear;
  n.updateType = defaults_.updateType;
  n.unscaled = defaults_.unscaled;
  n.autoKill = defaults_.autoKill;
  n.playing = true;
  roots_.push_back(index);
  return Sequence(this, static_cast<std::uint32_t>(index), n.generation);
}

// A killed node stops resolving at once, even though its slot stays in use until Flush. Killing a
// sequence marks just its own node, so a nested tween has to look up through its parents.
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

// A dead handle gives null quietly; only a live nested tween is worth an error message.
TweenManager::Node* TweenManager::ResolveRoot(const Tween& t, const char* what) {
  Node* n = Resolve(t.index_, t.generation_);
  if (n && n->parent >= 0) {
    Log::Error(std::string("Tween::") + what + ": a tween inside a sequence is controlled by its sequence");
    return nullptr;
  }
  return n;
}

// ---- control ----

void TweenManager::JumpTo(Node& n, double pos) {
  Lock(n);
  Step silent{&n, false};
  // -1 stands for a place before the start, so a first jump is told apart from one that begins at
  // position 0.
  const double a = n.moved ? n.pos : -1.0;
  n.moved = true;
  MoveNode(n, a, pos, silent);
}

// Moves back through MoveNode first, while pos still holds the old position, and clears the
// progress fields afterwards. A node that has not moved has nothing to undo. The announced flag is
// not cleared here.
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
    // A request that changes nothing runs no callback, and a complete node has to be rewound
    // before it can play.
    if (n.playing || n.complete) return;
    n.playing = true;
    // The flag is set before the callback, so OnPlay sees the tween as playing. Before the tween
    // is announced, resuming it stays quiet.
    if (n.announced) Invoke(n, &Node::onPlay, nullptr);
  } else if (n.playing) {
    n.playing = false;
    Invoke(n, &Node::onPause, nullptr);
  }
}

// Returns false only for an endless tween with a live target. True also covers a request parked on
// a busy node and a tween killed silently because its target is gone.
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
    // OnComplete may have killed the tween, in which case the steps below must not handle it a
    // second time.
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

// A tween that is already complete skips the jump, so OnComplete is not run twice. On a busy node
// a completing kill is parked as CompleteKill, and RunPending later calls back here with complete
// set.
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
  // Marked before OnKill is delivered, so a Kill made from that callback finds the handle dead and
  // OnKill runs once.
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
    // A negative node index marks an element without a tween, such as a timeline callback.
    if (c < 0) continue;
    Node& ch = At(c);
    // Skips the whole branch: tweens nested under a child sequence that is skipped get no OnKill
    // either.
    if (ch.dead || TargetDead(ch)) continue;
    Invoke(ch, &Node::onKill, nullptr);
    KillOnsOfChildren(ch);
  }
}

void TweenManager::DeliverKill(int index, bool silent) {
  Node& n = At(index);
  // The target is tested again because it may have been destroyed while the kill waited in
  // pendingKills_.
  if (!silent && !TargetDead(n)) {
    Invoke(n, &Node::onKill, nullptr);
    KillOnsOfChildren(n);
  }
  // The slot is only queued here, so callers up the stack that still hold a Node& can go on
  // reading it.
  releases_.push_back(index);
}

void TweenManager::Release(int index) {
  Node& n = At(index);
  // Makes a repeated release do nothing; otherwise the index would enter free_ twice and two
  // tweens would share a slot.
  if (!n.inUse) return;
  // Children go first, because their indices have to be read before the node is reset.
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
  // Dropping released indices in the same call keeps a reused slot from being listed twice.
  // Erasing shifts the entries, so this must not run in the middle of a walk over roots_.
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                              [this](int i) {
                                const Node& n = At(i);
                                return !n.inUse || n.killed || n.parent >= 0;
                              }),
               roots_.end());
}

void TweenManager::RunPending(Node& n, int index) {
  const PendingOp op = n.pending;
  // Cleared before acting, so a request made by a callback during the operation is not wiped out
  // afterwards.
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
      // Rewinding clears complete, without which SetPlaying would refuse to start the tween.
      RewindNode(n);
      SetPlaying(n, true);
      break;
    case PendingOp::Rewind:
      RewindNode(n);
      // Set directly rather than through SetPlaying, so a rewind does not run OnPause.
      n.playing = false;
      break;
    case PendingOp::Goto: {
      // Positions include the delay: with delay 1 and a requested time of 2 the target is 3, which
      // for a single 2 s loop is the end and so completes the tween.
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

// ---- bulk control ----

// Calls `act` on every live root tween that `match` accepts, with the roots as they stood when the call
// began (tweens made by a callback wait for the next call); returns how many were matched.
template <class Match, class Act>
int TweenManager::ForEachLiveRoot(Match match, Act act) {
  Scope scope(*this);
  int matched = 0;
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read by index on each pass, because a callback may create a tween and make roots_
    // reallocate, which would break iterators.
    const int index = roots_[i];
    Node& n = At(index);
    // Tested just before acting, so a tween that an earlier callback killed or put into a sequence
    // is passed over.
    if (!n.inUse || n.killed || n.parent >= 0 || !match(n)) continue;
    act(n, index);
    ++matched;
  }
  return matched;
}

int TweenManager::KillAll(bool complete) {
  return ForEachLiveRoot([](const Node&) { return true; },
                         [&](Node& n, int index) { KillNode(n, index, complete, false); });
}

int TweenManager::Kill(std::string_view id, bool complete) {
  return ForEachLiveRoot([&](const Node& n) { return n.id == id; },
                         [&](Node& n, int index) { KillNode(n, index, complete, false); });
}

int TweenManager::Kill(const Object* target, bool complete) {
  // Null would otherwise match the tweens that have no target.
  if (!target) return 0;
  return ForEachLiveRoot([&](const Node& n) { return n.target.Get() == target; },
                         [&](Node& n, int index) { KillNode(n, index, complete, false); });
}

int TweenManager::PauseAll() {
  // Matching only playing tweens makes the result the number that were asked to change state.
  return ForEachLiveRoot([](const Node& n) { return n.playing; }, [&](Node& n, int) { SetPlaying(n, false); });
}

int TweenManager::PlayAll() {
  return ForEachLiveRoot([](const Node& n) { return !n.playing && !n.complete; },
                         [&](Node& n, int) { SetPlaying(n, true); });
}

int TweenManager::Pause(std::string_view id) {
  return ForEachLiveRoot([&](const Node& n) { return n.playing && n.id == id; },
                         [&](Node& n, int) { SetPlaying(n, false); });
}

int TweenManager::Play(std::string_view id) {
  return ForEachLiveRoot([&](const Node& n) { return !n.playing && !n.complete && n.id == id; },
                         [&](Node& n, int) { SetPlaying(n, true); });
}

int TweenManager::CompleteAll() {
  int completed = 0;
  ForEachLiveRoot([](const Node& n) { return !n.complete && n.loops >= 0; },
                  [&](Node& n, int index) {
                    if (CompleteNode(n, index, false)) ++completed;
                  });
  return completed;
}

// A sequence counts as one, whatever it contains, since nested tweens are filtered out.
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

// Drops everything without running OnKill and restores the default settings, but keeps the pool's
// size. It is refused while depth_ is above 0, because the code up the stack may still hold
// references to nodes.
void TweenManager::Clear() {
  if (depth_ > 0) {
    Log::Error("TweenManager::Clear: refused from inside a tween callback");
    return;
  }
  free_.clear();
  // Runs from the top so that index 0 ends up last in free_ and is handed out first: three slots
  // are pushed as 2, 1, 0.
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

}  // namespace eng
