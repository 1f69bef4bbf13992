/*
 * Turns a controller's JSON into an AnimatorController and back, checking the content as it reads
 * so that playback can go by index instead of by name. FromJson leads to the parameter list, then
 * to the layer, which reads its states, their transitions and the conditions of those. The list
 * and the layer point at each other: the layer checks conditions against the parameters, and the
 * list refuses to be read after the layer. Targets are resolved last, once the states are known.
 * The readers rely on ctx.Fail and ctx.Expected not returning; several lines after such a call
 * would otherwise use a missing value.
 */
#include "engine/animation/animator_controller.h"

#include "engine/assets/fields.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/assets/named_enum.h"

namespace eng {

namespace {

// These spellings are the content format as well as the wording of errors: the same table serves
// reading, writing and AnimatorParameterTypeName, so changing one breaks existing content.
constexpr detail::EnumNames<AnimatorParameterType, 4> kTypeNames{{{AnimatorParameterType::Float, "float"},
                                                                  {AnimatorParameterType::Int, "int"},
                                                                  {AnimatorParameterType::Bool, "bool"},
                                                                  {AnimatorParameterType::Trigger, "trigger"}}};
// If and IfNot are spelled "true" and "false" as mode names, which WriteTransitions writes as JSON
// strings, not as JSON booleans.
constexpr detail::EnumNames<AnimatorConditionMode, 6> kModeNames{{{AnimatorConditionMode::If, "true"},
                                                                  {AnimatorConditionMode::IfNot, "false"},
                                                                  {AnimatorConditionMode::Greater, "greater"},
                                                                  {AnimatorConditionMode::Less, "less"},
                                                                  {AnimatorConditionMode::Equals, "equals"},
                                                                  {AnimatorConditionMode::NotEqual, "notEqual"}}};

// Calls fn(key, value) for each member of the object `j`, inside the member's field scope; a key not in
// `known` fails, listing them.
template <class Fn>
void ReadMembers(const Json& j, ReadContext& ctx, std::string_view what, std::initializer_list<std::string_view> known,
                 Fn fn) {
  // Joined up front because both failures below quote it: "name" and "clip" give "name, clip".
  std::string list;
  for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
  if (!j.is_object()) ctx.Expected("an object with the fields of " + std::string(what) + " (" + list + ")", j);
  for (const auto& [key, value] : j.items()) {
    // Opened before the key is checked, so that the unknown-field error is reported at that key.
    auto scope = ctx.Field(key);
    bool found = false;
    for (std::string_view k : known) found = found || k == key;
    if (!found) ctx.Fail("unknown field of " + std::string(what) + " (it has " + list + ")");
    // Only known keys get here, and the callbacks count on it: their last branch is a plain else.
    // A key added to `known` without a branch of its own would be taken for the member that else
    // handles.
    fn(key, value);
  }
}

float ReadNonNegative(const Json& j, ReadContext& ctx) {
  const float value = detail::ReadFloat(j, ctx);
  // Written as !(value >= 0) because every comparison with NaN is false, so NaN is refused along
  // with negative numbers; isfinite then refuses infinity. 0 passes.
  if (!(value >= 0) || !std::isfinite(value)) ctx.Expected("a number of at least 0", j);
  return value;
}

std::string ReadName(const Json& j, ReadContext& ctx) {
  std::string name = detail::ReadString(j, ctx);
  if (name.empty()) ctx.Fail("expected a name, got an empty one");
  return name;
}

// Keeps 0 free as an id: Animator::Play takes it for the current state, and AnimatorStateInfo uses
// it for "nothing plays". A state or parameter whose name hashed to 0 could not be told from that.
AnimatorHash CheckedHash(const std::string& name, ReadContext& ctx) {
  const AnimatorHash hash = AnimatorStringToHash(name);
  if (hash == 0) ctx.Fail("the name \"" + name + "\" hashes to 0, which means \"the current state\"; rename it");
  return hash;
}

// Decides which tests suit a parameter type. A trigger can only be tested for being set, and a
// float has no equality tests, so "equals" passes for an int and fails for a float. The final
// return covers a value outside the enum.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
  using M = AnimatorConditionMode;
  switch (type) {
    case AnimatorParameterType::Bool:
      return mode == M::If || mode == M::IfNot;
    case AnimatorParameterType::Trigger:
      return mode == M::If;
    case AnimatorParameterType::Int:
      return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    case AnimatorParameterType::Float:
      return mode == M::Greater || mode == M::Less;
  }
  return false;
}

// The error-message side of ModeFits: the two switches must list the same modes, or a message
// would offer a mode that is then refused.
const char* ModesOf(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "\"true\" or \"false\"";
    case AnimatorParameterType::Trigger:
      return "\"true\"";
    case AnimatorParameterType::Int:
      return "\"greater\", \"less\", \"equals\" or \"notEqual\"";
    case AnimatorParameterType::Float:
      return "\"greater\" or \"less\"";
  }
  return "";
}

// Reads one condition in two passes. The callback only notes the mode and threshold, since
// "parameter" may come after them and its type decides how both are read. The pointers lead into
// `j`, which outlives them.
AnimatorCondition ReadCondition(const Json& j, const std::vector<AnimatorParameter>& parameters, ReadContext& ctx) {
  AnimatorCondition out;
  const Json* mode = nullptr;
  const Json* threshold = nullptr;
  bool named = false;
  ReadMembers(j, ctx, "a condition", {"parameter", "mode", "threshold"},
              [&](const std::string& key, const Json& value) {
                if (key == "parameter") {
                  out.parameter = ReadName(value, ctx);
                  named = true;
                } else if (key == "mode") {
                  mode = &value;
                } else {
                  threshold = &value;
                }
              });
  if (!named) ctx.Fail("missing \"parameter\": a condition names the parameter it tests");
  // Stores the parameter's position: with "speed" and "jump" declared in that order, a condition
  // on "jump" gets 1. The index stays valid only while the list keeps its order. The parameter
  // reader refuses duplicate names, so at most one entry matches.
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == out.parameter) out.parameterIndex = static_cast<int>(i);
  if (out.parameterIndex < 0) {
    // The member's own scope closed when ReadMembers returned; it is opened again so that the
    // error points at "parameter" and not at the whole condition.
    auto scope = ctx.Field("parameter");
    ctx.Fail("no parameter \"" + out.parameter + "\" is declared in the controller's \"parameters\"");
  }
  const AnimatorParameter& p = parameters[static_cast<std::size_t>(out.parameterIndex)];
  const bool numeric = p.type == AnimatorParameterType::Int || p.type == AnimatorParameterType::Float;
  if (mode) {
    auto scope = ctx.Field("mode");
    detail::ReadEnumName(*mode, out.mode, ctx, kModeNames);
    if (!ModeFits(p.type, out.mode))
      ctx.Fail("the " + std::string(AnimatorParameterTypeName(p.type)) + " parameter \"" + p.name +
               "\" is tested with " + ModesOf(p.type) + ", not \"" +
               std::string(detail::EnumName(kModeNames, out.mode)) + "\"");
  } else if (numeric) {
    // Only numeric parameters must spell out the mode. A bool or trigger condition without one
    // keeps the mode AnimatorCondition starts with, and that one does not go through ModeFits.
    ctx.Fail("missing \"mode\": the " + std::string(AnimatorParameterTypeName(p.type)) + " parameter \"" + p.name +
             "\" is tested with " + ModesOf(p.type));
  }
  if (threshold) {
    auto scope = ctx.Field("threshold");
    if (!numeric)
      ctx.Fail("the " + std::string(AnimatorParameterTypeName(p.type)) + " parameter \"" + p.name +
               "\" takes no threshold");
    // Ints have a threshold of their own, which keeps them exact: as a float, 16777217 would
    // become 16777216 and an "equals" test would match the wrong number.
    if (p.type == AnimatorParameterType::Int) {
      out.intThreshold = detail::ReadInteger<int>(*threshold, ctx);
    } else {
      out.threshold = detail::ReadFloat(*threshold, ctx);
    }
  } else if (numeric) {
    ctx.Fail("missing \"threshold\": the " + std::string(AnimatorParameterTypeName(p.type)) + " parameter \"" + p.name +
             "\" is compared with one");
  }
  return out;
}

// Reads a transition but leaves toIndex unresolved, because the target may be a state further down
// the list; ResolveTargets fills it in once the layer has all its states. `anyState` tells whether
// the list belongs to the layer or to a single state.
AnimatorTransition ReadTransition(const Json& j, bool anyState, const std::vector<AnimatorParameter>& parameters,
                                  ReadContext& ctx) {
  AnimatorTransition out;
  bool haveTo = false;
  ReadMembers(j, ctx, "a transition",
              {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"},
              [&](const std::string& key, const Json& value) {
                if (key == "to") {
                  out.to = ReadName(value, ctx);
                  haveTo = true;
                } else if (key == "conditions") {
                  if (!value.is_array()) ctx.Expected("an array of conditions", value);
                  for (std::size_t i = 0; i < value.size(); ++i) {
                    auto index = ctx.Index(i);
                    out.conditions.push_back(ReadCondition(value[i], parameters, ctx));
                  }
                } else if (key == "hasExitTime") {
                  out.hasExitTime = detail::ReadBool(value, ctx);
                } else if (key == "exitTime") {
                  out.exitTime = ReadNonNegative(value, ctx);
                } else if (key == "duration") {
                  out.duration = ReadNonNegative(value, ctx);
                } else if (key == "offset") {
                  out.offset = detail::ReadFloat(value, ctx);
                  // The range test is negated as a whole so that NaN fails too; both ends, 0 and
                  // 1, are accepted.
                  if (!(out.offset >= 0 && out.offset <= 1)) ctx.Expected("a normalised time in [0, 1]", value);
                } else {
                  // The key itself is refused on a state's own transition, even with the value
                  // false.
                  if (!anyState) ctx.Fail("only any-state transitions can lead to the state already playing");
                  out.canTransitionToSelf = detail::ReadBool(value, ctx);
                }
              });
  if (!haveTo) ctx.Fail("missing \"to\": a transition names the state it leads to");
  // Checked after the loop, since "conditions" and "hasExitTime" may come in either order. An
  // empty "conditions" array counts as having none.
  if (out.conditions.empty() && !out.hasExitTime)
    ctx.Fail("a transition needs a condition or an exit time (\"hasExitTime\": true), or it would be taken at once");
  return out;
}

void ReadTransitions(const Json& j, bool anyState, const std::vector<AnimatorParameter>& parameters,
                     std::vector<AnimatorTransition>& out, ReadContext& ctx) {
  if (!j.is_array()) ctx.Expected("an array of transitions", j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto index = ctx.Index(i);
    out.push_back(ReadTransition(j[i], anyState, parameters, ctx));
  }
}

AnimatorState ReadState(const Json& j, const std::vector<AnimatorParameter>& parameters, ReadContext& ctx) {
  AnimatorState out;
  bool named = false;
  ReadMembers(j, ctx, "a state", {"name", "clip", "speed", "transitions"},
              [&](const std::string& key, const Json& value) {
                if (key == "name") {
                  out.name = ReadName(value, ctx);
                  out.hash = CheckedHash(out.name, ctx);
                  named = true;
                } else if (key == "clip") {
                  detail::ReadValue(value, out.clip, ctx);
                } else if (key == "speed") {
                  out.speed = ReadNonNegative(value, ctx);
                } else {
                  ReadTransitions(value, false, parameters, out.transitions, ctx);
                }
              });
  if (!named) ctx.Fail("missing \"name\": every state has one");
  return out;
}

// Points each transition at its state; `field` is the list's path below the layer.
void ResolveTargets(std::vector<AnimatorTransition>& transitions, const std::vector<AnimatorState>& states,
                    ReadContext& ctx) {
  // A state may lead to one listed after it: with "Idle" then "Run", a transition of "Idle" to
  // "Run" gets toIndex 1. The scopes are opened only on failure, and the caller has already opened
  // those of the list.
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    AnimatorTransition& t = transitions[i];
    for (std::size_t s = 0; s < states.size(); ++s)
      if (states[s].name == t.to) t.toIndex = static_cast<int>(s);
    if (t.toIndex < 0) {
      auto index = ctx.Index(i);
      auto to = ctx.Field("to");
      ctx.Fail("no state \"" + t.to + "\" in the layer");
    }
  }
}

Json WriteTransitions(const std::vector<AnimatorTransition>& list, bool anyState,
                      const std::vector<AnimatorParameter>& parameters) {
  Json out = Json::array();
  for (const auto& t : list) {
    Json tj = Json::object();
    tj["to"] = t.to;
    Json conditions = Json::array();
    for (const auto& c : t.conditions) {
      Json cj = Json::object();
      cj["parameter"] = c.parameter;
      cj["mode"] = std::string(detail::EnumName(kModeNames, c.mode));
      // An unresolved index of -1 turns into the largest size_t here, so the range check below
      // catches it as well. Such a condition is treated as a bool's and written without a
      // threshold.
      const auto index = static_cast<std::size_t>(c.parameterIndex);
      const AnimatorParameterType type =
          index < parameters.size() ? parameters[index].type : AnimatorParameterType::Bool;
      // Thresholds are written for numeric parameters only, because ReadCondition refuses one on a
      // bool or trigger; the output would not load again otherwise.
      if (type == AnimatorParameterType::Int) cj["threshold"] = c.intThreshold;
      if (type == AnimatorParameterType::Float) cj["threshold"] = detail::WriteFloat(c.threshold);
      conditions.push_back(std::move(cj));
    }
    tj["conditions"] = std::move(conditions);
    tj["hasExitTime"] = t.hasExitTime;
    tj["exitTime"] = detail::WriteFloat(t.exitTime);
    tj["duration"] = detail::WriteFloat(t.duration);
    tj["offset"] = detail::WriteFloat(t.offset);
    // Left out for a state's own transitions, where ReadTransition refuses the key.
    if (anyState) tj["canTransitionToSelf"] = t.canTransitionToSelf;
    out.push_back(std::move(tj));
  }
  return out;
}

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  const std::string_view name = detail::EnumName(kTypeNames, type);
  // Returning data() as a C string works because the table's names are string literals, which end
  // in a null character. A type missing from the table gives "?".
  return name.empty() ? "?" : name.data();
}

namespace detail {

// Builds the list aside and puts it in place only when every entry has passed, so a failed read
// leaves the old items. The order of entries matters: conditions refer to parameters by position.
template <>
void ReadValue<AnimatorParameterList>(const Json& j, AnimatorParameterList& v, ReadContext& ctx) {
  // Conditions already read hold indices into the previous list; replacing it now would leave them
  // pointing at other parameters or past the end.
  if (v.layer && v.layer->read)
    ctx.Fail("\"parameters\" must come before \"baseLayer\", so that the conditions are checked against them");
  if (!j.is_array()) ctx.Expected("an array of parameters", j);
  std::vector<AnimatorParameter> items;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto index = ctx.Index(i);
    AnimatorParameter p;
    const Json* defaultValue = nullptr;
    bool named = false;
    bool typed = false;
    ReadMembers(j[i], ctx, "a parameter", {"name", "type", "default"}, [&](const std::string& key, const Json& value) {
      if (key == "name") {
        p.name = ReadName(value, ctx);
        p.hash = CheckedHash(p.name, ctx);
        // `items` holds only the entries before this one. The name is compared first because equal
        // names also have equal hashes; the second error is thus left for different names that
        // collide, which lookup by id could not tell apart.
        for (const auto& earlier : items) {
          if (earlier.name == p.name) ctx.Fail("the parameter \"" + p.name + "\" is declared earlier in the list");
          if (earlier.hash == p.hash)
            ctx.Fail("\"" + p.name + "\" has the same hash as the parameter \"" + earlier.name + "\"; rename one");
        }
        named = true;
      } else if (key == "type") {
        ReadEnumName(value, p.type, ctx, kTypeNames);
        typed = true;
      } else {
        defaultValue = &value;
      }
    });
    if (!named) ctx.Fail("missing \"name\": every parameter has one");
    if (!typed) ctx.Fail("missing \"type\": expected \"bool\", \"int\", \"float\" or \"trigger\"");
    // Read only now because "type" may follow "default" in the object, and the type decides which
    // of the default fields is filled.
    if (defaultValue) {
      auto scope = ctx.Field("default");
      switch (p.type) {
        case AnimatorParameterType::Bool:
          p.defaultBool = ReadBool(*defaultValue, ctx);
          break;
        case AnimatorParameterType::Int:
          p.defaultInt = ReadInteger<int>(*defaultValue, ctx);
          break;
        case AnimatorParameterType::Float:
          p.defaultFloat = ReadFloat(*defaultValue, ctx);
          break;
        case AnimatorParameterType::Trigger:
          ctx.Fail("a trigger takes no default: it starts unset");
      }
    }
    items.push_back(std::move(p));
  }
  // Replaces the contents but not the vector object, so the layer's pointer to `items` stays good.
  v.items = std::move(items);
}

template <>
Json WriteValue<AnimatorParameterList>(const AnimatorParameterList& v, const WriteContext&) {
  Json out = Json::array();
  for (const auto& p : v.items) {
    Json pj = Json::object();
    pj["name"] = p.name;
    pj["type"] = std::string(EnumName(kTypeNames, p.type));
    switch (p.type) {
      case AnimatorParameterType::Bool:
        pj["default"] = p.defaultBool;
        break;
      case AnimatorParameterType::Int:
        pj["default"] = p.defaultInt;
        break;
      case AnimatorParameterType::Float:
        pj["default"] = WriteFloat(p.defaultFloat);
        break;
      // No default is written, as the reader refuses one for a trigger.
      case AnimatorParameterType::Trigger:
        break;
    }
    out.push_back(std::move(pj));
  }
  return out;
}

template <>
void CloneValue<AnimatorParameterList>(const AnimatorParameterList& source, AnimatorParameterList& target,
                                       const CloneContext&) {
  target.items = source.items;  // the target keeps its own layer
}

// Reads the layer into a fresh value and replaces `v` only at the end, so a failed read leaves it
// as it was. Names are resolved after the loop, since "defaultState" and "anyStateTransitions" may
// come before "states".
template <>
void ReadValue<AnimatorLayer>(const Json& j, AnimatorLayer& v, ReadContext& ctx) {
  // Stands in when the layer belongs to no controller; every condition then fails as naming an
  // undeclared parameter.
  static const std::vector<AnimatorParameter> kNone;
  const std::vector<AnimatorParameter>& parameters = v.parameters ? *v.parameters : kNone;
  AnimatorLayer out;
  bool haveDefault = false;
  ReadMembers(j, ctx, "a layer", {"name", "defaultState", "states", "anyStateTransitions"},
              [&](const std::string& key, const Json& value) {
                if (key == "name") {
                  out.name = ReadName(value, ctx);
                } else if (key == "defaultState") {
                  out.defaultState = ReadName(value, ctx);
                  haveDefault = true;
                } else if (key == "states") {
                  if (!value.is_array()) ctx.Expected("an array of states", value);
                  for (std::size_t i = 0; i < value.size(); ++i) {
                    auto index = ctx.Index(i);
                    out.states.push_back(ReadState(value[i], parameters, ctx));
                    // The bound s + 1 leaves out the state just added, which would otherwise match
                    // itself.
                    for (std::size_t s = 0; s + 1 < out.states.size(); ++s) {
                      if (out.states[s].name == out.states.back().name) {
                        auto name = ctx.Field("name");
                        ctx.Fail("the state \"" + out.states.back().name + "\" is declared earlier in the list");
                      }
                    }
                  }
                } else {
                  ReadTransitions(value, true, parameters, out.anyStateTransitions, ctx);
                }
              });
  if (out.states.empty()) {
    auto scope = ctx.Field("states");
    ctx.Fail("a layer needs at least one state");
  }
  {
    // The braces close this scope before the next one opens; without them the any-state errors
    // would be reported below "states".
    auto scope = ctx.Field("states");
    for (std::size_t s = 0; s < out.states.size(); ++s) {
      auto index = ctx.Index(s);
      auto field = ctx.Field("transitions");
      ResolveTargets(out.states[s].transitions, out.states, ctx);
    }
  }
  {
    auto scope = ctx.Field("anyStateTransitions");
    ResolveTargets(out.anyStateTransitions, out.states, ctx);
  }
  out.defaultIndex = -1;
  // Without a "defaultState" the first state is used, and its name is stored too, so that writing
  // the layer names it. With "Idle" and "Run", leaving it out gives index 0, and "Run" gives 1.
  if (!haveDefault) {
    out.defaultIndex = 0;
    out.defaultState = out.states.front().name;
  }
  for (std::size_t s = 0; s < out.states.size() && out.defaultIndex < 0; ++s)
    if (out.states[s].name == out.defaultState) out.defaultIndex = static_cast<int>(s);
  if (out.defaultIndex < 0) {
    auto scope = ctx.Field("defaultState");
    ctx.Fail("no state \"" + out.defaultState + "\" in the layer");
  }
  // `out` started without the link to the parameters; it has to be carried over before the
  // assignment overwrites `v`, or later reads and writes would lose the parameter types.
  out.parameters = v.parameters;
  out.read = true;
  v = std::move(out);
}

template <>
Json WriteValue<AnimatorLayer>(const AnimatorLayer& v, const WriteContext& ctx) {
  static const std::vector<AnimatorParameter> kNone;
  const std::vector<AnimatorParameter>& parameters = v.parameters ? *v.parameters : kNone;
  Json out = Json::object();
  out["name"] = v.name;
  out["defaultState"] = v.defaultState;
  Json states = Json::array();
  for (const auto& s : v.states) {
    Json sj = Json::object();
    sj["name"] = s.name;
    sj["clip"] = WriteValue(s.clip, ctx);
    sj["speed"] = WriteFloat(s.speed);
    sj["transitions"] = WriteTransitions(s.transitions, false, parameters);
    states.push_back(std::move(sj));
  }
  out["states"] = std::move(states);
  out["anyStateTransitions"] = WriteTransitions(v.anyStateTransitions, true, parameters);
  return out;
}

// Copies everything but the parameter pointer, which must keep leading to the target's own
// controller and not to the source's. The copied conditions keep their indices, so they fit only
// if the target's parameters have the same order.
template <>
void CloneValue<AnimatorLayer>(const AnimatorLayer& source, AnimatorLayer& target, const CloneContext&) {
  const std::vector<AnimatorParameter>* parameters = target.parameters;  // the target keeps its own
  target = source;
  target.parameters = parameters;
}

}  // namespace detail

AnimatorController::AnimatorController() {
  // Links the two members before anything is read. Both pointers lead inside this object, so they
  // must never be taken over from another controller; the CloneValue functions above leave them
  // alone for that reason.
  layer_.parameters = &parameters_.items;
  parameters_.layer = &layer_;
}

// Returns the position in the parameter list, the same numbering as a condition's parameterIndex,
// or -1. Id 0 finds no parameter that was read from content, as CheckedHash refuses it.
int AnimatorController::FindParameter(AnimatorHash hash) const {
  for (std::size_t i = 0; i < parameters_.items.size(); ++i)
    if (parameters_.items[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// Gives the first state with this hash, in the numbering that toIndex and defaultIndex use, or -1.
int AnimatorController::FindState(AnimatorHash hash) const {
  for (std::size_t i = 0; i < layer_.states.size(); ++i)
    if (layer_.states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, std::string file,
                                                                 const AssetResolver* assets) {
  // The constructor has linked the parameters and the layer by the time Read starts, which the
  // order check and the conditions depend on.
  auto controller = std::make_unique<AnimatorController>();
  ReadContext ctx(std::move(file));
  ctx.assets = assets;
  FieldsOf<AnimatorController>().Read(json, controller.get(), ctx, {"$type"});
  return controller;
}


void AnimatorController::DescribeFields(Fields<AnimatorController>& f) {
  // "parameters" stands first, matching the order the readers need: a layer read before it would
  // check its conditions against an empty list.
  f("parameters", &AnimatorController::parameters_)("baseLayer", &AnimatorController::layer_);
}

}  // namespace eng
