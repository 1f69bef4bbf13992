// Colliders and bodies into Bullet: shapes built from the components, static objects and compound bodies
// rebuilt when they change, and transforms pushed before a step or a query.
#include <algorithm>
#include <cmath>

#include "engine/assets/project.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace eng {

using namespace bullet;

namespace {

// Bullet needs a bounded shape: a collider scaled or sized to nothing still gets a sliver.
constexpr float kMinExtent = 1e-4f;

// Sizes and scales can be negative, as on a mirrored object, while extents and radii must not be.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// The collider's shape with `scale` (the lossy scale) baked in; null when there is nothing to collide with.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vector3& lossyScale,
                                             std::unique_ptr<btTriangleMesh>& meshOut) {
  // Box, sphere and capsule look the same mirrored, so they use the magnitude. The mesh branch
  // goes back to the signed scale, which mirrors its vertices as the rendered ones are.
  const Vector3 s = Abs(lossyScale);
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // Full edge lengths become half extents: size (2, 1, 4) under scale (1, -3, 0.5) gives (1,
    // 1.5, 1).
    Vector3 half = Vector3::Scale(Abs(box->GetSize()), s) * 0.5f;
    half = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // The margin lives inside the half extents; keep it from swallowing a thin box.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.02 gets a margin of 0.01; from 0.08 up the margin stays at 0.04.
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3) becomes
    // 1.5.
    const float r = std::max(std::fabs(sphere->GetRadius()) * std::max({s.x, s.y, s.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = capsule->GetDirection();
    const float axisScale = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
    // The radius spans the two axes across the capsule, so it takes the larger of those scales,
    // while the height takes the scale along it.
    const float radiusScale = axis == 0 ? std::max(s.y, s.z) : axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
    const float r = std::max(std::fabs(capsule->GetRadius()) * radiusScale, kMinExtent);
    const float h = std::fabs(capsule->GetHeight()) * axisScale;
    // Bullet's capsule height runs between the cap centres and leaves the caps out. Height 2 with
    // radius 0.5 gives 1; a height of 0.5 with that radius gives 0, which is a sphere.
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
    // Indices left over after the last full triple are dropped: seven indices make two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const int a = triangles[i], b = triangles[i + 1], d = triangles[i + 2];
      // A triangle naming a vertex outside the array is skipped, since reading it would run past
      // the vertices.
      if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) continue;
      tm->addTriangle(bullet::ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(a)], lossyScale)),
                      bullet::ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(b)], lossyScale)),
                      bullet::ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(d)], lossyScale)));
    }
    if (tm->getNumTriangles() == 0) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
    // The BVH shape keeps a plain pointer to the triangle data, so the caller must hold meshOut
    // for as long as the shape lives. The other shapes leave meshOut alone.
    meshOut = std::move(tm);
    return shape;
  }
  return nullptr;
}

/// Where the collider's shape sits: its object's pose moved by the centre (scaled with the object).
Pose ShapePose(const Collider& c, const Pose& objectPose, const Vector3& lossyScale) {
  if (dynamic_cast<const MeshCollider*>(&c)) return objectPose;
  // The signed scale is used here, so a mirrored object mirrors the offset too. A centre of (0, 1,
  // 0) under scale 2 lies two units along the object's own y axis.
  return {objectPose.position + objectPose.rotation * Vector3::Scale(c.GetCenter(), lossyScale), objectPose.rotation};
}

/// What BuildShape reads of the collider, with the scale it bakes in.
ShapeKey KeyOf(const Collider& c, const Vector3& lossyScale) {
  // Centre and trigger state stay out of the key because they affect placement and flags, not the
  // shape. A MeshCollider matches no branch below, so its key varies by scale alone.
  ShapeKey k;
  k.scale = lossyScale;
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    k.kind = 0;
    k.dims = box->GetSize();
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    k.kind = 1;
    k.dims = {sphere->GetRadius(), 0, 0};
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    k.kind = 2;
    k.dims = {capsule->GetRadius(), capsule->GetHeight(), 0};
    k.direction = capsule->GetDirection();
  }
  return k;
}

void RemoveStatic(PhysicsWorld::Impl& w, ColliderRec& rec) {
  if (rec.object && rec.objectInWorld) {
    // Removal drops the object's pairs and contacts in Bullet, so the wake-up has to come while
    // they still exist.
    w.WakeTouching(rec.object.get());
    w.world->removeCollisionObject(rec.object.get());
  }
  rec.objectInWorld = false;
  // The object points at the shape and the shape may point at the mesh, so they are released in
  // that order.
  rec.object.reset();
  rec.shape.reset();
  rec.mesh.reset();
  rec.key = {};
}

void RebuildStatic(PhysicsWorld::Impl& w, ColliderRec& rec) {
  Collider& c = *rec.collider;
  Transform* t = c.GetTransform();
  const Pose pose = WorldPose(*t);
  const Vector3 scale = t->GetLossyScale();
  const ShapeKey key = KeyOf(c, scale);
  // A collider back from being disabled with the shape it had keeps its object; anything else is built anew.
  const bool reuse = rec.object && !rec.objectInWorld && key == rec.key;
  // An object still in the world fails the reuse test, so changing the centre or trigger of a live
  // collider also takes the full teardown and build.
  if (!reuse) RemoveStatic(w, rec);
  // Cleared before the build can fail: a collider that yields no shape is not tried again, nor its
  // warning repeated, until something marks it dirty.
  rec.dirty = false;
  rec.pose = pose;
  rec.scale = scale;
  if (!reuse) {
    rec.shape = BuildShape(c, rec.scale, rec.mesh);
    if (!rec.shape) return;
    rec.key = key;
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
  } else {
    // As a new object would be: awake, never interpolated.
    rec.object->forceActivationState(ACTIVE_TAG);
    rec.object->setDeactivationTime(0);
    rec.object->setInterpolationWorldTransform(btTransform::getIdentity());
    rec.object->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rec.object->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rec.object->setHitFraction(1);
  }
  // Transform and flags are set before the object is added, because Bullet computes its bounding
  // box from the transform at that moment.
  rec.object->setWorldTransform(ToBt(ShapePose(c, rec.pose, rec.scale)));
  rec.object->setFriction(kDefaultFriction);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rec.object->setCollisionFlags(flags);
  rec.object->setUserIndex(kStaticObject);
  rec.object->setUserIndex2(c.IsTrigger() ? kHasTrigger : 0);
  // Bullet keeps this address, so the record must not move while its object exists.
  rec.object->setUserPointer(&rec.owned);
  rec.layer = c.GetLayer();
  // Group and mask are fixed when the object is added, which is why a change of layer or collision
  // matrix leads to a rebuild in Sync.
  w.world->addCollisionObject(rec.object.get(), LayerBit(rec.layer),
                              static_cast<int>(LayerCollisionMatrix::CollisionMask(rec.layer)));
  rec.objectInWorld = true;
}

/// A child's frame in its body: the pose of the collider's object relative to the body's object.
std::pair<Pose, Vector3> ChildFrame(const Pose& bodyPose, const Transform& body, const Transform& child) {
  // A collider on the body's own object gets an exact identity pose, free of the rounding the
  // inverse below would bring.
  if (&child == &body) return {Pose{}, child.GetLossyScale()};
  const Quaternion inv = Quaternion::Inverse(bodyPose.rotation);
  const Pose world = WorldPose(child);
  // With an unrotated body at (1, 0, 0), a child at (3, 0, 0) gets the local position (2, 0, 0).
  // Scale is not made relative, because the shape bakes in the full lossy scale.
  return {{inv * (world.position - bodyPose.position), inv * world.rotation}, child.GetLossyScale()};
}

/// Whether a child's frame changed beyond the rounding that turning the body leaves in it.
bool FrameMoved(const std::pair<Pose, Vector3>& a, const std::pair<Pose, Vector3>& b) {
  if (!(a.second == b.second)) return true;
  const Vector3 d = a.first.position - b.first.position;
  // The limit is on the squared distance, so it stands for a shift of 1e-5 units.
  if (Vector3::Dot(d, d) > 1e-10f) return true;
  // The absolute value is needed because q and -q are the same rotation. The dot product is the
  // cosine of half the angle between them, so turns above roughly 0.16 degrees count.
  return std::fabs(Quaternion::Dot(a.first.rotation, b.first.rotation)) < 1.0f - 1e-6f;
}

// Replaces the Bullet body with one built from the component and the colliders this record owns.
// References to the old btRigidBody or its compound are dead afterwards, so callers must fetch
// b.body again.
void RebuildBody(PhysicsWorld::Impl& w, BodyRec& b) {
  // Constraints hold the old btRigidBody; they are made again on the new one.
  DetachJoints(w, b.id);
  w.jointsDirty = true;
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
    // Skipping before any of the pushes keeps children and frames in step, since PushTransforms
    // reads both with one index.
    if (!shape) continue;
    const Pose local = ShapePose(c, frame.first, frame.second);
    // The compound stores a plain pointer to the child shape; ownership goes to the shapes list
    // and later to the record.
    compound->addChildShape(ToBt(local), shape.get());
    shapes.push_back(std::move(shape));
    if (mesh) meshes.push_back(std::move(mesh));
    children.push_back(id);
    frames.push_back(frame);
    allTriggers = allTriggers && c.IsTrigger();
    anyTrigger = anyTrigger || c.IsTrigger();
    // Bullet filters whole bodies, not children, so the body carries the union: it can pair with a
    // layer that only one of its colliders collides with.
    group |= LayerBit(rec->layer);
    mask |= static_cast<int>(LayerCollisionMatrix::CollisionMask(rec->layer));
  }
  // The flag starts true and no child has tested it, so an empty body would otherwise pass for a
  // trigger.
  if (children.empty()) allTriggers = false;

  const bool kinematic = r.IsKinematic();
  // Zero mass is how Bullet marks a body that forces and contacts cannot move.
  const float mass = kinematic ? 0.0f : r.GetMass();
  btVector3 inertia(0, 0, 0);
  // Without child shapes the inertia stays zero, which Bullet turns into a zero inverse, so
  // torques do not turn the body.
  if (!kinematic && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
  info.m_friction = kDefaultFriction;
  info.m_startWorldTransform = ToBt(pose);
  // Body, compound, shapes and meshes are replaced in this order because each points at the next;
  // another order would free something still pointed at.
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
  // Without this flag addRigidBody would overwrite the gravity set on the next line with the
  // world's own.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(r.GetUseGravity() ? bullet::ToBt(w.gravity) : btVector3(0, 0, 0));
  body.setUserIndex(kBodyObject);
  body.setUserIndex2(anyTrigger ? kHasTrigger : 0);
  body.setUserPointer(&b.owner);
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (kinematic) {
    // Bullet skips sleeping kinematic bodies when it derives their velocity, so this one must stay
    // awake.
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    const int frozen = r.GetConstraints();
    // A factor of 0 cancels turning about that world axis: freezing x and z gives (0, 1, 0), a
    // body that can only turn about y.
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
      // With a thinnest extent of 0.2, sweeping starts once a step moves the body more than 0.1
      // and uses a sphere of radius 0.08, small enough to fit inside.
      body.setCcdMotionThreshold(smallest * 0.5f);
      body.setCcdSweptSphereRadius(smallest * 0.4f);
    }
  }
  b.dynamic = !kinematic;
  b.layerBits = group;
  // A body without shapes gets mask 0 and touches nothing, but it is still in the world and moves.
  w.world->addRigidBody(&body, group, b.children.empty() ? 0 : mask);
  if (kinematic) body.setActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.written = pose;
  // Read back from Bullet rather than copied: the rotation has been through a matrix and may
  // differ from the transform's by rounding.
  b.simulated = {FromBt(body.getWorldTransform().getOrigin()), FromBt(body.getWorldTransform().getRotation())};
  b.hasWritten = true;
  b.velocityRead = r.GetVelocity();
}

}  // namespace

// Works in a fixed order: mark what changed, settle which body owns each collider, rebuild statics
// and then bodies, and only then joints, since constraints need the final btRigidBody objects.
// Transforms come last and are optional so that SyncForQuery can decide on them itself.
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
      // With no body in the world every collider is static; the walk up the hierarchy can only say so.
      Rigidbody* rb = w.bodies.empty() ? nullptr : c->collider->GetAttachedRigidbody();
      // Owner 0 means static. A rigidbody that has no record in this world counts as none.
      const std::uint64_t owner = (rb && w.bodies.count(rb->GetInstanceId())) ? rb->GetInstanceId() : 0;
      // The first pass goes on even when the owner equals the stored one, so a new collider is
      // marked at least once.
      if (c->resolved && owner == c->owner) continue;
      // The former body has to lose this child from its compound. It may have left the world
      // already, hence the lookup.
      if (c->owner)
        if (auto b = w.bodies.find(c->owner); b != w.bodies.end()) b->second->dirty = true;
      c->owner = owner;
      c->resolved = true;
      c->dirty = true;
      if (owner) {
        // The collider now lives in the body's compound, so its own object must go or it would
        // collide twice. In the other direction, the dirty mark makes the loop below build a
        // static object.
        RemoveStatic(w, *c);
        w.bodies[owner]->dirty = true;
      }
    }
  }
  for (auto& [id, c] : w.colliders)
    if (!c->owner && c->dirty) RebuildStatic(w, *c);
  for (auto& [id, b] : w.bodies)
    if (b->dirty) RebuildBody(w, *b);
  SyncJoints(w);
  if (transforms) PushTransforms(false);
}

// With step true, pending move targets are consumed; a query passes false and leaves them for the
// next step.
void PhysicsWorld::PushTransforms(bool step) {
  Impl& w = *impl_;
  for (auto& [id, c] : w.colliders) {
    if (c->owner || !c->object || !c->objectInWorld) continue;
    Transform* t = c->collider->GetTransform();
    const Pose pose = WorldPose(*t);
    const Vector3 scale = t->GetLossyScale();
    // Scale is baked into the shape, so a new one needs a rebuild, while a new pose only moves the
    // object.
    if (!(scale == c->scale)) {
      RebuildStatic(w, *c);
      continue;
    }
    if (pose == c->pose) continue;
    c->pose = pose;
    c->object->setWorldTransform(ToBt(ShapePose(*c->collider, pose, scale)));
    // Queries search by bounding box, so without this a ray cast before the next step would look
    // in the old place.
    w.world->updateSingleAabb(c->object.get());
    w.WakeTouching(c->object.get());
  }
  for (auto& [id, b] : w.bodies) {
    if (!b->inWorld) continue;
    Rigidbody& r = *b->rigidbody;
    Transform* t = r.GetTransform();
    if (step && r.hasMoveTarget_) {
      // The target is used once and written to the transform before the pose is read, so the code
      // below treats it like any other move.
      r.hasMoveTarget_ = false;
      t->SetPosition(r.moveTarget_);
    }
    Pose pose = WorldPose(*t);
    // A child collider moved or scaled within its body: the compound is rebuilt.
    bool moved = false;
    for (std::size_t i = 0; i < b->children.size() && !moved; ++i) {
      auto it = w.colliders.find(b->children[i]);
      // A collider that has gone since the compound was built is not compared.
      if (it == w.colliders.end()) continue;
      moved = FrameMoved(ChildFrame(pose, *t, *it->second->collider->GetTransform()), b->childFrames[i]);
    }
    if (moved) RebuildBody(w, *b);
    // Taken after the possible rebuild, which destroys the earlier btRigidBody.
    btRigidBody& body = *b->body;
    if (!b->dynamic) {
      // Bullet takes a kinematic body's velocity from its last and new transforms, so it pushes properly.
      body.setWorldTransform(ToBt(pose));
      b->written = pose;
      continue;
    }
    // An unchanged transform must not be written back: it would reset the body's interpolation and
    // forces and wake it for nothing.
    if (b->hasWritten && pose == b->written) continue;
    // Game code moved a dynamic body: it teleports and keeps its velocity.
    body.setWorldTransform(ToBt(pose));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.clearForces();
    // A sleeping body would otherwise hang at its new place.
    body.activate(true);
    w.world->updateSingleAabb(&body);
    b->written = pose;
    b->simulated = pose;
    b->hasWritten = true;
  }
  // A body rebuilt here took its joints' constraints with it.
  SyncJoints(w);
}

// Structural changes are synced on every call, but transforms are pushed once per frame phase and
// fixed step, so many queries in a row stay cheap. Later queries in the same phase see moved
// objects where the first one found them.
void PhysicsWorld::SyncForQuery() {
  Sync(false);
  Engine* engine = Engine::Current();
  if (!engine) {
    // With no engine there is no clock to compare, so each query pushes.
    PushTransforms(false);
    return;
  }
  const TimeState& time = engine->GetTime();
  // Doubling leaves room for the phase: frame 10 gives 20 outside the fixed step and 21 inside it.
  // The step count tells apart several fixed steps within one frame.
  const auto frame = static_cast<std::int64_t>(time.frameCount) * 2 + (time.inFixedTimeStep ? 1 : 0);
  const auto step = static_cast<std::int64_t>(time.fixedStepCount);
  if (frame == impl_->queryFrame && step == impl_->queryStep) return;
  impl_->queryFrame = frame;
  impl_->queryStep = step;
  PushTransforms(false);
}

}  // namespace eng
