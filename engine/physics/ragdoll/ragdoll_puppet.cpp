/*
 * Makes physics bodies follow target bones, either by placing them on the bones or by driving them
 * there with velocity changes and joint motors. Prepare measures each body's offset from its
 * target and stores it with the joint, colliders and parent muscle in rigs_, which shares its
 * indices with muscles_; the pose held at that moment is the one reproduced later. Each physics
 * step then places or drives the muscles according to the mode, and the late frame advances the
 * blend. A mode change restarts that blend from the bodies' current poses.
 */
#include "engine/physics/ragdoll/ragdoll_puppet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/named_enum.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace eng {

namespace {

constexpr detail::EnumNames<RagdollMode, 3> kModeNames{{{RagdollMode::Active, "active"},
                                                         {RagdollMode::Kinematic, "kinematic"},
                                                         {RagdollMode::Disabled, "disabled"}}};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// The angular velocity that turns `from` into `to` in `dt` seconds, the short way round.
Vector3 TurnVelocity(const Quaternion& from, const Quaternion& to, float dt) {
  // The turn still to make, in world space: d * from = to.
  Quaternion d = Quaternion::Normalize(to * Quaternion::Inverse(from));
  // q and -q are the same rotation; the one with w >= 0 turns by at most 180 degrees, so 270
  // degrees one way becomes 90 the other.
  if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
  const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // With almost no turn left the axis is undefined and dividing by s would blow up.
  if (s < 1e-6f) return {};
  // s and w are the sine and cosine of half the angle. A quarter turn has both at 0.707, so atan2
  // gives 0.785 and the angle is 1.571; over 0.02 s that is about 78.5 rad/s.
  const float angle = 2 * std::atan2(s, d.w);
  return Vector3{d.x, d.y, d.z} * (angle / (s * dt));
}

}  // namespace

namespace detail {
template <>
void ReadValue<RagdollMode>(const Json& j, RagdollMode& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kModeNames);
}
template <>
Json WriteValue<RagdollMode>(const RagdollMode& v, const WriteContext&) {
  return WriteEnumName(v, kModeNames);
}
}  // namespace detail

void RagdollMuscle::DescribeFields(Fields<RagdollMuscle>& f) {
  f("body", &RagdollMuscle::body)("target", &RagdollMuscle::target)("pinWeight", &RagdollMuscle::pinWeight).Range(0, 1);
}

void RagdollPuppet::SetMode(RagdollMode mode) {
  if (mode == mode_) return;
  if (!prepared_) {
    // Content and set-up before the puppet knows its muscles: nothing to blend from yet.
    mode_ = mode;
    return;
  }
  // Read before mode_ is overwritten; ApplyMode uses it to tell whether the bodies are only now
  // starting to simulate.
  const bool wasDynamic = mode_ == RagdollMode::Active;
  blendFrom_.clear();
  // A muscle without a body still gets an entry, to keep the indices in step with muscles_.
  for (const RagdollMuscle& m : muscles_) blendFrom_.push_back(m.body ? CurrentPose(*m.body) : Pose{});
  blendElapsed_ = 0;
  // The length is fixed here, so a later SetBlendTime affects only the next mode change.
  blendLength_ = blendTime_;
  mode_ = mode;
  ApplyMode(wasDynamic);
}

void RagdollPuppet::SetBlendTime(float seconds) { blendTime_ = std::max(seconds, 0.0f); }
void RagdollPuppet::SetPinWeight(float weight) { pinWeight_ = Clamp01(weight); }
void RagdollPuppet::SetMuscleWeight(float weight) { muscleWeight_ = Clamp01(weight); }
void RagdollPuppet::SetMuscleStrength(float strength) { muscleStrength_ = std::max(strength, 0.0f); }

void RagdollPuppet::SetAngularLimits(bool on) {
  if (angularLimits_ == on) return;
  angularLimits_ = on;
  // Before Prepare there are no rigs to apply this to; Prepare applies the stored flag itself. The
  // same holds for internal collisions.
  if (prepared_) ApplyLimits();
}

void RagdollPuppet::SetInternalCollisions(bool on) {
  if (internalCollisions_ == on) return;
  internalCollisions_ = on;
  if (prepared_) ApplyInternalCollisions();
}

Rigidbody* RagdollPuppet::GetMuscleBody(int index) const {
  if (index < 0 || index >= MuscleCount()) return nullptr;
  return muscles_[static_cast<std::size_t>(index)].body.Get();
}

Transform* RagdollPuppet::GetMuscleTarget(int index) const {
  if (index < 0 || index >= MuscleCount()) return nullptr;
  return muscles_[static_cast<std::size_t>(index)].target.Get();
}

float RagdollPuppet::GetMusclePinWeight(int index) const {
  if (index < 0 || index >= MuscleCount()) return 0;
  return muscles_[static_cast<std::size_t>(index)].pinWeight;
}

void RagdollPuppet::SetMusclePinWeight(int index, float weight) {
  if (index < 0 || index >= MuscleCount()) {
    Log::Error("RagdollPuppet has no muscle " + std::to_string(index) + " (it has " + std::to_string(MuscleCount()) +
                   ")",
               this);
    return;
  }
  muscles_[static_cast<std::size_t>(index)].pinWeight = Clamp01(weight);
}

// Muscles whose body is gone are skipped, so a position in the result need not equal the muscle's
// index.
std::vector<Rigidbody*> RagdollPuppet::GetMuscleBodies() const {
  std::vector<Rigidbody*> out;
  for (const RagdollMuscle& m : muscles_)
    if (Rigidbody* b = m.body.Get()) out.push_back(b);
  return out;
}

// Before Prepare the muscle is only stored. Afterwards its offset is measured at once, so body and
// target must already stand in their rest relation.
void RagdollPuppet::AddMuscle(Rigidbody& body, Transform& target, float pinWeight) {
  RagdollMuscle m;
  m.body = &body;
  m.target = &target;
  m.pinWeight = Clamp01(pinWeight);
  muscles_.push_back(m);
  if (!prepared_) return;
  PrepareMuscle(muscles_.size() - 1);
  // Passing the present state keeps ApplyMode from stopping bodies that are already simulating.
  ApplyMode(mode_ == RagdollMode::Active);
  ApplyLimits();
  ApplyInternalCollisions();
}

// Asks the bodies rather than rigs_, so it does not depend on Prepare. Colliders added to a body
// later are not covered.
void RagdollPuppet::IgnoreCollisions(Collider& other, bool ignore) {
  for (const RagdollMuscle& m : muscles_) {
    if (!m.body) continue;
    for (Collider* c : m.body->GetGameObject()->GetComponents<Collider>()) Physics::IgnoreCollision(*c, other, ignore);
  }
}

// Brings the puppet's root onto the parent's origin while the first child keeps its world
// position: with the parent at x = 5 and the child at x = 7, the root goes to 5 and the child
// stays at 7.
void RagdollPuppet::AttachTo(Transform& parent) {
  Transform* self = GetTransform();
  self->SetParent(&parent, true);
  Transform* first = self->GetChildCount() > 0 ? self->GetChild(0) : nullptr;
  // Must be read before the root is moved, since that carries the child along.
  const Vector3 kept = first ? first->GetPosition() : Vector3{};
  self->SetLocalPosition({});
  self->SetLocalRotation(Quaternion::Identity());
  if (first) first->SetPosition(kept);
}

void RagdollPuppet::Detach() { GetTransform()->SetParent(nullptr, true); }

void RagdollPuppet::OnCreated() { Prepare(); }

void RagdollPuppet::Prepare() {
  rigs_.clear();
  for (std::size_t i = 0; i < muscles_.size(); ++i) PrepareMuscle(i);
  prepared_ = true;
  // A puppet that starts out active counts as newly dynamic, so its bodies are stopped first.
  ApplyMode(false);
  ApplyLimits();
  ApplyInternalCollisions();
}

void RagdollPuppet::PrepareMuscle(std::size_t index) {
  // Done before the early return below, so that even an incomplete muscle has an (empty) rig at
  // its index.
  rigs_.resize(muscles_.size());
  const RagdollMuscle& m = muscles_[index];
  Rig& rig = rigs_[index];
  if (!m.body || !m.target) {
    Log::Error("RagdollPuppet muscle " + std::to_string(index) + " needs a body and a target bone", this);
    return;
  }
  const Pose body = CurrentPose(*m.body);
  const Quaternion inverse = Quaternion::Inverse(m.target->GetRotation());
  // The body's pose in the target's own frame, without the target's scale; TargetPose reverses it.
  // A body 0.2 above an unturned target stores (0, 0.2, 0); once the target turns 90 degrees about
  // z, the body belongs at (-0.2, 0, 0) from it.
  rig.offset = {inverse * (body.position - m.target->GetPosition()), inverse * body.rotation};
  GameObject* g = m.body->GetGameObject();
  rig.joint = g->GetComponent<Joint>();
  rig.colliders.clear();
  for (Collider* c : g->GetComponents<Collider>()) rig.colliders.emplace_back(c);
  rig.parent = -1;
  if (Joint* j = rig.joint.Get()) {
    // Only earlier muscles are searched. If the connected body comes later in the list, parent
    // stays -1 and DriveMuscles never drives that joint's motor.
    for (std::size_t p = 0; p < index; ++p)
      if (muscles_[p].body.Get() == j->GetConnectedBody()) rig.parent = static_cast<int>(p);
    // Joined muscles never push each other apart; the joint alone keeps them together.
    j->SetEnableCollision(false);
    j->TakeRestPose();
  }
}

void RagdollPuppet::ApplyMode(bool wasDynamic) {
  const bool simulated = mode_ != RagdollMode::Disabled;
  const bool dynamic = mode_ == RagdollMode::Active;
  for (std::size_t i = 0; i < muscles_.size(); ++i) {
    Rigidbody* body = muscles_[i].body.Get();
    if (!body) continue;
    for (const Ref<Collider>& c : rigs_[i].colliders)
      if (c) c->SetEnabled(simulated);
    body->SetKinematic(!dynamic);
    body->SetEnabled(simulated);
    // Whatever reached a body while it did not simulate (a push meant for the ragdoll that came late) must
    // not fling it now.
    if (dynamic && !wasDynamic) body->Stop();
    // DriveMuscles sets the strength only while active, so the last value would otherwise linger
    // in the other modes.
    if (Joint* j = rigs_[i].joint.Get(); j && !dynamic) j->SetMotorStrength(0);
  }
}

void RagdollPuppet::ApplyLimits() {
  for (const Rig& rig : rigs_)
    if (Joint* j = rig.joint.Get()) j->SetUseLimits(angularLimits_);
}

// Visits each pair of muscles once (12 muscles make 66 pairs) and writes the state either way, so
// switching internal collisions on again clears the ignores of all but joined pairs.
void RagdollPuppet::ApplyInternalCollisions() {
  for (std::size_t a = 0; a < rigs_.size(); ++a) {
    for (std::size_t b = a + 1; b < rigs_.size(); ++b) {
      const bool joined = rigs_[b].parent == static_cast<int>(a) || rigs_[a].parent == static_cast<int>(b);
      const bool ignore = joined || !internalCollisions_;
      for (const Ref<Collider>& ca : rigs_[a].colliders)
        for (const Ref<Collider>& cb : rigs_[b].colliders)
          if (ca && cb) Physics::IgnoreCollision(*ca, *cb, ignore);
    }
  }
}

float RagdollPuppet::BlendProgress() const {
  // A blend of zero length counts as finished, which also avoids 0 / 0.
  return blendElapsed_ >= blendLength_ ? 1.0f : blendElapsed_ / blendLength_;
}

// Fades from full weight to the set one: a weight of 0.2 halfway through gives 1 - 0.8 * 0.5 =
// 0.6. A puppet going limp thus lets go gradually over the blend time.
float RagdollPuppet::BlendedWeight(float weight) const {
  const float p = BlendProgress();
  return 1.0f + (weight - 1.0f) * p;
}

RagdollPuppet::Pose RagdollPuppet::TargetPose(std::size_t index) const {
  const Transform& t = *muscles_[index].target;
  const Quaternion r = t.GetRotation();
  const Pose& o = rigs_[index].offset;
  return {t.GetPosition() + r * o.position, r * o.rotation};
}

RagdollPuppet::Pose RagdollPuppet::CurrentPose(const Rigidbody& body) {
  const Transform& t = *body.GetTransform();
  return {t.GetPosition(), t.GetRotation()};
}

void RagdollPuppet::PlaceMuscles() {
  const float p = BlendProgress();
  // The sizes differ if a muscle was added since the last mode change; the muscles then go
  // straight to their targets.
  const bool blending = p < 1 && blendFrom_.size() == muscles_.size();
  // Parents first: a muscle nested under another moves with it and is then put where it belongs.
  for (std::size_t i = 0; i < muscles_.size(); ++i) {
    const RagdollMuscle& m = muscles_[i];
    if (!m.body || !m.target) continue;
    Pose pose = TargetPose(i);
    if (blending) {
      // Blends toward the live target, which may itself be moving: p = 0 is the pose at the mode
      // change, p = 1 the target.
      pose.position = Vector3::Lerp(blendFrom_[i].position, pose.position, p);
      pose.rotation = Quaternion::Slerp(blendFrom_[i].rotation, pose.rotation, p);
    }
    Transform* t = m.body->GetTransform();
    t->SetPosition(pose.position);
    t->SetRotation(pose.rotation);
  }
}

void RagdollPuppet::DriveMuscles(float dt) {
  // The velocities below divide by dt.
  if (dt <= 0) return;
  const float pinBase = BlendedWeight(pinWeight_);
  const float muscle = BlendedWeight(muscleWeight_);
  const Vector3 gravity = Physics::GetGravity();
  for (std::size_t i = 0; i < muscles_.size(); ++i) {
    const RagdollMuscle& m = muscles_[i];
    Rigidbody* body = m.body.Get();
    if (!body || !m.target) continue;
    const Pose target = TargetPose(i);
    const Pose now = CurrentPose(*body);
    const float pin = pinBase * m.pinWeight;
    if (pin > 0) {
      // Toward the velocity that reaches the target by the end of this step, gravity's share included.
      Vector3 wanted = (target.position - now.position) / dt;
      // The step will add gravity * dt itself, so it is taken off first. A target 0.1 m above
      // needs 5 m/s over 0.02 s; with gravity at -9.81 the aim becomes about 5.2.
      if (body->GetUseGravity()) wanted = wanted - gravity * dt;
      // Pin is the share of the velocity gap closed in this step: at 1 m/s with 5 wanted, a pin of
      // 0.5 adds 2.
      body->AddForce((wanted - body->GetVelocity()) * pin, ForceMode::VelocityChange);
    }
    const Rig& rig = rigs_[i];
    Joint* joint = rig.joint.Get();
    if (joint && rig.parent >= 0) {
      const Pose parent = TargetPose(static_cast<std::size_t>(rig.parent));
      // The target's rotation relative to the parent's target, not to the parent's body, so a limb
      // keeps its animated bend even when its parent lags behind or has fallen.
      joint->SetMotorTarget(Quaternion::Inverse(parent.rotation) * target.rotation);
      // Written on every step, zero included, so the motor fades out as the muscle weight blends
      // to 0.
      joint->SetMotorStrength(muscleStrength_ * muscle);
    } else if (!joint && muscle > 0) {
      const Vector3 w = body->GetAngularVelocity();
      // A muscle without a joint, such as the racer's pelvis, has no motor, so its spin is steered
      // directly. At weight 1 the old spin is replaced; smaller weights keep part of it.
      body->SetAngularVelocity(w + (TurnVelocity(now.rotation, target.rotation, dt) - w) * muscle);
    }
  }
}

// Disabled does nothing here; OnLateFrame still moves its bodies.
void RagdollPuppet::OnPhysicsStep() {
  if (mode_ == RagdollMode::Kinematic)
    PlaceMuscles();
  else if (mode_ == RagdollMode::Active)
    DriveMuscles(Time::fixedDeltaTime());
}

void RagdollPuppet::OnLateFrame() {
  // Runs in active mode too, where DriveMuscles reads the progress through BlendedWeight. The min
  // stops it exactly at the end.
  if (blendElapsed_ < blendLength_) blendElapsed_ = std::min(blendLength_, blendElapsed_ + Time::deltaTime());
  // Placed again on each frame so that the bodies also follow the targets between physics steps.
  // An active puppet is left to the simulation.
  if (mode_ != RagdollMode::Active) PlaceMuscles();
}

// The properties go through their setters, so the clamps there apply to content too. The muscle
// list is bound directly and bypasses AddMuscle; Prepare makes the rigs for it.
void RagdollPuppet::DescribeFields(Fields<RagdollPuppet>& f) {
  f.Property("mode", &RagdollPuppet::GetMode, &RagdollPuppet::SetMode)
      .Property("blendTime", &RagdollPuppet::GetBlendTime, &RagdollPuppet::SetBlendTime)
      .Range(0, 3600)
      .Property("pinWeight", &RagdollPuppet::GetPinWeight, &RagdollPuppet::SetPinWeight)
      .Range(0, 1)
      .Property("muscleWeight", &RagdollPuppet::GetMuscleWeight, &RagdollPuppet::SetMuscleWeight)
      .Range(0, 1)
      .Property("angularLimits", &RagdollPuppet::GetAngularLimits, &RagdollPuppet::SetAngularLimits)
      .Property("internalCollisions", &RagdollPuppet::GetInternalCollisions, &RagdollPuppet::SetInternalCollisions)
      .Property("muscleStrength", &RagdollPuppet::GetMuscleStrength, &RagdollPuppet::SetMuscleStrength)
      .Range(0, 1e6f)("muscles", &RagdollPuppet::muscles_);
}

}  // namespace eng
