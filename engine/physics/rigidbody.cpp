/*
 * Keeps a body's motion state and settings between physics steps and reports to the physics world
 * it belongs to. Setters for mass, kinematic state, gravity, constraints and collision detection
 * return early on an unchanged value, otherwise store it and report through MarkChanged. Velocity
 * writes and forces only change stored values and raise the wake flag. The world is held weakly,
 * so a body may outlive it.
 */
#include "engine/physics/rigidbody.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/named_enum.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
// Reading and writing share this table, so a mode's name cannot differ between the two.
constexpr detail::EnumNames<CollisionDetectionMode, 4> kModeNames{
    {{CollisionDetectionMode::Discrete, "discrete"},
     {CollisionDetectionMode::Continuous, "continuous"},
     {CollisionDetectionMode::ContinuousDynamic, "continuousDynamic"},
     {CollisionDetectionMode::ContinuousSpeculative, "continuousSpeculative"}}};

// Seconds per physics step, or 0.02 when no engine is running, so AddForce still has a step to
// scale by.
float FixedStep() {
  auto* e = Engine::Current();
  return e ? e->GetTime().fixedDeltaTime : 0.02f;
}
}  // namespace

namespace detail {
template <>
void ReadValue<CollisionDetectionMode>(const Json& j, CollisionDetectionMode& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kModeNames);
}
template <>
Json WriteValue<CollisionDetectionMode>(const CollisionDetectionMode& v, const WriteContext&) {
  return WriteEnumName(v, kModeNames);
}
}  // namespace detail

Rigidbody::~Rigidbody() {
  if (auto w = world_.lock()) w->RemoveBody(*this);
}

// Without a living world this does nothing, and the setter has only stored its value.
void Rigidbody::MarkChanged() {
  if (auto w = world_.lock()) w->BodyChanged(*this);
}

// The test is written as !(mass > 0) so that NaN, which fails every comparison, is refused along
// with zero and negative values.
void Rigidbody::SetMass(float mass) {
  // A body without mass would divide by zero in every force.
  if (!(mass > 0)) {
    Log::Error("Rigidbody mass must be above 0, got " + std::to_string(mass) + "; keeping " + std::to_string(mass_),
               this);
    return;
  }
  if (mass_ == mass) return;
  mass_ = mass;
  MarkChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Force and Acceleration queued before the switch must not act after it; velocity_ itself is
  // left as it was.
  pendingVelocityChange_ = {};
  MarkChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  MarkChanged();
}

void Rigidbody::SetConstraints(int constraints) {
  if (constraints_ == constraints) return;
  constraints_ = constraints;
  MarkChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (collisionDetectionMode_ == mode) return;
  collisionDetectionMode_ = mode;
  MarkChanged();
}

void Rigidbody::Stop() {
  velocity_ = {};
  angularVelocity_ = {};
  pendingVelocityChange_ = {};
  wake_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Tested before the wake flag, so a push on a kinematic body leaves no trace.
  if (isKinematic_) return;
  wake_ = true;
  switch (mode) {
    // 100 N on 2 kg with a 0.02 s step queues 100 × 0.02 / 2 = 1 m/s; the same vector as an
    // Impulse adds 50 m/s at once. Calls before the next step add up.
    case ForceMode::Force: pendingVelocityChange_ = pendingVelocityChange_ + force * (FixedStep() / mass_); break;
    case ForceMode::Acceleration: pendingVelocityChange_ = pendingVelocityChange_ + force * FixedStep(); break;
    case ForceMode::Impulse: velocity_ = velocity_ + force / mass_; break;
    case ForceMode::VelocityChange: velocity_ = velocity_ + force; break;
  }
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!isKinematic_) {
    if (auto* t = GetTransform()) t->SetPosition(position);
    return;
  }
  // The transform is not touched here; a second call before the step replaces the first target.
  hasMoveTarget_ = true;
  moveTarget_ = position;
}

Vector3 Rigidbody::GetPosition() const { return GetTransform() ? GetTransform()->GetPosition() : Vector3{}; }

void Rigidbody::OnEnabled() {
  if (auto w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisabled() {
  if (auto w = world_.lock()) w->RemoveBody(*this);
}

void Rigidbody::OnDestroyed() {
  if (auto w = world_.lock()) w->RemoveBody(*this);
}

void Rigidbody::DescribeFields(Fields<Rigidbody>& f) {
  f.Property("mass", &Rigidbody::GetMass, &Rigidbody::SetMass)
      .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
      .Property("useGravity", &Rigidbody::GetUseGravity, &Rigidbody::SetUseGravity)
      .Property("velocity", &Rigidbody::GetVelocity, &Rigidbody::SetVelocity)
      .Property("angularVelocity", &Rigidbody::GetAngularVelocity, &Rigidbody::SetAngularVelocity)
      .Property("constraints", &Rigidbody::GetConstraints, &Rigidbody::SetConstraints)
      .Property("collisionDetectionMode", &Rigidbody::GetCollisionDetectionMode, &Rigidbody::SetCollisionDetectionMode);
}

}  // namespace eng
