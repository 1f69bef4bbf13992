/*
 * Answers ray, sphere-sweep and overlap questions against the Bullet world and forwards gravity
 * and ignore settings. A query brings the world up to date through QueryWorld, then runs a Bullet
 * test whose callback filters hits twice: by object in the broadphase, then by the exact collider.
 * Accepted hits land in a map keyed by collider id, which leaves one entry per collider, and
 * Sorted turns that map into a list with a repeatable order. Sphere sweeps also run an overlap
 * test at their start and merge the two results before sorting. Without a world, queries come back
 * empty or false.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/assets/project.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace eng {

using namespace bullet;

namespace {

// Bullet's sweeps and rays need an end point; "no limit" becomes this far, which no level reaches.
constexpr float kFarthest = 10000.0f;

// Infinity becomes 10000. A NaN would pass through std::min unchanged, so callers reject it before
// they come here.
float Reach(float maxDistance) { return std::min(maxDistance, kFarthest); }

// Queries must start here: the sync runs before Bullet is asked, so that transforms changed since
// the last step count. The returned shared_ptr keeps the world alive while the query runs; it is
// null when there is no current engine.
std::shared_ptr<PhysicsWorld> QueryWorld() {
  auto w = PhysicsWorld::Current();
  if (w) w->SyncForQuery();
  return w;
}

/// Whether a query with `mask` and `hitTriggers` takes this collider.
bool Takes(const ColliderRec& rec, std::uint32_t mask, bool hitTriggers) {
  // The range check comes before the shift, since shifting by a negative count or by 32 is
  // undefined. Layer 3 passes a mask of 8 (1 << 3) and fails a mask of 4.
  if (rec.layer < 0 || rec.layer >= 32 || !(mask & (1u << rec.layer))) return false;
  return hitTriggers || !rec.collider->IsTrigger();
}

/// Broadphase test for queries: the object holds some collider on a layer of the mask. The collision matrix
/// is not used by queries.
bool ProxyOnMask(const btBroadphaseProxy* proxy, std::uint32_t mask) {
  // This is a coarse test only. A body made of several colliders can pass because of one of them,
  // so the callbacks ask Takes again about the collider that was really hit.
  return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// A null rec marks an entry that the map's operator[] has just created, so the first hit is stored
// whatever its distance.
struct Found {
  ColliderRec* rec = nullptr;
  RaycastHit hit;
};

/// Nearest first; equal distances by creation order, so the order never depends on Bullet's.
std::vector<RaycastHit> Sorted(std::map<std::uint64_t, Found>& found) {
  // Pointers into the map are sorted to avoid moving the hits around; they stay valid because the
  // map is not changed here.
  std::vector<Found*> list;
  list.reserve(found.size());
  for (auto& [id, f] : found) list.push_back(&f);
  // Distances 2, 0, 2 with creation indices 5, 9, 1 come out as 0 (9), 2 (1), 2 (5).
  std::stable_sort(list.begin(), list.end(), [](const Found* a, const Found* b) {
    if (a->hit.distance != b->hit.distance) return a->hit.distance < b->hit.distance;
    return a->rec->collider->CreationIndex() < b->rec->collider->CreationIndex();
  });
  std::vector<RaycastHit> out;
  out.reserve(list.size());
  for (auto* f : list) out.push_back(f->hit);
  return out;
}

// Collects ray hits while shortening the ray at each accepted one. Bullet may therefore never
// report colliders farther away, which suits Raycast because it reads just the nearest entry.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const PhysicsWorld::Impl& w, std::uint32_t mask, bool hitTriggers, const btVector3& from,
              const btVector3& to, float length)
      : world(w), mask(mask), hitTriggers(hitTriggers), from(from), to(to), length(length) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyOnMask(proxy, mask); }

  // Bullet takes the returned fraction as the new end of the ray. Returning the current one for a
  // refused hit lets the ray go on through that collider to whatever lies behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound body Bullet passes the child's index here, which RecOf uses to tell its
    // colliders apart. Plain shapes may bring no shape info at all, hence the -1.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = world.RecOf(r.m_collisionObject, index);
    if (!rec || !Takes(*rec, mask, hitTriggers)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Leaving a shape from inside is no hit.
    if (normal.dot(to - from) > 0) return m_closestHitFraction;
    // The fraction runs from 0 at the origin to 1 at the end point: with a length of 50, a
    // fraction of 0.2 is a distance of 10.
    const float distance = r.m_hitFraction * length;
    auto& f = found[rec->id];
    if (!f.rec || distance < f.hit.distance) {
      btVector3 point;
      point.setInterpolate3(from, to, r.m_hitFraction);
      f.rec = rec;
      f.hit = {rec->collider, FromBt(point), FromBt(normal.normalized()), distance};
    }
    // The base class's own fields must be kept up to date, because Bullet reads
    // m_closestHitFraction to cull objects beyond the hit.
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& world;
  std::uint32_t mask;
  bool hitTriggers;
  btVector3 from, to;
  float length;
  std::map<std::uint64_t, Found> found;
};

/// Every collider the swept shape touches, each once at its nearest fraction; never narrows the sweep, so
/// nothing behind the first hit is lost.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& w, std::uint32_t mask, bool hitTriggers, float length)
      : world(w), mask(mask), hitTriggers(hitTriggers), length(length) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyOnMask(proxy, mask); }

  // Differs from the ray callback in that the closest fraction is left alone, so accepted and
  // refused hits return the same value and the sweep keeps its full length.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = world.RecOf(r.m_hitCollisionObject, index);
    if (!rec || !Takes(*rec, mask, hitTriggers)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const float distance = r.m_hitFraction * length;
    // A mesh can report several triangles for one collider; they share this entry, and the nearest
    // of them wins.
    auto& f = found[rec->id];
    if (!f.rec || distance < f.hit.distance) {
      f.rec = rec;
      // For sweeps Bullet hands the hit point over in world space.
      f.hit = {rec->collider, FromBt(r.m_hitPointLocal), FromBt(normal.normalized()), distance};
    }
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& world;
  std::uint32_t mask;
  bool hitTriggers;
  float length;
  std::map<std::uint64_t, Found> found;
};

/// Colliders touching a query shape, each once with its deepest contact.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const PhysicsWorld::Impl& w, const btCollisionObject* probe, std::uint32_t mask, bool hitTriggers)
      : world(w), probe(probe), mask(mask), hitTriggers(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyOnMask(proxy, mask); }

  // Bullet may pass the probe as either side of the pair, so the other object, its child index and
  // its contact point must all be picked from the same side.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRec* rec = world.RecOf(other, probeFirst ? index1 : index0);
    if (!rec || !Takes(*rec, mask, hitTriggers)) return 0;
    // Bullet's contact distance is negative when shapes penetrate: -0.3 is deeper than -0.1, so
    // the smaller value replaces the larger.
    const float depth = cp.getDistance();
    auto& f = found[rec->id];
    if (!f.rec || depth < f.hit.distance) {
      f.rec = rec;
      // The point is taken on the surface of the collider found, not on the probe. The normal
      // stays empty, since overlap callers have no use for one and SweepSphere puts in its own.
      const btVector3 onOther = probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
      f.hit = {rec->collider, FromBt(onOther), {}, depth};
    }
    return 0;
  }

  const PhysicsWorld::Impl& world;
  const btCollisionObject* probe;
  std::uint32_t mask;
  bool hitTriggers;
  std::map<std::uint64_t, Found> found;
};

/// Contact-test hits of `shape` at `pose`, deepest first.
std::vector<RaycastHit> Overlaps(PhysicsWorld& world, btCollisionShape& shape, const btTransform& pose,
                                 std::uint32_t mask, bool hitTriggers) {
  auto& w = world.GetImpl();
  // The probe is never added to the world; contactTest checks it against the objects that are. It
  // only borrows the shape, which must live until the test is done.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback cb(w, &probe, mask, hitTriggers);
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  w.world->contactTest(&probe, cb);
  // The stored distances are signed depths here, so Sorted's ascending order puts the most
  // negative, the deepest, in front.
  return Sorted(cb.found);
}

// Keeps the order of the hits, so a list cut short later loses the shallowest contacts first.
std::vector<Collider*> CollidersOf(const std::vector<RaycastHit>& hits) {
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(h.collider);
  return out;
}

// Copies as many as fit and returns that number: five colliders and a span of three give 3. Slots
// past the returned count are left as they were.
int CopyInto(const std::vector<Collider*>& all, std::span<Collider*> results) {
  const std::size_t n = std::min(all.size(), results.size());
  std::copy_n(all.begin(), n, results.begin());
  return static_cast<int>(n);
}

// Builds a capsule whose end-sphere centres are the two points, and writes where it stands to
// `pose`. Bullet's capsule lies along Y and its height leaves out the round caps, so the distance
// between the points is passed as it is. Points (0,0,0) and (2,0,0) with radius 0.5 give height 2,
// turned from Y to X, centred at (1,0,0) and reaching from x = -0.5 to 2.5.
std::unique_ptr<btCollisionShape> CapsuleBetween(const Vector3& p0, const Vector3& p1, float radius,
                                                 btTransform& pose) {
  const btVector3 a = bullet::ToBt(p0), b = bullet::ToBt(p1);
  const btVector3 axis = b - a;
  const float length = axis.length();
  btQuaternion rotation = btQuaternion::getIdentity();
  // Points that coincide give no axis to normalise; the identity rotation then serves, as the
  // capsule is in effect a sphere.
  if (length > 1e-6f) rotation = shortestArcQuat(btVector3(0, 1, 0), axis / length);
  pose = btTransform(rotation, (a + b) * 0.5f);
  return std::make_unique<btCapsuleShape>(std::max(radius, 1e-4f), length);
}

// Shared by the sphere casts. Hits of the moving sphere and colliders it already touches at the
// start go into one map, so a collider found both ways still appears once.
std::vector<RaycastHit> SweepSphere(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                    std::uint32_t layerMask, bool hitTriggers) {
  auto world = QueryWorld();
  // Written as negated comparisons so that NaN is refused too. A maxDistance of 0 is allowed and
  // leaves just the overlap test at the origin.
  if (!world || !(radius > 0) || !(maxDistance >= 0)) return {};
  const float len = direction.Magnitude();
  if (!(len > 0)) return {};
  auto& w = world->GetImpl();
  const Vector3 dir = direction / len;
  const float reach = Reach(maxDistance);
  btSphereShape sphere(radius);
  const btVector3 from = bullet::ToBt(origin), to = bullet::ToBt(origin + dir * reach);

  SweepCallback cb(w, layerMask, hitTriggers, reach);
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  // With no reach the two poses are the same and there is no motion to sweep.
  if (reach > 0)
    w.world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                             btTransform(btQuaternion::getIdentity(), to), cb);

  // A sweep does not reliably see what the sphere already overlaps, and a racer standing right in front must
  // count: those are hits at distance 0.
  auto start = Overlaps(*world, sphere, btTransform(btQuaternion::getIdentity(), from), layerMask, hitTriggers);
  // A starting overlap overwrites what the sweep stored for the same collider. Its signed depth is
  // replaced by distance 0, which sorts it ahead of hits farther along, and its normal points back
  // against the motion.
  for (auto& h : start) {
    auto& f = cb.found[h.collider->GetInstanceId()];
    // The lookup cannot miss: RecOf took this record from the same map during the overlap test,
    // and nothing has changed the map since.
    f.rec = w.colliders.at(h.collider->GetInstanceId()).get();
    f.hit = {h.collider, h.point, -dir, 0.0f};
  }
  return Sorted(cb.found);
}

}  // namespace

// Writes `hit` only when it returns true. A zero direction, or a maxDistance that is zero,
// negative or NaN, gives no hit.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers) {
  auto world = QueryWorld();
  if (!world || !(maxDistance > 0)) return false;
  const float len = direction.Magnitude();
  if (!(len > 0)) return false;
  const float reach = Reach(maxDistance);
  // Dividing by the length makes maxDistance count in world units whatever the direction's size:
  // direction (0,0,2) with maxDistance 5 ends at origin + (0,0,5).
  const btVector3 from = bullet::ToBt(origin), to = bullet::ToBt(origin + direction / len * reach);
  RayCallback cb(world->GetImpl(), layerMask, hitTriggers, from, to, reach);
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  // Bullet's default ray test against convex shapes is approximate (millimetres off on turned boxes); the
  // GJK cast puts hits on the surface.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  world->GetImpl().world->rayTest(from, to, cb);
  if (cb.found.empty()) return false;
  hit = Sorted(cb.found).front();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

// The segment itself serves as the direction and its length as the limit. When start and end are
// the same point the length is 0 and Raycast returns false.
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, std::uint32_t layerMask,
                       bool hitTriggers) {
  const Vector3 d = end - start;
  return Raycast(start, d, hit, d.Magnitude(), layerMask, hitTriggers);
}

// Runs the full sweep and takes the first of the sorted hits, so a collider already touching the
// sphere at the origin wins with distance 0.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  auto all = SweepSphere(origin, radius, direction, maxDistance, layerMask, hitTriggers);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  return SweepSphere(origin, radius, direction, maxDistance, layerMask, hitTriggers);
}

// The span limits only the copy. The full list is gathered and sorted first, so a short span still
// receives the nearest hits.
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, std::uint32_t layerMask,
                                bool hitTriggers) {
  auto all = SweepSphere(origin, radius, direction, maxDistance, layerMask, hitTriggers);
  const std::size_t n = std::min(all.size(), results.size());
  std::copy_n(all.begin(), n, results.begin());
  return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                              bool hitTriggers) {
  auto world = QueryWorld();
  if (!world || !(radius >= 0)) return {};
  // Radius 0 is accepted and raised to 0.0001, which makes the query act as a test of a point.
  btSphereShape sphere(std::max(radius, 1e-4f));
  return CollidersOf(
      Overlaps(*world, sphere, btTransform(btQuaternion::getIdentity(), bullet::ToBt(center)), layerMask, hitTriggers));
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask, bool hitTriggers) {
  return CopyInto(OverlapSphere(center, radius, layerMask, hitTriggers), results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               std::uint32_t layerMask, bool hitTriggers) {
  auto world = QueryWorld();
  if (!world || !(radius >= 0)) return {};
  btTransform pose;
  auto capsule = CapsuleBetween(point0, point1, radius, pose);
  return CollidersOf(Overlaps(*world, *capsule, pose, layerMask, hitTriggers));
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, std::uint32_t layerMask, bool hitTriggers) {
  return CopyInto(OverlapCapsule(point0, point1, radius, layerMask, hitTriggers), results);
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask, bool hitTriggers) {
  return !OverlapSphere(center, radius, layerMask, hitTriggers).empty();
}

void Physics::SyncTransforms() {
  if (auto w = PhysicsWorld::Current()) w->Sync(true);
}

// Falls back to 9.81 downwards along Y when there is no world to ask.
Vector3 Physics::GetGravity() {
  auto w = PhysicsWorld::Current();
  return w ? w->GetGravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(const Vector3& gravity) {
  if (auto w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  LayerCollisionMatrix::SetIgnore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return LayerCollisionMatrix::Ignores(layer1, layer2); }

void Physics::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore) {
  if (auto w = PhysicsWorld::Current()) w->IgnoreCollision(collider1, collider2, ignore);
}

// Asks for the world without creating the physics module. With no module no pair can have been
// ignored, so the answer is false.
bool Physics::GetIgnoreCollision(const Collider& collider1, const Collider& collider2) {
  auto w = PhysicsWorld::Current(false);
  return w && w->IgnoresCollision(collider1, collider2);
}

}  // namespace eng
