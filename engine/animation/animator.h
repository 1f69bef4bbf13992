#pragma once
// The animator: plays an AnimatorController on the bones under its object. It keeps the controller's
// parameters, follows its transitions, cross-fades between states, writes the bones' local rotations (and
// positions where clips animate them) and calls the clips' events on the components of its object. The
// engine's AnimationModule updates every enabled animator once a frame, after the per-frame tweens.
//
// Bones are found by path when the animator binds: when it is enabled, when it is given a controller, and
// on Rebind. A bone a clip names but the object lacks is warned about once and left alone. Bones no playing
// clip animates are held at their rest pose (as they were when first bound).
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_hash.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace eng {

class AnimationModule;

/// Which time an animator runs on.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

namespace detail {
template <>
void ReadValue<AnimatorUpdateMode>(const Json& j, AnimatorUpdateMode& v, ReadContext& ctx);
template <>
Json WriteValue<AnimatorUpdateMode>(const AnimatorUpdateMode& v, const WriteContext& ctx);
}  // namespace detail

/// What a state of a layer is doing.
struct AnimatorStateInfo {
  /// Hash of the state's name; 0 when nothing plays.
  AnimatorHash nameHash = 0;
  std::string_view name;
  /// Loops done plus the fraction of the current one: 2.25 is a quarter into the third loop (a clip that
  /// does not loop keeps counting past 1 while it holds its last pose).
  float normalizedTime = 0;
  /// Seconds of one loop (the clip's length; 1 for a state without a clip).
  float length = 0;
  /// The state's own speed multiplier.
  float speed = 1;
  bool loop = false;
  /// Its share of the pose: 1 outside a cross-fade.
  float weight = 0;

  bool IsName(std::string_view stateName) const { return nameHash != 0 && nameHash == AnimatorStringToHash(stateName); }
};

/// A clip playing on a layer and its share of the pose.
struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 0;
};

class Animator : public Component {
 public:
  ENG_COMPONENT(Animator)

  /// Play's "keep the time": a state already playing goes on where it is, another starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  /// The id parameters and states are found by: the 32-bit FNV-1a hash of the name.
  static constexpr AnimatorHash StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  const AnimatorController* GetController() const { return controller_; }
  /// Rebinds to the new controller (bones, default state, default values).
  void SetController(const AnimatorController* controller);

  /// Multiplies the time of every state and cross-fade; 1 by default. Below 0 counts as 0: clips do not
  /// play backwards.
  float GetSpeed() const { return speed_; }
  void SetSpeed(float speed);
  AnimatorUpdateMode GetUpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  /// Whether the state and values survive a disable; by default enabling again starts afresh (Rebind).
  bool GetKeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // Parameters, by name or by id. A name or id the controller does not declare with that type is warned
  // about once per id and otherwise ignored (getters then give false, 0).
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(AnimatorHash id, bool value) { SetBool(id, value, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(AnimatorHash id) const { return GetBool(id, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(AnimatorHash id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(AnimatorHash id) const { return GetInteger(id, {}); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(AnimatorHash id, float value) { SetFloat(id, value, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(AnimatorHash id) const { return GetFloat(id, {}); }
  /// A trigger stays set until a transition whose conditions name it is taken, ResetTrigger or Rebind.
  void SetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), true, name); }
  void SetTrigger(AnimatorHash id) { SetTriggerValue(id, true, {}); }
  void ResetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), false, name); }
  void ResetTrigger(AnimatorHash id) { SetTriggerValue(id, false, {}); }
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name), name); }
  bool IsTriggerSet(AnimatorHash id) const { return IsTriggerSet(id, {}); }
  /// Whether the controller declares a parameter with this id.
  bool HasParameter(AnimatorHash id) const;

  /// Back to the controller's default state at time 0 and every parameter at its default, triggers unset,
  /// any cross-fade dropped; the bones go back to their rest pose and are found again.
  void Rebind();
  /// Plays the state at once (dropping a cross-fade) from `normalizedTime`, or with kKeepTime, where it is
  /// when it is already playing and from 0 otherwise. Id 0 names the current state. `layer` -1 or 0 is the
  /// base layer (the only one). An unknown state or layer is warned about and ignored. Moments skipped
  /// over fire no events; an event at the starting moment fires on the next update.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(AnimatorHash stateId, int layer = -1, float normalizedTime = kKeepTime);

  /// Advances by `deltaTime` seconds (times the speed): state times and events, the cross-fade, at most
  /// one transition, then the pose. The module calls it once a frame with the frame's scaled or unscaled
  /// time; call it directly only on an animator the module does not update (a disabled one).
  void Update(float deltaTime);

  int GetLayerCount() const { return 1; }
  /// The state playing (the one faded out of during a cross-fade).
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  /// The state being faded into; nameHash 0 outside a cross-fade.
  AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  /// The current state's clip and its weight (empty when it has none).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;
  std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer = 0) const;

  /// Content fields: "controller", "speed", "updateMode" ("normal" or "unscaledTime"), "keepStateOnDisable".
  static void DescribeFields(Fields<Animator>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playback {
    int state = -1;
    double time = 0;  // normalised
    /// Entered since the last update: an event at the starting moment still fires.
    bool fresh = true;
  };
  struct Bone {
    std::string path;
    Ref<Transform> transform;
    Quaternion restRotation;
    Vector3 restPosition;
    bool rotates = false;
    bool moves = false;
  };
  struct PendingEvent {
    double moment;
    /// Of the loop the moment belongs to: the end of one loop comes before the start of the next.
    double loop;
    const AnimationEvent* event;
  };

  void SetBool(AnimatorHash id, bool value, std::string_view name);
  bool GetBool(AnimatorHash id, std::string_view name) const;
  void SetInteger(AnimatorHash id, int value, std::string_view name);
  int GetInteger(AnimatorHash id, std::string_view name) const;
  void SetFloat(AnimatorHash id, float value, std::string_view name);
  float GetFloat(AnimatorHash id, std::string_view name) const;
  void SetTriggerValue(AnimatorHash id, bool set, std::string_view name);
  bool IsTriggerSet(AnimatorHash id, std::string_view name) const;
  /// The parameter's value slot when it is declared with `type`; warns once otherwise.
  const Value* Find(AnimatorHash id, AnimatorParameterType type, std::string_view name) const;
  Value* Find(AnimatorHash id, AnimatorParameterType type, std::string_view name);
  bool CheckLayer(int layer, const char* what) const;

  void Bind();
  void RestorePose();
  void ResetValues();
  const AnimatorState* StateAt(int index) const;
  float StateLength(int state) const;
  void Advance(Playback& playback, float seconds);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void TryTransition();
  void Take(const AnimatorTransition& t);
  void SampleInto(const Playback& playback, std::vector<Quaternion>& rotations, std::vector<Vector3>& positions) const;
  void WritePose();
  void FireEvents();
  AnimatorStateInfo InfoOf(const Playback& playback, float weight) const;
  void WarnOnce(AnimatorHash key, const std::string& message) const;

  const AnimatorController* controller_ = nullptr;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;

  std::vector<Value> values_;
  Playback current_;
  Playback next_;
  bool fading_ = false;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  bool bound_ = false;
  bool updating_ = false;
  /// Counts Rebind, Play and controller changes, so events of a state left inside a handler are dropped.
  std::uint32_t restarts_ = 0;
  std::vector<Bone> bones_;
  /// Per state, per bone curve of its clip: the index into bones_, or -1 for a bone the object lacks.
  std::vector<std::vector<int>> curveBones_;
  std::vector<Quaternion> rotations_, fadeRotations_;
  std::vector<Vector3> positions_, fadePositions_;
  std::vector<PendingEvent> events_;
  mutable std::vector<AnimatorHash> warned_;
  AnimationModule* module_ = nullptr;
};

}  // namespace eng
