#pragma once
// Animator controllers as content: the parameters an animator keeps and a layer of states, each playing a
// clip, with transitions between them on parameter conditions and exit times, cross-faded over a duration.
//
//   {"$type": "AnimatorController",
//    "parameters": [{"name": "isRunning", "type": "bool"}, {"name": "runParameter", "type": "int"},
//                   {"name": "jump", "type": "trigger"}, {"name": "blend", "type": "float", "default": 0.5}],
//    "baseLayer": {
//      "defaultState": "Idle",
//      "states": [
//        {"name": "Idle", "clip": "Animation/Idle",
//         "transitions": [{"to": "Run", "duration": 0.1,
//                          "conditions": [{"parameter": "isRunning", "mode": "true"},
//                                         {"parameter": "runParameter", "mode": "equals", "threshold": 0}]}]},
//        {"name": "Run", "clip": "Animation/Run", "speed": 1.2, "transitions": [...]},
//        {"name": "Jump", "clip": "Animation/Jump",
//         "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.2}]}],
//      "anyStateTransitions": [{"to": "Jump", "conditions": [{"parameter": "jump"}]}]}}
//
// Condition modes by parameter type: bool "true" or "false"; trigger "true" (set; the default mode of both);
// int "greater", "less", "equals", "notEqual"; float "greater", "less". Everything named is checked as the
// file is read, so "parameters" comes before "baseLayer". A transition needs a condition or an exit time.
//
// How the animator runs it: the any-state transitions first, then the current state's, in file order; the
// first whose conditions hold and whose exit time has passed (the state's normalised time is at least
// exitTime) is taken, one per update, and the triggers its conditions name are reset. While a cross-fade
// runs no transition is taken. An any-state transition does not lead to the state already playing unless
// it says "canTransitionToSelf".
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_hash.h"
#include "engine/assets/asset.h"
#include "engine/assets/fields.h"

namespace eng {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

/// "float", "int", "bool", "trigger".
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  /// The value Rebind returns to: "default" in content, a number for int and float, true or false for bool;
  /// triggers start (and are reset to) unset and take no default.
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  AnimatorHash hash = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  /// For float parameters.
  float threshold = 0;
  /// For int parameters (a whole number in content).
  int intThreshold = 0;
  /// Into the controller's parameters, set when read.
  int parameterIndex = -1;
};

struct AnimatorTransition {
  /// The state it leads to.
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  /// Normalised time of the state the transition leaves that must have passed; at least 0.
  float exitTime = 1;
  /// Seconds of animator time over which the two states are cross-faded; 0 cuts.
  float duration = 0;
  /// Normalised time the state it leads to starts at, in [0, 1].
  float offset = 0;
  /// Any-state transitions only: whether it may restart the state already playing.
  bool canTransitionToSelf = false;
  /// Into the layer's states, set when read.
  int toIndex = -1;
};

struct AnimatorState {
  std::string name;
  /// May be none: the state then animates no bone and its normalised time runs as for a one-second clip.
  const AnimationClip* clip = nullptr;
  /// Multiplies the animator's speed while the state plays; at least 0.
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  AnimatorHash hash = 0;
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  /// The state an animator starts in and returns to on Rebind; the first state when left out.
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  int defaultIndex = 0;

  /// The parameters conditions are checked against while the layer is read; set by the controller.
  const std::vector<AnimatorParameter>* parameters = nullptr;
  /// Whether the layer was read from content (parameters read after it could not have been checked).
  bool read = false;
};

/// The parameters of a controller, with the layer that must be read after them.
struct AnimatorParameterList {
  std::vector<AnimatorParameter> items;
  const AnimatorLayer* layer = nullptr;
};

namespace detail {
template <>
void ReadValue<AnimatorParameterList>(const Json& j, AnimatorParameterList& v, ReadContext& ctx);
template <>
Json WriteValue<AnimatorParameterList>(const AnimatorParameterList& v, const WriteContext& ctx);
template <>
void CloneValue<AnimatorParameterList>(const AnimatorParameterList& source, AnimatorParameterList& target,
                                       const CloneContext& ctx);
template <>
void ReadValue<AnimatorLayer>(const Json& j, AnimatorLayer& v, ReadContext& ctx);
template <>
Json WriteValue<AnimatorLayer>(const AnimatorLayer& v, const WriteContext& ctx);
template <>
void CloneValue<AnimatorLayer>(const AnimatorLayer& source, AnimatorLayer& target, const CloneContext& ctx);
}  // namespace detail

class AnimatorController : public Asset {
 public:
  AnimatorController();

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_.items; }
  /// Index into Parameters() of the parameter with `hash`, or -1.
  int FindParameter(AnimatorHash hash) const;
  const AnimatorLayer& BaseLayer() const { return layer_; }
  /// Index into BaseLayer().states of the state with `hash`, or -1.
  int FindState(AnimatorHash hash) const;

  /// Reads a controller from JSON as content would (for tests and tools); asset paths resolve through
  /// `assets` (Resources::Current() when null). Throws ContentError naming `file`.
  static std::unique_ptr<AnimatorController> FromJson(const Json& json, std::string file,
                                                      const AssetResolver* assets = nullptr);

  /// Content fields: "parameters", then "baseLayer".
  static void DescribeFields(Fields<AnimatorController>& f);

 private:
  AnimatorParameterList parameters_;
  AnimatorLayer layer_;
};

}  // namespace eng
