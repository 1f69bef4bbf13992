#pragma once
// Owns and advances every tween and sequence. A plain object: the engine owns one, tests make their own.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_values.h"

namespace eng {

class Object;
class Random;

/// Settings a new tween takes when it does not set its own. Read when the tween is created.
struct TweenDefaults {
  /// Ease of value tweens that name none (sequences always start Linear).
  Ease ease = Ease::OutQuad;
  UpdateType updateType = UpdateType::Normal;
  bool unscaled = false;
  bool autoKill = true;
};

class TweenManager {
 public:
  /// `rng` feeds shakes; it must outlive the manager.
  explicit TweenManager(Random& rng);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Editable; changes apply to tweens created afterwards.
  TweenDefaults& Defaults() { return defaults_; }
  const TweenDefaults& Defaults() const { return defaults_; }

  /// Preallocates slots for this many tweens plus sequences. Going past it grows the pool silently.
  void SetCapacity(int tweens, int sequences);
  /// Slots currently allocated, free or in use.
  int Capacity() const { return static_cast<int>(pool_.size()); }

  /// Advances every playing tween of `type` by scaledDelta, or unscaledDelta when it is set to
  /// unscaled. Tweens created during this call (from callbacks) first move on the next call. Kills
  /// requested from callbacks stop their tween at once; their OnKill callbacks run at the end of this
  /// call, after every tween has been advanced, in the order the kills were requested (kills requested by
  /// those OnKill callbacks are delivered in the same pass). Refused (error) when called from a callback.
  void Update(UpdateType type, float scaledDelta, float unscaledDelta);

  // ---- creation; a new tween plays from the next Update and reads its start value when it starts ----

  /// Tweens the value behind getter/setter to `end` over `duration` seconds. The value type is what
  /// the getter returns: float, double, int (rounded), Vector2, Vector3, Vector4, Color or Quaternion
  /// (shorter arc). The getter and setter are stored by value.
  template <class Getter, class Setter>
  Tween To(Getter getter, Setter setter, detail::GetterValue<Getter> end, float duration) {
    using T = detail::GetterValue<Getter>;
    static_assert(detail::TweenTraits<T>::kSupported, "TweenManager::To: unsupported value type");
    return Create(std::make_unique<detail::ValueTween<T, Getter, Setter>>(std::move(getter), std::move(setter), end),
                  duration);
  }

  /// Rotation through Euler angles (degrees) rather than the shorter arc, so a 360 on one axis spins a
  /// full turn. With shortest each axis goes the shorter way round instead.
  template <class Getter, class Setter>
  Tween ToEuler(Getter getter, Setter setter, Vector3 endEuler, float duration, bool shortest = false) {
    return Create(
        std::make_unique<detail::EulerTween<Getter, Setter>>(std::move(getter), std::move(setter), endEuler, shortest),
        duration);
  }

  /// Moves a Vector3 from its value at start through every waypoint at constant speed along the path.
  /// `resolution` is samples per segment for CatmullRom when measuring length.
  template <class Getter, class Setter>
  Tween ToPath(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration,
               PathType type = PathType::Linear, int resolution = 10) {
    return Create(std::make_unique<detail::PathTween<Getter, Setter>>(std::move(getter), std::move(setter),
                                                                      std::move(waypoints), type, resolution),
                  duration);
  }

  /// Shakes a Vector3 around its value at start: about vibrato * duration random offsets, each turned
  /// up to `randomness` degrees away from the opposite of the previous one, shrinking to zero when
  /// fadeOut, ending exactly on the start value. The offsets are drawn from the manager's Random now, so
  /// a seed gives the same shake. Eases Linear unless set otherwise.
  template <class Getter, class Setter>
  Tween ShakePosition(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
    detail::ShakeKeys keys = detail::MakeShakeKeys(rng_, duration, strength, vibrato, randomness, snapping, fadeOut);
    return Create(std::make_unique<detail::ShakeTween<Getter, Setter>>(std::move(getter), std::move(setter),
                                                                       std::move(keys)),
                  duration)
        .SetEase(Ease::Linear);
  }

  /// An empty sequence (Linear ease) that plays from the next Update.
  Sequence CreateSequence();

  // ---- bulk control; all act on root tweens (tweens inside sequences follow their sequence) ----

  /// Returns how many tweens were killed. See Tween::Kill for completion and callbacks.
  int KillAll(bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  /// Kills the tweens whose target is `target` (while it lives).
  int Kill(const Object* target, bool complete = false);
  int PauseAll();
  int PlayAll();
  int Pause(std::string_view id);
  int Play(std::string_view id);
  /// Completes every finite tween; endless ones are left alone.
  int CompleteAll();

  /// Root tweens that are active, not paused and not complete.
  int PlayingCount() const;
  /// Live root tweens and sequences (tweens inside a sequence count with it).
  int TotalActive() const;
  /// True when a live root tween or sequence has this id.
  bool IsTweening(std::string_view id) const;
  /// True while Update runs (callbacks can check it).
  bool IsUpdating() const { return updating_; }

  /// Drops every tween without any callback and restores the built-in defaults. Keeps the pool's
  /// storage. Refused (error) from inside a callback.
  void Clear();

 private:
  struct Node;
  struct Child;
  struct Step;
  class Scope;
  enum class PendingOp : std::uint8_t;
  using Callback = std::function<void()>;

  friend class Tween;
  friend class Sequence;

  Tween Create(std::unique_ptr<detail::TweenValues> values, float duration);
  int Allocate();
  Node* Resolve(std::uint32_t index, std::uint32_t generation) const;
  Node* ResolveRoot(const Tween& t, const char* what);
  static Node* Lookup(const Tween& t);
  static Node* LookupRoot(const Tween& t, const char* what);
  Node& At(int index) const { return *pool_[static_cast<std::size_t>(index)]; }

  // Playback core.
  void AdvanceRoot(Node& n, int index, double delta);
  bool FastStep(Node& n, int index, double step);
  void KnowLoop(Node& n, int k);
  bool CrossLoop(Node& n, int index, int from, double b, double eb);
  void AfterStep(Node& n, int index, bool wasComplete);
  void Lock(Node& n);
  double Total(const Node& n) const;
  double MapLocal(const Node& n, int loop, double raw) const;
  void ApplyValue(Node& n, int loop, double raw);
  void ApplyProgress(Node& n, int loop, float t);
  void MoveNode(Node& n, double a, double b, Step& step);
  void MoveForward(Node& n, double a, double b, Step& step);
  void MoveBackward(Node& n, double a, double b, Step& step);
  void Walk(Node& n, double la, double lb, Step& step);
  void MoveChild(Child& c, double a, double b, Step& step);
  // One element placed exactly at p: its callback runs, or its child moves to p.
  void PassAt(Child& c, double cur, double p, Step& step);
  void StartUp(Node& n, Step& step);
  bool Aborted(const Step& step) const;
  void Invoke(Node& n, Callback Node::*slot, Step* step);
  void Run(const Callback& fn);

  // Control.
  void JumpTo(Node& n, double pos);
  void RewindNode(Node& n);
  bool CompleteNode(Node& n, int index, bool killAfter);
  void KillNode(Node& n, int index, bool complete, bool silent);
  void DeliverKill(int index, bool silent);
  void KillOnsOfChildren(Node& n);
  void Release(int index);
  void Flush();
  void RunPending(Node& n, int index);
  template <class Match, class Act>
  int ForEachLiveRoot(Match match, Act act);
  bool TargetDead(const Node& n) const;
  void SetPlaying(Node& n, bool playing);
  void AddToSequence(const Sequence& s, int where, double at, Tween t, Callback fn);

  Random& rng_;
  TweenDefaults defaults_;
  std::vector<std::unique_ptr<Node>> pool_;
  std::vector<int> free_;
  std::vector<int> roots_;
  struct PendingKill {
    int index;
    bool silent;
  };
  std::vector<PendingKill> pendingKills_;
  std::vector<int> releases_;
  int depth_ = 0;
  bool updating_ = false;
};

}  // namespace eng
