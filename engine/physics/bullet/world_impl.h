#pragma once
// Private to engine/physics/bullet: the Bullet side of PhysicsWorld.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;

namespace bullet {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
  Vector3 position{};
  Quaternion rotation = Quaternion::Identity();
  friend bool operator==(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }
};

inline Pose WorldPose(const Transform& t) { return {t.GetPosition(), t.GetRotation()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

// User index of a collision object.
inline constexpr int kStaticObject = 0;
inline constexpr int kBodyObject = 1;
// User index 2: bit set when some collider of the object is a trigger.
inline constexpr int kHasTrigger = 1;

inline constexpr float kDefaultFriction = 0.6f;

inline bool IsBody(const btCollisionObject* o) { return o->getUserIndex() == kBodyObject; }
inline bool HasTrigger(const btCollisionObject* o) { return (o->getUserIndex2() & kHasTrigger) != 0; }
inline int LayerBit(int layer) { return (layer >= 0 && layer < 32) ? static_cast<int>(1u << layer) : 0; }

struct BodyRec;
struct ColliderRec;

/// What a collision object stands for; its user pointer points here.
struct ObjectOwner {
  ColliderRec* collider = nullptr;  // for a static object
  BodyRec* body = nullptr;          // for a body
};

/// What a static shape was built from; equal keys build equal shapes, so a collider that comes back unchanged
/// keeps its shape. Mesh colliders never match: their mesh may change without a notice while they are out.
struct ShapeKey {
  int kind = -1;  // -1: not reusable
  Vector3 dims{};
  int direction = 0;
  Vector3 scale{};
  friend bool operator==(const ShapeKey& a, const ShapeKey& b) {
    return a.kind >= 0 && a.kind == b.kind && a.dims == b.dims && a.direction == b.direction && a.scale == b.scale;
  }
};

/// One registered collider. A static one owns its collision object; one on a body is a child of the body's
/// compound shape.
struct ColliderRec {
  Ref<Collider> ref;
  Collider* collider = nullptr;
  std::uint64_t id = 0;
  std::uint64_t owner = 0;  // the body's id, 0 for static
  bool resolved = false;    // owner is known
  bool dirty = true;
  int layer = 0;
  // Static only.
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  bool objectInWorld = false;  // a parked collider keeps its object out of the world
  ShapeKey key;                // what `shape` was built from
  Pose pose;  // object pose last pushed
  Vector3 scale{1, 1, 1};
  ObjectOwner owned;
};

struct BodyRec {
  Ref<Rigidbody> ref;
  Rigidbody* rigidbody = nullptr;
  std::uint64_t id = 0;
  bool dirty = true;
  bool inWorld = false;
  bool dynamic = false;  // as added to the world
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::vector<std::unique_ptr<btTriangleMesh>> childMeshes;
  /// Collider ids in compound child order.
  std::vector<std::uint64_t> children;
  /// Each child's pose relative to the body and its lossy scale, as built.
  std::vector<std::pair<Pose, Vector3>> childFrames;
  ObjectOwner owner;
  Pose written;    // the transform's pose after the world last wrote or read it
  Pose simulated;  // the body's pose as last read back
  bool hasWritten = false;
  Vector3 velocityRead{};  // the velocity read back after the last step
  int layerBits = 0;
};

/// One registered joint and, while it holds, its Bullet constraint.
struct JointRec {
  Ref<Joint> ref;
  Joint* joint = nullptr;
  std::uint64_t id = 0;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  std::uint64_t connected = 0;  // the connected body's id while the constraint exists; 0 for the world
  std::uint64_t own = 0;        // the joint's own body's id while the constraint exists
  bool dirty = true;            // the constraint must be made (again)
  bool settingsDirty = true;    // limits or motor changed
};

/// A pair of colliders, lower id first.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

}  // namespace bullet

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::map<std::uint64_t, std::unique_ptr<bullet::ColliderRec>> colliders;
  /// Static colliders that were disabled with their object built: re-enabled, they go back into the world as
  /// they are unless their shape changed meanwhile (a level switching tiles off and on rebuilds nothing).
  std::map<std::uint64_t, std::unique_ptr<bullet::ColliderRec>> parked;
  std::map<std::uint64_t, std::unique_ptr<bullet::BodyRec>> bodies;
  std::map<std::uint64_t, std::unique_ptr<bullet::JointRec>> joints;
  /// Some joint may hold or let go now: a joint or a body came, went or was rebuilt.
  bool jointsDirty = false;
  /// Some joint's limits or motor changed.
  bool jointSettingsDirty = false;
  std::set<bullet::PairKey> triggerPairs;
  std::set<bullet::PairKey> contactPairs;
  /// Collider pairs told to ignore each other.
  std::set<bullet::PairKey> ignoredPairs;
  bool membershipDirty = false;
  std::uint64_t matrixVersion = ~std::uint64_t{0};
  Vector3 gravity{0, -9.81f, 0};
  /// The frame and step of the last transform sync made for a query.
  std::int64_t queryFrame = -1;
  std::int64_t queryStep = -1;

  /// Whether every collider of `a` ignores every collider of `b`, so Bullet need not pair the two objects.
  bool ObjectsIgnore(const btCollisionObject* a, const btCollisionObject* b) const;
  /// Wakes every body touching `object`: it is about to move, change or leave, and a body resting on it must
  /// not hang in the air asleep.
  void WakeTouching(const btCollisionObject* object);
  /// The collider a collision object (and, for a body, its compound child `index`) stands for, or null.
  Collider* ColliderOf(const btCollisionObject* object, int index) const;
  bullet::ColliderRec* RecOf(const btCollisionObject* object, int index) const;
};

namespace bullet {
/// Takes out the constraints of every joint on the body (before the body is rebuilt or removed); they are made
/// again at the next sync if they can be.
void DetachJoints(PhysicsWorld::Impl& w, std::uint64_t bodyId);
/// Makes the joints that can hold now, lets go of those that cannot, and updates limits and motors.
void SyncJoints(PhysicsWorld::Impl& w);
/// Takes out every constraint (the world is going away).
void RemoveAllJoints(PhysicsWorld::Impl& w);
/// After a step: compares the touching collider pairs with the last step's and sends the trigger entered and
/// exited notices, then the contact-started ones.
void SendContactNotices(PhysicsWorld::Impl& w);
}  // namespace bullet

}  // namespace eng
