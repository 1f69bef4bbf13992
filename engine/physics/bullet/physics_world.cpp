#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace eng {

/// The one road to the physics hooks of components.
class PhysicsEvents {
 public:
  static void Entered(Component& c, Collider& other) { c.OnTriggerEntered(other); }
  static void Exited(Component& c, Collider& other) { c.OnTriggerExited(other); }
  static void Started(Component& c, const Contact& contact) { c.OnContactStarted(contact); }
};

using namespace bullet;

namespace {

// user index of a collision object
constexpr int kStaticObject = 0;
constexpr int kBodyObject = 1;
// user index 2: bit set when some collider of the object is a trigger
constexpr int kHasTrigger = 1;

// Bullet needs a bounded shape: a collider scaled or sized to nothing still gets a sliver.
constexpr float kMinExtent = 1e-4f;

constexpr float kDefaultFriction = 0.6f;

bool IsBody(const btCollisionObject* o) { return o->getUserIndex() == kBodyObject; }
bool HasTrigger(const btCollisionObject* o) { return (o->getUserIndex2() & kHasTrigger) != 0; }

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Pose WorldPose(const Transform& t) { return {t.GetPosition(), t.GetRotation()}; }

btTransform ToBt(const Pose& p) { return btTransform(bullet::ToBt(p.rotation), bullet::ToBt(p.position)); }

/// The collider's shape with `scale` (the lossy scale) baked in; null when there is nothing to collide with.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vector3& lossyScale,
                                             std::unique_ptr<btTriangleMesh>& meshOut) {
  const Vector3 s = Abs(lossyScale);
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    Vector3 half = Vector3::Scale(Abs(box->GetSize()), s) * 0.5f;
    half = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // The margin lives inside the half extents; keep it from swallowing a thin box.
    const float smallest = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    const float r = std::max(std::fabs(sphere->GetRadius()) * std::max({s.x, s.y, s.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = capsule->GetDirection();
    const float axisScale = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
    const float radiusScale = axis == 0 ? std::max(s.y, s.z) : axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
    const float r = std::max(std::fabs(capsule->GetRadius()) * radiusScale, kMinExtent);
    const float h = std::fabs(capsule->GetHeight()) * axisScale;
    const float cylinder = std::max(0.0f, h - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
  }
  if (dynamic_cast<const MeshCollider*>(&c)) {
    auto* filter = c.GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh || mesh->Triangles().size() < 3) {
      Log::Warning("MeshCollider has no mesh to collide with (it needs a MeshFilter with triangles)", &c);
      return nullptr;
    }
    const auto& vertices = mesh->Vertices();
    const auto& triangles = mesh->Triangles();
    auto tm = std::make_unique<btTriangleMesh>();
    const auto count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const int a = triangles[i], b = triangles[i + 1], d = triangles[i + 2];
      if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) continue;
      tm->addTriangle(bullet::ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(a)], lossyScale)),
                      bullet::ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(b)], lossyScale)),
                      bullet::ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(d)], lossyScale)));
    }
    if (tm->getNumTriangles() == 0) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
    meshOut = std::move(tm);
    return shape;
  }
  return nullptr;
}

/// Where the collider's shape sits: its object's pose moved by the centre (scaled with the object).
Pose ShapePose(const Collider& c, const Pose& objectPose, const Vector3& lossyScale) {
  if (dynamic_cast<const MeshCollider*>(&c)) return objectPose;
  return {objectPose.position + objectPose.rotation * Vector3::Scale(c.GetCenter(), lossyScale), objectPose.rotation};
}

/// Broadphase pairs: layers must collide in the matrix, a static collider never pairs with another static one,
/// and two non-dynamic bodies pair only when a trigger is involved.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  const PhysicsWorld::Impl& world;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!IsBody(o0) && !IsBody(o1)) return false;
    const bool dynamic0 = !o0->isStaticOrKinematicObject(), dynamic1 = !o1->isStaticOrKinematicObject();
    if (!dynamic0 && !dynamic1 && !HasTrigger(o0) && !HasTrigger(o1)) return false;
    return world.ignoredPairs.empty() || !world.ObjectsIgnore(o0, o1);
  }
};

/// Bullet skips pairs in which neither side is awake; a trigger must see a sleeping body or a kinematic one
/// all the same.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (HasTrigger(a) || HasTrigger(b)) return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

void ErasePairsOf(std::set<PairKey>& pairs, std::uint64_t id) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first == id || it->second == id)
      it = pairs.erase(it);
    else
      ++it;
  }
}

int LayerBit(int layer) { return (layer >= 0 && layer < 32) ? static_cast<int>(1u << layer) : 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Static colliders keep their boxes until we move them ourselves (see the transform push).
  world->setForceUpdateAllAabbs(false);
  world->setGravity(bullet::ToBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
  for (auto& [id, b] : bodies)
    if (b->inWorld) world->removeRigidBody(b->body.get());
  for (auto& [id, c] : colliders)
    if (c->object) world->removeCollisionObject(c->object.get());
}

bool PhysicsWorld::Impl::ObjectsIgnore(const btCollisionObject* a, const btCollisionObject* b) const {
  auto ids = [](const btCollisionObject* o) {
    std::vector<std::uint64_t> out;
    if (const auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer())) {
      if (owner->collider) out.push_back(owner->collider->id);
      if (owner->body) out = owner->body->children;
    }
    return out;
  };
  const auto as = ids(a), bs = ids(b);
  if (as.empty() || bs.empty()) return false;
  for (auto x : as)
    for (auto y : bs)
      if (!ignoredPairs.count(x < y ? PairKey{x, y} : PairKey{y, x})) return false;
  return true;
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* object) {
  btDispatcher* d = world->getDispatcher();
  for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == object   ? m->getBody1()
                                     : m->getBody1() == object ? m->getBody0()
                                                               : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

ColliderRec* PhysicsWorld::Impl::RecOf(const btCollisionObject* object, int index) const {
  const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
  if (!owner) return nullptr;
  std::uint64_t id = 0;
  if (owner->collider) {
    id = owner->collider->id;
  } else if (owner->body) {
    const auto& children = owner->body->children;
    if (index >= 0 && static_cast<std::size_t>(index) < children.size())
      id = children[static_cast<std::size_t>(index)];
    else if (children.size() == 1)
      id = children[0];
    else
      return nullptr;
  }
  auto it = colliders.find(id);
  return it == colliders.end() ? nullptr : it->second.get();
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int index) const {
  ColliderRec* rec = RecOf(object, index);
  return rec ? rec->collider : nullptr;
}

// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<PhysicsWorld> PhysicsWorld::Current(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // Keyed by engine; the engine's stage owns the world, so a dead engine's entry has expired even when a new
  // engine reuses its address.
  static std::map<Engine*, std::weak_ptr<PhysicsWorld>> worlds;
  if (auto it = worlds.find(engine); it != worlds.end())
    if (auto w = it->second.lock()) return w;
  if (!create) return nullptr;
  std::erase_if(worlds, [](const auto& entry) { return entry.second.expired(); });
  auto w = std::make_shared<PhysicsWorld>();
  worlds[engine] = w;
  engine->AddStage(Engine::Stage::Physics, [w, engine] { w->Step(engine->GetTime().fixedDeltaTime); });
  return w;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach back into it.
  for (auto& [id, c] : impl_->colliders)
    if (c->ref) c->collider->world_.reset();
  for (auto& [id, b] : impl_->bodies)
    if (b->ref) b->rigidbody->world_.reset();
}

Vector3 PhysicsWorld::GetGravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world->setGravity(bullet::ToBt(g));
  for (auto& [id, b] : impl_->bodies)
    if (b->body) b->body->setGravity(b->rigidbody->GetUseGravity() ? bullet::ToBt(g) : btVector3(0, 0, 0));
}

void PhysicsWorld::AddCollider(Collider& c) {
  auto& slot = impl_->colliders[c.GetInstanceId()];
  if (slot) return;
  slot = std::make_unique<ColliderRec>();
  slot->ref = &c;
  slot->collider = &c;
  slot->id = c.GetInstanceId();
  slot->layer = c.GetLayer();
  slot->owned.collider = slot.get();
  c.world_ = weak_from_this();
  impl_->membershipDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  c.world_.reset();
  auto it = impl_->colliders.find(c.GetInstanceId());
  if (it == impl_->colliders.end()) return;
  ColliderRec& rec = *it->second;
  if (rec.object) {
    impl_->WakeTouching(rec.object.get());
    impl_->world->removeCollisionObject(rec.object.get());
  }
  if (rec.owner) {
    if (auto b = impl_->bodies.find(rec.owner); b != impl_->bodies.end()) b->second->dirty = true;
  }
  ErasePairsOf(impl_->triggerPairs, rec.id);
  ErasePairsOf(impl_->contactPairs, rec.id);
  ErasePairsOf(impl_->ignoredPairs, rec.id);
  impl_->colliders.erase(it);
  impl_->membershipDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  auto it = impl_->colliders.find(c.GetInstanceId());
  if (it == impl_->colliders.end()) return;
  ColliderRec& rec = *it->second;
  rec.dirty = true;
  if (rec.owner)
    if (auto b = impl_->bodies.find(rec.owner); b != impl_->bodies.end()) b->second->dirty = true;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  auto ra = impl_->colliders.find(a.GetInstanceId()), rb = impl_->colliders.find(b.GetInstanceId());
  if (ra == impl_->colliders.end() || rb == impl_->colliders.end() || &a == &b) return;
  const std::uint64_t x = a.GetInstanceId(), y = b.GetInstanceId();
  const PairKey key = x < y ? PairKey{x, y} : PairKey{y, x};
  if (ignore ? !impl_->ignoredPairs.insert(key).second : impl_->ignoredPairs.erase(key) == 0) return;
  // Re-adding both sides makes Bullet ask the filter about the pair again.
  ColliderChanged(a);
  ColliderChanged(b);
}

bool PhysicsWorld::IgnoresCollision(const Collider& a, const Collider& b) const {
  const std::uint64_t x = a.GetInstanceId(), y = b.GetInstanceId();
  return impl_->ignoredPairs.count(x < y ? PairKey{x, y} : PairKey{y, x}) != 0;
}

void PhysicsWorld::AddBody(Rigidbody& r) {
  auto& slot = impl_->bodies[r.GetInstanceId()];
  if (slot) return;
  slot = std::make_unique<BodyRec>();
  slot->ref = &r;
  slot->rigidbody = &r;
  slot->id = r.GetInstanceId();
  slot->owner.body = slot.get();
  r.world_ = weak_from_this();
  impl_->membershipDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& r) {
  r.world_.reset();
  auto it = impl_->bodies.find(r.GetInstanceId());
  if (it == impl_->bodies.end()) return;
  if (it->second->inWorld) {
    impl_->WakeTouching(it->second->body.get());
    impl_->world->removeRigidBody(it->second->body.get());
  }
  impl_->bodies.erase(it);
  // Its colliders become static ones (or join a body further up) at the next sync.
  for (auto& [id, c] : impl_->colliders)
    if (c->owner == r.GetInstanceId()) c->resolved = false;
  impl_->membershipDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& r) {
  if (auto it = impl_->bodies.find(r.GetInstanceId()); it != impl_->bodies.end()) it->second->dirty = true;
}

// ---------------------------------------------------------------------------------------------------------
// Sync

namespace {

void RemoveStatic(PhysicsWorld::Impl& w, ColliderRec& rec) {
  if (rec.object) {
    w.WakeTouching(rec.object.get());
    w.world->removeCollisionObject(rec.object.get());
  }
  rec.object.reset();
  rec.shape.reset();
  rec.mesh.reset();
}

void RebuildStatic(PhysicsWorld::Impl& w, ColliderRec& rec) {
  RemoveStatic(w, rec);
  rec.dirty = false;
  Collider& c = *rec.collider;
  Transform* t = c.GetTransform();
  rec.pose = WorldPose(*t);
  rec.scale = t->GetLossyScale();
  rec.shape = BuildShape(c, rec.scale, rec.mesh);
  if (!rec.shape) return;
  rec.object = std::make_unique<btCollisionObject>();
  rec.object->setCollisionShape(rec.shape.get());
  rec.object->setWorldTransform(ToBt(ShapePose(c, rec.pose, rec.scale)));
  rec.object->setFriction(kDefaultFriction);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rec.object->setCollisionFlags(flags);
  rec.object->setUserIndex(kStaticObject);
  rec.object->setUserIndex2(c.IsTrigger() ? kHasTrigger : 0);
  rec.object->setUserPointer(&rec.owned);
  rec.layer = c.GetLayer();
  w.world->addCollisionObject(rec.object.get(), LayerBit(rec.layer),
                              static_cast<int>(LayerCollisionMatrix::CollisionMask(rec.layer)));
}

/// A child's frame in its body: the pose of the collider's object relative to the body's object.
std::pair<Pose, Vector3> ChildFrame(const Pose& bodyPose, const Transform& body, const Transform& child) {
  if (&child == &body) return {Pose{}, child.GetLossyScale()};
  const Quaternion inv = Quaternion::Inverse(bodyPose.rotation);
  const Pose world = WorldPose(child);
  return {{inv * (world.position - bodyPose.position), inv * world.rotation}, child.GetLossyScale()};
}

/// Whether a child's frame changed beyond the rounding that turning the body leaves in it.
bool FrameMoved(const std::pair<Pose, Vector3>& a, const std::pair<Pose, Vector3>& b) {
  if (!(a.second == b.second)) return true;
  const Vector3 d = a.first.position - b.first.position;
  if (Vector3::Dot(d, d) > 1e-10f) return true;
  return std::fabs(Quaternion::Dot(a.first.rotation, b.first.rotation)) < 1.0f - 1e-6f;
}

void RebuildBody(PhysicsWorld::Impl& w, BodyRec& b) {
  if (b.inWorld) {
    w.WakeTouching(b.body.get());
    w.world->removeRigidBody(b.body.get());
  }
  b.inWorld = false;
  b.dirty = false;
  Rigidbody& r = *b.rigidbody;
  Transform* t = r.GetTransform();
  const Pose pose = WorldPose(*t);

  // New shapes first: the old body still points at the old compound until it is replaced below.
  auto compound = std::make_unique<btCompoundShape>();
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::uint64_t> children;
  std::vector<std::pair<Pose, Vector3>> frames;
  bool allTriggers = true, anyTrigger = false;
  int group = 0, mask = 0;
  for (auto& [id, rec] : w.colliders) {
    if (rec->owner != b.id) continue;
    Collider& c = *rec->collider;
    rec->dirty = false;
    rec->layer = c.GetLayer();
    auto frame = ChildFrame(pose, *t, *c.GetTransform());
    std::unique_ptr<btTriangleMesh> mesh;
    auto shape = BuildShape(c, frame.second, mesh);
    if (!shape) continue;
    const Pose local = ShapePose(c, frame.first, frame.second);
    compound->addChildShape(ToBt(local), shape.get());
    shapes.push_back(std::move(shape));
    if (mesh) meshes.push_back(std::move(mesh));
    children.push_back(id);
    frames.push_back(frame);
    allTriggers = allTriggers && c.IsTrigger();
    anyTrigger = anyTrigger || c.IsTrigger();
    group |= LayerBit(rec->layer);
    mask |= static_cast<int>(LayerCollisionMatrix::CollisionMask(rec->layer));
  }
  if (children.empty()) allTriggers = false;

  const bool kinematic = r.IsKinematic();
  const float mass = kinematic ? 0.0f : r.GetMass();
  btVector3 inertia(0, 0, 0);
  if (!kinematic && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
  info.m_friction = kDefaultFriction;
  info.m_startWorldTransform = ToBt(pose);
  b.body = std::make_unique<btRigidBody>(info);
  b.compound = std::move(compound);
  b.childShapes = std::move(shapes);
  b.childMeshes = std::move(meshes);
  b.children = std::move(children);
  b.childFrames = std::move(frames);

  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(r.GetUseGravity() ? bullet::ToBt(w.gravity) : btVector3(0, 0, 0));
  body.setUserIndex(kBodyObject);
  body.setUserIndex2(anyTrigger ? kHasTrigger : 0);
  body.setUserPointer(&b.owner);
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (kinematic) {
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    const int frozen = r.GetConstraints();
    body.setAngularFactor(btVector3((frozen & FreezeRotationX) ? 0.0f : 1.0f, (frozen & FreezeRotationY) ? 0.0f : 1.0f,
                                    (frozen & FreezeRotationZ) ? 0.0f : 1.0f));
    body.setLinearVelocity(bullet::ToBt(r.GetVelocity()));
    body.setAngularVelocity(bullet::ToBt(r.GetAngularVelocity()));
    const auto mode = r.GetCollisionDetectionMode();
    if ((mode == CollisionDetectionMode::Continuous || mode == CollisionDetectionMode::ContinuousDynamic) &&
        b.compound->getNumChildShapes() > 0) {
      btVector3 lo, hi;
      b.compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 extent = hi - lo;
      const float smallest = std::min({extent.x(), extent.y(), extent.z()});
      body.setCcdMotionThreshold(smallest * 0.5f);
      body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
  }
  b.dynamic = !kinematic;
  b.layerBits = group;
  w.world->addRigidBody(&body, group, b.children.empty() ? 0 : mask);
  if (kinematic) body.setActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.written = pose;
  b.simulated = {FromBt(body.getWorldTransform().getOrigin()), FromBt(body.getWorldTransform().getRotation())};
  b.hasWritten = true;
  b.velocityRead = r.GetVelocity();
}

}  // namespace

void PhysicsWorld::Sync(bool transforms) {
  Impl& w = *impl_;
  if (LayerCollisionMatrix::Version() != w.matrixVersion) {
    w.matrixVersion = LayerCollisionMatrix::Version();
    for (auto& [id, c] : w.colliders) c->dirty = true;
    for (auto& [id, b] : w.bodies) b->dirty = true;
  }
  // The layer is the object's and has no notice of its own.
  for (auto& [id, c] : w.colliders) {
    const int layer = c->collider->GetLayer();
    if (layer == c->layer) continue;
    c->layer = layer;
    c->dirty = true;
    if (c->owner)
      if (auto b = w.bodies.find(c->owner); b != w.bodies.end()) b->second->dirty = true;
  }
  if (w.membershipDirty) {
    w.membershipDirty = false;
    for (auto& [id, c] : w.colliders) {
      Rigidbody* rb = c->collider->GetAttachedRigidbody();
      const std::uint64_t owner = (rb && w.bodies.count(rb->GetInstanceId())) ? rb->GetInstanceId() : 0;
      if (c->resolved && owner == c->owner) continue;
      if (c->owner)
        if (auto b = w.bodies.find(c->owner); b != w.bodies.end()) b->second->dirty = true;
      c->owner = owner;
      c->resolved = true;
      c->dirty = true;
      if (owner) {
        RemoveStatic(w, *c);
        w.bodies[owner]->dirty = true;
      }
    }
  }
  for (auto& [id, c] : w.colliders)
    if (!c->owner && c->dirty) RebuildStatic(w, *c);
  for (auto& [id, b] : w.bodies)
    if (b->dirty) RebuildBody(w, *b);
  if (transforms) PushTransforms(false);
}

void PhysicsWorld::PushTransforms(bool step) {
  Impl& w = *impl_;
  for (auto& [id, c] : w.colliders) {
    if (c->owner || !c->object) continue;
    Transform* t = c->collider->GetTransform();
    const Pose pose = WorldPose(*t);
    const Vector3 scale = t->GetLossyScale();
    if (!(scale == c->scale)) {
      RebuildStatic(w, *c);
      continue;
    }
    if (pose == c->pose) continue;
    c->pose = pose;
    c->object->setWorldTransform(ToBt(ShapePose(*c->collider, pose, scale)));
    w.world->updateSingleAabb(c->object.get());
    w.WakeTouching(c->object.get());
  }
  for (auto& [id, b] : w.bodies) {
    if (!b->inWorld) continue;
    Rigidbody& r = *b->rigidbody;
    Transform* t = r.GetTransform();
    if (step && r.hasMoveTarget_) {
      r.hasMoveTarget_ = false;
      t->SetPosition(r.moveTarget_);
    }
    Pose pose = WorldPose(*t);
    // A child collider moved or scaled within its body: the compound is rebuilt.
    bool moved = false;
    for (std::size_t i = 0; i < b->children.size() && !moved; ++i) {
      auto it = w.colliders.find(b->children[i]);
      if (it == w.colliders.end()) continue;
      moved = FrameMoved(ChildFrame(pose, *t, *it->second->collider->GetTransform()), b->childFrames[i]);
    }
    if (moved) RebuildBody(w, *b);
    btRigidBody& body = *b->body;
    if (!b->dynamic) {
      // Bullet takes a kinematic body's velocity from its last and new transforms, so it pushes properly.
      body.setWorldTransform(ToBt(pose));
      b->written = pose;
      continue;
    }
    if (b->hasWritten && pose == b->written) continue;
    // Game code moved a dynamic body: it teleports and keeps its velocity.
    body.setWorldTransform(ToBt(pose));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.clearForces();
    body.activate(true);
    w.world->updateSingleAabb(&body);
    b->written = pose;
    b->simulated = pose;
    b->hasWritten = true;
  }
}

void PhysicsWorld::SyncForQuery() {
  Sync(false);
  Engine* engine = Engine::Current();
  if (!engine) {
    PushTransforms(false);
    return;
  }
  const TimeState& time = engine->GetTime();
  const auto frame = static_cast<std::int64_t>(time.frameCount) * 2 + (time.inFixedTimeStep ? 1 : 0);
  const auto step = static_cast<std::int64_t>(time.fixedStepCount);
  if (frame == impl_->queryFrame && step == impl_->queryStep) return;
  impl_->queryFrame = frame;
  impl_->queryStep = step;
  PushTransforms(false);
}

// ---------------------------------------------------------------------------------------------------------
// Step

namespace {

struct PairInfo {
  ColliderRec* a = nullptr;  // lower id
  ColliderRec* b = nullptr;
  int count = 0;
  Vector3 first{};
  float minDistance = 0;
};

struct PendingEvent {
  enum Kind { Enter, Exit, Start } kind;
  Ref<Collider> a, b;
  int count = 0;
  Vector3 point{};
};

/// The objects whose components hear about `c`: its own, and its rigidbody's when that is another.
std::vector<Ref<GameObject>> Listeners(Collider& c) {
  std::vector<Ref<GameObject>> out{c.GetGameObject()};
  if (Rigidbody* rb = c.GetAttachedRigidbody())
    if (rb->GetGameObject() != c.GetGameObject()) out.emplace_back(rb->GetGameObject());
  return out;
}

bool InWorld(const PhysicsWorld::Impl& w, const Ref<Collider>& c) {
  return c && w.colliders.count(c->GetInstanceId()) != 0;
}

void Deliver(const PhysicsWorld::Impl& w, const PendingEvent& e, const Ref<Collider>& self,
             const Ref<Collider>& other) {
  if (!InWorld(w, self) || !InWorld(w, other)) return;
  for (const Ref<GameObject>& g : Listeners(*self)) {
    if (!g) continue;
    std::vector<Ref<Component>> components;
    for (auto& c : g->Components()) components.emplace_back(c.get());
    for (auto& c : components) {
      // A hook may destroy or disable either side; the rest of the notice is then dropped.
      if (!c || !InWorld(w, self) || !InWorld(w, other)) continue;
      switch (e.kind) {
        case PendingEvent::Enter: PhysicsEvents::Entered(*c, *other); break;
        case PendingEvent::Exit: PhysicsEvents::Exited(*c, *other); break;
        case PendingEvent::Start: PhysicsEvents::Started(*c, Contact{other.Get(), e.count, e.point}); break;
      }
    }
  }
}

}  // namespace

void PhysicsWorld::Step(float dt) {
  auto keepAlive = shared_from_this();
  Impl& w = *impl_;
  Sync(false);
  PushTransforms(true);

  for (auto& [id, b] : w.bodies) {
    if (!b->inWorld || !b->dynamic) continue;
    Rigidbody& r = *b->rigidbody;
    const Vector3 v = r.velocity_ + r.pendingVelocityChange_;
    r.pendingVelocityChange_ = {};
    r.velocity_ = v;
    Vector3 av = r.angularVelocity_;
    if (r.constraints_ & FreezeRotationX) av.x = 0;
    if (r.constraints_ & FreezeRotationY) av.y = 0;
    if (r.constraints_ & FreezeRotationZ) av.z = 0;
    btRigidBody& body = *b->body;
    if (r.wake_ || !(v == b->velocityRead) || !(FromBt(body.getAngularVelocity()) == av)) body.activate(true);
    r.wake_ = false;
    body.setLinearVelocity(bullet::ToBt(v));
    body.setAngularVelocity(bullet::ToBt(av));
  }

  w.world->stepSimulation(dt, 0, dt);

  for (auto& [id, b] : w.bodies) {
    if (!b->inWorld || !b->dynamic) continue;
    Rigidbody& r = *b->rigidbody;
    btRigidBody& body = *b->body;
    const btTransform& tr = body.getWorldTransform();
    const Pose now{FromBt(tr.getOrigin()), FromBt(tr.getRotation())};
    if (!(now == b->simulated)) {
      Transform* t = r.GetTransform();
      t->SetPosition(now.position);
      // With every rotation axis frozen the game turns the body through its transform; writing Bullet's
      // round-tripped rotation back would only add noise.
      if ((r.constraints_ & FreezeRotation) != FreezeRotation) t->SetRotation(now.rotation);
      b->simulated = now;
      b->written = WorldPose(*t);
    }
    r.velocity_ = FromBt(body.getLinearVelocity());
    r.angularVelocity_ = FromBt(body.getAngularVelocity());
    b->velocityRead = r.velocity_;
  }

  // Collider pairs touching after this step.
  std::map<PairKey, PairInfo> touching;
  btDispatcher* dispatcher = w.world->getDispatcher();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderRec* ra = w.RecOf(m->getBody0(), p.m_index0);
      ColliderRec* rb = w.RecOf(m->getBody1(), p.m_index1);
      if (!ra || !rb || ra == rb) continue;
      if (ra->id > rb->id) std::swap(ra, rb);
      PairInfo& info = touching[PairKey{ra->id, rb->id}];
      const float d = p.getDistance();
      if (info.count == 0) {
        info.a = ra;
        info.b = rb;
        info.first = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
        info.minDistance = d;
      }
      info.minDistance = std::min(info.minDistance, d);
      ++info.count;
    }
  }

  std::set<PairKey> triggers, contacts;
  std::vector<PendingEvent> events;
  for (auto& [key, info] : touching) {
    if (LayerCollisionMatrix::Ignores(info.a->layer, info.b->layer) || w.ignoredPairs.count(key)) continue;
    if (info.a->collider->IsTrigger() || info.b->collider->IsTrigger()) {
      // Bullet keeps points that are near but apart; a trigger pair counts only once they meet.
      if (info.minDistance <= 0) triggers.insert(key);
    } else {
      contacts.insert(key);
      if (!w.contactPairs.count(key))
        events.push_back({PendingEvent::Start, info.a->collider, info.b->collider, info.count, info.first});
    }
  }
  std::vector<PendingEvent> triggerEvents;
  for (const auto& key : triggers)
    if (!w.triggerPairs.count(key))
      triggerEvents.push_back(
          {PendingEvent::Enter, w.colliders[key.first]->collider, w.colliders[key.second]->collider});
  for (const auto& key : w.triggerPairs)
    if (!triggers.count(key)) {
      auto a = w.colliders.find(key.first), b = w.colliders.find(key.second);
      if (a != w.colliders.end() && b != w.colliders.end())
        triggerEvents.push_back({PendingEvent::Exit, a->second->collider, b->second->collider});
    }
  w.triggerPairs = std::move(triggers);
  w.contactPairs = std::move(contacts);

  triggerEvents.insert(triggerEvents.end(), events.begin(), events.end());
  for (const auto& e : triggerEvents) {
    Deliver(w, e, e.a, e.b);
    Deliver(w, e, e.b, e.a);
  }
}

}  // namespace eng
