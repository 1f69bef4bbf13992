/*
 * Plays a controller's states on a game object. Rebind prepares everything from the controller:
 * the bones with their rest pose, the parameter values and the default state. After that the
 * module calls Update each frame, which advances the playing state and any state being faded in,
 * looks for a transition, writes the blended pose to the bones and last sends the clip events that
 * came due. Parameters set from outside take effect when transitions are tested. A restart counter
 * tells event sending that Play or Rebind has replaced what was playing.
 */
#include "engine/animation/animator.h"

#include "engine/assets/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/animation_events.h"
#include "engine/animation/animation_module.h"
#include "engine/assets/named_enum.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace eng {

namespace {

constexpr detail::EnumNames<AnimatorUpdateMode, 2> kUpdateModeNames{
    {{AnimatorUpdateMode::Normal, "normal"}, {AnimatorUpdateMode::UnscaledTime, "unscaledTime"}}};

// Warnings are kept once per key; keys of different kinds are told apart by a salt.
AnimatorHash Salted(std::string_view kind, std::string_view name) {
  // Starts from the hash of the kind and mixes the name into it, so a state and an event of the
  // same name get different keys. An empty name leaves the hash of the kind alone.
  AnimatorHash h = AnimatorStringToHash(kind);
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::string IdText(AnimatorHash id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(id));
  return text;
}

// Resets a flag when the scope ends, also when an event handler throws.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  // A copy would clear the flag when it was destroyed, while the first scope was still running.
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

namespace detail {
template <>
void ReadValue<AnimatorUpdateMode>(const Json& j, AnimatorUpdateMode& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kUpdateModeNames);
}
template <>
Json WriteValue<AnimatorUpdateMode>(const AnimatorUpdateMode& v, const WriteContext&) {
  return WriteEnumName(v, kUpdateModeNames);
}
}  // namespace detail

Animator::Animator() = default;
Animator::~Animator() = default;

// Setting the same controller again leaves the playing state alone, but before the first Rebind it
// still binds.
void Animator::SetController(const AnimatorController* controller) {
  if (controller == controller_ && bound_) return;
  controller_ = controller;
  Rebind();
}

// Negative values and NaN both become 0, so playback can stop but not be turned backwards from
// here.
void Animator::SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }

// The first enabling always binds; later ones keep state, time and parameters only if
// keepStateOnDisable_ is set. The module is remembered so that disabling leaves the same one that
// was joined.
void Animator::OnEnabled() {
  if (!keepStateOnDisable_ || !bound_) Rebind();
  module_ = AnimationModule::OfCurrentEngine(true);
  if (module_) module_->Register(*this);
}

void Animator::OnDisabled() {
  if (module_) module_->Unregister(*this);
  module_ = nullptr;
}

// After OnDisabled module_ is already null, so this does nothing more.
void Animator::OnDestroyed() {
  if (module_) module_->Unregister(*this);
  module_ = nullptr;
}

// --- Parameters ------------------------------------------------------------------------------------------

const Animator::Value* Animator::Find(AnimatorHash id, AnimatorParameterType type, std::string_view name) const {
  // values_ runs parallel to the controller's parameter list, so one index serves both. The type
  // has to match exactly: a trigger cannot be read as a bool, although both are kept in the same
  // member.
  const int index = controller_ ? controller_->FindParameter(id) : -1;
  if (index >= 0 && static_cast<std::size_t>(index) < values_.size() &&
      controller_->Parameters()[static_cast<std::size_t>(index)].type == type)
    return &values_[static_cast<std::size_t>(index)];
  // Setters run every physics step: the messages are built only when something is wrong.
  const std::string owner = "Animator on \"" + (GetGameObject() ? GetGameObject()->GetName() : std::string("?")) + "\"";
  const std::string wanted = AnimatorParameterTypeName(type);
  if (!controller_) {
    // Keyed without the id, so a missing controller is reported once rather than once per
    // parameter. The other two messages are keyed by id.
    WarnOnce(Salted("no controller", {}), owner + " has no controller; its parameters are ignored");
  } else if (index < 0) {
    WarnOnce(id, owner + ": the controller \"" + controller_->GetName() + "\" has no " + wanted + " parameter " +
                     (name.empty() ? "with id " + IdText(id) : "\"" + std::string(name) + "\""));
  } else {
    const AnimatorParameter& p = controller_->Parameters()[static_cast<std::size_t>(index)];
    WarnOnce(id, owner + ": the parameter \"" + p.name + "\" of \"" + controller_->GetName() + "\" is a " +
                     AnimatorParameterTypeName(p.type) + ", not a " + wanted);
  }
  return nullptr;
}

// Casting const away is sound here because the value belongs to this animator, which is not const
// in this overload.
Animator::Value* Animator::Find(AnimatorHash id, AnimatorParameterType type, std::string_view name) {
  return const_cast<Value*>(std::as_const(*this).Find(id, type, name));
}

// As with the other setters, a failed lookup has warned already and the value is dropped; the
// getters return false or 0 in that case.
void Animator::SetBool(AnimatorHash id, bool value, std::string_view name) {
  if (Value* v = Find(id, AnimatorParameterType::Bool, name)) v->b = value;
}
bool Animator::GetBool(AnimatorHash id, std::string_view name) const {
  const Value* v = Find(id, AnimatorParameterType::Bool, name);
  return v && v->b;
}
void Animator::SetInteger(AnimatorHash id, int value, std::string_view name) {
  if (Value* v = Find(id, AnimatorParameterType::Int, name)) v->i = value;
}
int Animator::GetInteger(AnimatorHash id, std::string_view name) const {
  const Value* v = Find(id, AnimatorParameterType::Int, name);
  return v ? v->i : 0;
}
void Animator::SetFloat(AnimatorHash id, float value, std::string_view name) {
  if (Value* v = Find(id, AnimatorParameterType::Float, name)) v->f = value;
}
float Animator::GetFloat(AnimatorHash id, std::string_view name) const {
  const Value* v = Find(id, AnimatorParameterType::Float, name);
  return v ? v->f : 0.0f;
}
void Animator::SetTriggerValue(AnimatorHash id, bool set, std::string_view name) {
  if (Value* v = Find(id, AnimatorParameterType::Trigger, name)) v->b = set;
}
bool Animator::IsTriggerSet(AnimatorHash id, std::string_view name) const {
  const Value* v = Find(id, AnimatorParameterType::Trigger, name);
  return v && v->b;
}
// Does not go through Find, so asking about an unknown parameter logs no warning.
bool Animator::HasParameter(AnimatorHash id) const { return controller_ && controller_->FindParameter(id) >= 0; }

void Animator::ResetValues() {
  values_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->Parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // Only bools take the default; a trigger starts unset whatever defaultBool says.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    values_.push_back(v);
  }
}

// --- States ----------------------------------------------------------------------------------------------

void Animator::Rebind() {
  // Tells a FireEvents that is still running further up the stack to drop the rest of its events.
  ++restarts_;
  // Must come before Bind, which records the bones' present transforms as their rest pose.
  // Otherwise a pose caught in mid-animation would become the new rest.
  RestorePose();
  Bind();
  ResetValues();
  current_ = Playback{};
  next_ = Playback{};
  fading_ = false;
  fadeElapsed_ = 0;
  fadeDuration_ = 0;
  // Pending events point into clips of the state being left.
  events_.clear();
  if (!controller_) return;
  const AnimatorLayer& layer = controller_->BaseLayer();
  if (layer.states.empty()) {
    WarnOnce(Salted("no states", controller_->GetName()),
             "Animator: the controller \"" + controller_->GetName() + "\" has no states (is \"baseLayer\" missing?)");
    return;
  }
  current_.state = layer.defaultIndex;
}

bool Animator::CheckLayer(int layer, const char* what) const {
  if (layer == -1 || layer == 0) return true;
  WarnOnce(Salted("layer", std::to_string(layer)), std::string("Animator::") + what + ": there is no layer " +
                                                       std::to_string(layer) + " (only the base layer, 0)");
  return false;
}

// Checks the name here because the overload below could only report its hash. Without a controller
// the call goes through, and that overload gives the warning.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const AnimatorHash id = StringToHash(stateName);
  if (controller_ && controller_->FindState(id) < 0) {
    WarnOnce(Salted("state", stateName), "Animator::Play: the controller \"" + controller_->GetName() +
                                             "\" has no state \"" + std::string(stateName) + "\"");
    return;
  }
  Play(id, layer, normalizedTime);
}

void Animator::Play(AnimatorHash stateId, int layer, float normalizedTime) {
  if (!CheckLayer(layer, "Play")) return;
  if (!controller_ || controller_->BaseLayer().states.empty()) {
    WarnOnce(Salted("play", {}), "Animator::Play: no controller with states to play");
    return;
  }
  // Id 0 stands for the state that is playing now.
  const int state = stateId == 0 ? current_.state : controller_->FindState(stateId);
  if (state < 0) {
    WarnOnce(stateId, "Animator::Play: the controller \"" + controller_->GetName() + "\" has no state with id " +
                          IdText(stateId));
    return;
  }
  // Negative infinity asks to keep the playback: a state already playing runs on from its present
  // time, and any other starts at 0.
  const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
  ++restarts_;
  fading_ = false;
  next_ = Playback{};
  // Even here a running fade has been dropped and the restart counted.
  if (keep && state == current_.state) return;
  current_.state = state;
  // Negative values and NaN start at 0. The time is not wrapped, so 1.25 on a looping clip starts
  // a quarter into the second loop.
  current_.time = keep || !(normalizedTime > 0) ? 0.0 : static_cast<double>(normalizedTime);
  current_.fresh = true;
}

const AnimatorState* Animator::StateAt(int index) const {
  if (!controller_ || index < 0) return nullptr;
  const auto& states = controller_->BaseLayer().states;
  return static_cast<std::size_t>(index) < states.size() ? &states[static_cast<std::size_t>(index)] : nullptr;
}

// A state without a clip counts as one second long, so its normalised time still runs and exit
// times still work.
float Animator::StateLength(int state) const {
  const AnimatorState* s = StateAt(state);
  return s && s->clip ? s->clip->Length() : 1.0f;
}

void Animator::Update(float deltaTime) {
  // The flag makes a call from one of this animator's own event handlers do nothing.
  if (updating_ || !controller_ || current_.state < 0) return;
  FlagScope guard(updating_);
  // A zero step still tests transitions and writes the pose, so changed parameters act even at
  // speed 0.
  const float step = deltaTime > 0 ? deltaTime * speed_ : 0.0f;
  Advance(current_, step);
  if (fading_) {
    Advance(next_, step);
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) {
      // The next state has been advancing during the fade, so it takes over at the time it has
      // reached rather than starting again.
      current_ = next_;
      next_ = Playback{};
      fading_ = false;
    }
  }
  // No transition is tested during a fade, so a fade runs to its end unless Play or Rebind stops
  // it. One that ends in this update allows a new transition at once.
  if (!fading_) TryTransition();
  WritePose();
  // Comes last so that handlers find the bones already in this frame's pose.
  FireEvents();
}

void Animator::Advance(Playback& playback, float seconds) {
  const AnimatorState* state = StateAt(playback.state);
  if (!state) return;
  const double t0 = playback.time;
  // A step of 0.1 s at state speed 2 on a clip of 0.8 s adds 0.1 * 2 / 0.8 = 0.25. The time keeps
  // growing past 1, with the whole part counting finished loops; SampleInto does the wrapping.
  const double t1 = t0 + static_cast<double>(seconds) * state->speed / StateLength(playback.state);
  const bool includeStart = playback.fresh;
  playback.time = t1;
  playback.fresh = false;
  if (!state->clip) return;
  const std::size_t first = events_.size();
  const bool loop = state->clip->IsLooping();
  // Each event's moments are m, m + 1, m + 2 ... on a looping clip and m alone otherwise; one is due when it
  // lies in (t0, t1], or [t0, t1] on a state's first update, so chained updates see each moment once.
  for (const AnimationEvent& e : state->clip->Events()) {
    const double m = e.normalizedTime;
    // The first loop whose moment is not before t0. For m = 0.25 and a step from 1.25 to 2.5, k
    // starts at 1; moment 1.25 equals t0 and was sent by the previous update, so k becomes 2 and
    // only 2.25 is due.
    double k = std::max(0.0, std::ceil(t0 - m));
    if (!includeStart && m + k <= t0) k += 1;
    if (!loop && k > 0) continue;
    // A long step may cover several loops, and each of them queues the event.
    for (; m + k <= t1; k += 1) {
      events_.push_back({m + k, k, &e});
      if (!loop) break;
    }
  }
  // Sorts only what this call added, so in a fade the events of the outgoing state stay ahead of
  // the incoming one's. On equal moments the lower loop goes first: an event at 1 in loop 0
  // precedes one at 0 in loop 1, though both fall on moment 1.
  std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end(),
                   [](const PendingEvent& a, const PendingEvent& b) {
                     return a.moment < b.moment || (a.moment == b.moment && a.loop < b.loop);
                   });
}

// All conditions must hold; a transition without conditions always passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  const auto& parameters = controller_->Parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const auto index = static_cast<std::size_t>(c.parameterIndex);
    // A negative index becomes a huge unsigned number, so this test catches it as well.
    if (index >= values_.size()) return false;
    const Value& v = values_[index];
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = parameters[index].type == AnimatorParameterType::Int ? v.i > c.intThreshold : v.f > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = parameters[index].type == AnimatorParameterType::Int ? v.i < c.intThreshold : v.f < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Equality compares the integer value only, unlike Greater and Less, which also handle
        // floats.
        holds = v.i == c.intThreshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = v.i != c.intThreshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::TryTransition() {
  const AnimatorLayer& layer = controller_->BaseLayer();
  auto eligible = [&](const AnimatorTransition& t) {
    // The time is not wrapped, so an exit time of 0.75 is met from 0.75 onwards, 1.2 included, and
    // not just late in each loop.
    return (!t.hasExitTime || current_.time >= t.exitTime) && ConditionsHold(t);
  };
  // Transitions from any state go before the current state's own, and within a list the first
  // eligible one wins.
  for (const AnimatorTransition& t : layer.anyStateTransitions) {
    // Without this, a condition that stays true would restart the state on every update.
    if (t.toIndex == current_.state && !t.canTransitionToSelf) continue;
    if (eligible(t)) return Take(t);
  }
  if (const AnimatorState* state = StateAt(current_.state))
    for (const AnimatorTransition& t : state->transitions)
      if (eligible(t)) return Take(t);
}

void Animator::Take(const AnimatorTransition& t) {
  const auto& parameters = controller_->Parameters();
  // Only the triggers this transition tested are used up. Others stay set for a later transition,
  // and bools keep their value.
  for (const AnimatorCondition& c : t.conditions) {
    const auto index = static_cast<std::size_t>(c.parameterIndex);
    if (index < values_.size() && parameters[index].type == AnimatorParameterType::Trigger) values_[index].b = false;
  }
  const Playback target{t.toIndex, t.offset, true};
  // Switching at once keeps zero durations out of fades, whose weight is a division by the
  // duration. The restart counter is untouched, so events already gathered from the old state are
  // still sent.
  if (t.duration <= 0) {
    current_ = target;
    return;
  }
  next_ = target;
  fading_ = true;
  fadeElapsed_ = 0;
  fadeDuration_ = t.duration;
}

// --- Bones -----------------------------------------------------------------------------------------------

void Animator::Bind() {
  // Collects one bone per path over the clips of all states, and for each state a map from curve
  // to bone. If the first state animates Hips and the second Hips and Hips/Spine, there are two
  // bones and the maps are {0} and {0, 1}.
  bound_ = true;
  bones_.clear();
  curveBones_.clear();
  Transform* root = GetTransform();
  if (controller_ && root) {
    const auto& states = controller_->BaseLayer().states;
    curveBones_.resize(states.size());
    for (std::size_t s = 0; s < states.size(); ++s) {
      if (!states[s].clip) continue;
      for (const BoneCurve& curve : states[s].clip->Bones()) {
        auto found = std::find_if(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.path == curve.path; });
        if (found == bones_.end()) {
          Bone bone;
          bone.path = curve.path;
          Transform* t = curve.path.empty() ? root : root->Find(curve.path);
          if (t) {
            bone.transform = t;
            bone.restRotation = Quaternion::Normalize(t->GetLocalRotation());  // blends take unit rotations
            bone.restPosition = t->GetLocalPosition();
          } else {
            WarnOnce(Salted("bone", curve.path), "Animator on \"" + GetGameObject()->GetName() + "\": the clip \"" +
                                                     states[s].clip->GetName() + "\" animates the bone \"" +
                                                     curve.path + "\", which is not under the object");
          }
          // A bone that was not found is added too, with no transform, so the maps still line up
          // with the curves; writing the pose skips it.
          bones_.push_back(std::move(bone));
          found = bones_.end() - 1;
        }
        // Gathered over all states: a bone that only one clip moves is written in the others too,
        // where it goes back to rest.
        found->rotates = found->rotates || !curve.rotation.empty();
        found->moves = found->moves || !curve.position.empty();
        curveBones_[s].push_back(static_cast<int>(found - bones_.begin()));
      }
    }
  }
  // Sized once here, so sampling in each frame overwrites the buffers without allocating.
  rotations_.assign(bones_.size(), Quaternion::Identity());
  fadeRotations_.assign(bones_.size(), Quaternion::Identity());
  positions_.assign(bones_.size(), Vector3{});
  fadePositions_.assign(bones_.size(), Vector3{});
}

void Animator::RestorePose() {
  for (const Bone& bone : bones_) {
    Transform* t = bone.transform.Get();
    if (!t) continue;
    if (bone.rotates) t->SetLocalRotation(bone.restRotation);
    if (bone.moves) t->SetLocalPosition(bone.restPosition);
  }
}

void Animator::SampleInto(const Playback& playback, std::vector<Quaternion>& rotations,
                          std::vector<Vector3>& positions) const {
  // Starting from the rest pose keeps a bone this clip does not animate from holding on to the
  // previous state's pose.
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    rotations[b] = bones_[b].restRotation;
    positions[b] = bones_[b].restPosition;
  }
  const AnimatorState* state = StateAt(playback.state);
  if (!state || !state->clip) return;
  const AnimationClip& clip = *state->clip;
  const double t = playback.time;
  // On a looping clip 2.25 becomes 0.25; otherwise times past the end stay at 1 and hold the last
  // pose.
  const float u = clip.IsLooping() ? static_cast<float>(t - std::floor(t)) : static_cast<float>(std::min(t, 1.0));
  const std::vector<int>& map = curveBones_[static_cast<std::size_t>(playback.state)];
  const auto& curves = clip.Bones();
  for (std::size_t i = 0; i < curves.size() && i < map.size(); ++i) {
    const auto b = static_cast<std::size_t>(map[i]);
    if (!curves[i].rotation.empty()) rotations[b] = AnimationClip::SampleRotation(curves[i].rotation, u);
    if (!curves[i].position.empty()) positions[b] = AnimationClip::SamplePosition(curves[i].position, u);
  }
}

void Animator::WritePose() {
  if (bones_.empty()) return;
  SampleInto(current_, rotations_, positions_);
  if (fading_) {
    SampleInto(next_, fadeRotations_, fadePositions_);
    // 0.05 s into a fade of 0.2 s gives 0.25, a quarter of the way to the next state.
    const float w = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    for (std::size_t b = 0; b < bones_.size(); ++b) {
      rotations_[b] = SlerpUnit(rotations_[b], fadeRotations_[b], w);
      positions_[b] = Vector3::LerpUnclamped(positions_[b], fadePositions_[b], w);
    }
  }
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    Transform* t = bones_[b].transform.Get();
    if (!t) continue;
    // A rotation or position that no clip has keys for is never written, so other code may set it
    // freely.
    if (bones_[b].rotates) t->SetLocalRotation(rotations_[b]);
    if (bones_[b].moves) t->SetLocalPosition(positions_[b]);
  }
}

// --- Events ----------------------------------------------------------------------------------------------

void Animator::FireEvents() {
  if (events_.empty()) return;
  std::vector<PendingEvent> firing;
  // Taken out of the member first, because a handler that calls Rebind clears events_ and would
  // pull the list from under this loop.
  firing.swap(events_);
  const std::uint32_t restarts = restarts_;
  for (const PendingEvent& pending : firing) {
    GameObject* object = GetGameObject();
    // A handler may destroy the animator or its object, or play another state (or Rebind): the rest of
    // this update's events belong to what it left.
    if (!IsAlive() || !object || !object->IsAlive() || restarts_ != restarts) break;
    if (AnimationEvents::Send(*object, pending.event->operation) == 0)
      WarnOnce(Salted("event", pending.event->operation),
               "Animator on \"" + object->GetName() +
                   "\": no enabled component of the object offers the clip event \"" + pending.event->operation + "\"");
  }
  firing.clear();
  if (events_.empty()) events_.swap(firing);  // keeps the buffer for the next update
}

// --- Queries ---------------------------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(const Playback& playback, float weight) const {
  AnimatorStateInfo info;
  const AnimatorState* state = StateAt(playback.state);
  // Returns the default info, whose empty nameHash the clip queries below test for.
  if (!state) return info;
  info.nameHash = state->hash;
  info.name = state->name;
  info.normalizedTime = static_cast<float>(playback.time);
  info.length = StateLength(playback.state);
  info.speed = state->speed;
  info.loop = state->clip && state->clip->IsLooping();
  info.weight = weight;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (!CheckLayer(layer, "GetCurrentStateInfo")) return {};
  // The weights of the current and next state add up to 1: at 0.05 s of a 0.2 s fade they are 0.75
  // and 0.25.
  const float w = fading_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
  return InfoOf(current_, 1.0f - w);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (!CheckLayer(layer, "GetNextStateInfo") || !fading_) return {};
  return InfoOf(next_, std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f));
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer, "IsInTransition") && fading_; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  const AnimatorStateInfo info = GetCurrentStateInfo(layer);
  const AnimatorState* state = StateAt(current_.state);
  if (!info.nameHash || !state || !state->clip) return {};
  return {{state->clip, info.weight}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
  const AnimatorStateInfo info = GetNextStateInfo(layer);
  const AnimatorState* state = StateAt(next_.state);
  if (!info.nameHash || !state || !state->clip) return {};
  return {{state->clip, info.weight}};
}

// Keys are kept across Rebind, so a warning is not repeated after a controller change. Two
// messages whose keys collide share one warning.
void Animator::WarnOnce(AnimatorHash key, const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message, this);
}


void Animator::DescribeFields(Fields<Animator>& f) {
  // Controller and speed go through their setters, so a loaded value is bound or clamped just like
  // one set from code.
  f.Property("controller", &Animator::GetController, &Animator::SetController)
      .Property("speed", &Animator::GetSpeed, &Animator::SetSpeed)("updateMode", &Animator::updateMode_)(
          "keepStateOnDisable", &Animator::keepStateOnDisable_);
}

}  // namespace eng
