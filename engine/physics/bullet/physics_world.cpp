/*
 * Keeps the Bullet world and the records that tie its objects to colliders and rigidbodies.
 * Components report being added, removed or changed, and these calls mostly update the records and
 * set dirty flags; building shapes and putting objects into Bullet is left to the next sync.
 * Removal is the exception and takes objects out at once, waking what rested on them. Contacts and
 * queries find their way back from a Bullet object to a collider through its user pointer and
 * RecOf. The physics module owns the world and steps it once per run of its stage entry.
 */
#include "engine/physics/physics_world.h"

#include <span>

#include "engine/core/engine.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using namespace bullet;

namespace {

/// Broadphase pairs: layers must collide in the matrix, a static collider never pairs with another static one,
/// and two non-dynamic bodies pair only when a trigger is involved.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  const PhysicsWorld::Impl& world;
  // Bullet asks this when the boxes of two objects start to overlap and keeps the pair afterwards,
  // so a later change of layers or ignored pairs has no effect until an object is added again.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both directions must agree: each side's layer bits have to appear in the other side's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!IsBody(o0) && !IsBody(o1)) return false;
    const bool dynamic0 = !o0->isStaticOrKinematicObject(), dynamic1 = !o1->isStaticOrKinematicObject();
    if (!dynamic0 && !dynamic1 && !HasTrigger(o0) && !HasTrigger(o1)) return false;
    // The empty check spares the usual case, with no ignored pairs, the walk over the colliders of
    // both objects.
    return world.ignoredPairs.empty() || !world.ObjectsIgnore(o0, o1);
  }
};

/// Bullet skips pairs in which neither side is awake; a trigger must see a sleeping body or a kinematic one
/// all the same.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // The test for sleep is left out here, but the objects' own checkCollideWith exclusions still
    // hold, asked from both sides.
    if (HasTrigger(a) || HasTrigger(b)) return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Scans the whole set, because the id can be either half of a key and the set is ordered by the
// first half.
void ErasePairsOf(std::set<PairKey>& pairs, std::uint64_t id) {
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first == id || it->second == id)
      it = pairs.erase(it);
    else
      ++it;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  // The world is handed raw pointers to the four parts built before it, so they must exist first
  // and outlive it.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // The impl is still under construction here; the filter merely stores the reference and reads it
  // once pairs turn up.
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Static colliders keep their boxes until we move them ourselves (see the transform push).
  world->setForceUpdateAllAabbs(false);
  world->setGravity(bullet::ToBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
  // Joints go first because Bullet constraints refer to their bodies. Bodies and static objects
  // then leave the world before their records are freed, since the world holds plain pointers to
  // them.
  RemoveAllJoints(*this);
  for (auto& [id, b] : bodies)
    if (b->inWorld) world->removeRigidBody(b->body.get());
  for (auto& [id, c] : colliders)
    if (c->object && c->objectInWorld) world->removeCollisionObject(c->object.get());
}

// Two objects ignore each other only when every pairing of their colliders is ignored. A body with
// colliders 3 and 7 against a static collider 5 needs both {3,5} and {5,7}; with {3,5} alone the
// objects still pair up. An object without colliders ignores nothing.
bool PhysicsWorld::Impl::ObjectsIgnore(const btCollisionObject* a, const btCollisionObject* b) const {
  auto ids = [](const btCollisionObject* o) -> std::span<const std::uint64_t> {
    const auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    if (!owner) return {};
    // A lone collider is viewed as a span of one id inside its own record, so nothing is copied.
    if (owner->collider) return {&owner->collider->id, 1};
    if (owner->body) return owner->body->children;
    return {};
  };
  const auto as = ids(a), bs = ids(b);
  if (as.empty() || bs.empty()) return false;
  for (auto x : as)
    for (auto y : bs)
      if (!ignoredPairs.count(x < y ? PairKey{x, y} : PairKey{y, x})) return false;
  return true;
}

// Must run before the object leaves the world, as its manifolds go with it. Without the wake-up, a
// body asleep on top of it would stay hanging in the air.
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

// A static object stands for one collider and ignores the index. For a body the index selects the
// child: with children {12, 15}, index 1 gives 15 and -1 gives null. With the single child {12} an
// index out of range, such as triangle 40 of a mesh, still gives 12. Null also comes back for an
// id no longer in `colliders`.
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

PhysicsModule::PhysicsModule() : world_(std::make_shared<PhysicsWorld>()) {}

std::vector<StageEntry> PhysicsModule::StageEntries() {
  return {{EngineStage::Physics, module_order::kPhysicsWorld,
           [this] { world_->Step(GetEngine()->GetTime().fixedDeltaTime); }}};
}

// Returns null without a current engine. With `create` false it also returns null when the physics
// module has not been set up, and leaves it that way.
std::shared_ptr<PhysicsWorld> PhysicsWorld::Current(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  PhysicsModule* module = create ? &engine->EnsureModule<PhysicsModule>() : engine->FindModule<PhysicsModule>();
  return module ? module->World() : nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach back into it.
  for (auto& [id, c] : impl_->colliders)
    if (c->ref) c->collider->world_.reset();
  // The record's ref is tested before its plain pointer is followed, as the component may have
  // gone first.
  for (auto& [id, b] : impl_->bodies)
    if (b->ref) b->rigidbody->world_.reset();
  for (auto& [id, j] : impl_->joints)
    if (j->ref) j->joint->world_.reset();
}

Vector3 PhysicsWorld::GetGravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world->setGravity(bullet::ToBt(g));
  // Bullet's setGravity also writes the new value into active bodies, those that opted out
  // included. This loop must therefore come after it, to put their zero back and to reach sleeping
  // bodies too.
  for (auto& [id, b] : impl_->bodies)
    if (b->body) b->body->setGravity(b->rigidbody->GetUseGravity() ? bullet::ToBt(g) : btVector3(0, 0, 0));
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (auto parked = impl_->parked.find(c.GetInstanceId()); parked != impl_->parked.end()) {
    // Back from being disabled: the next sync puts its object back unless its shape changed. The record
    // moves between the maps as it is, node and all.
    ColliderRec& rec = *parked->second;
    impl_->colliders.insert(impl_->parked.extract(parked));
    c.parkedIn_.reset();
    // Parent and layer may have changed while the collider was off, so the old owner is dropped
    // and the layer is read again.
    rec.resolved = false;
    rec.owner = 0;
    rec.dirty = true;
    rec.layer = c.GetLayer();
    c.world_ = weak_from_this();
    impl_->membershipDirty = true;
    return;
  }
  // The index operator creates an empty slot for a new id; a filled one means the collider is
  // already registered, and adding it twice changes nothing.
  auto& slot = impl_->colliders[c.GetInstanceId()];
  if (slot) return;
  slot = std::make_unique<ColliderRec>();
  slot->ref = &c;
  slot->collider = &c;
  slot->id = c.GetInstanceId();
  slot->layer = c.GetLayer();
  // RecOf reaches the record through this back pointer. The record lives on the heap, so its
  // address holds when it moves between the maps.
  slot->owned.collider = slot.get();
  c.world_ = weak_from_this();
  impl_->membershipDirty = true;
}

// Takes the collider out of Bullet at once and drops its trigger and contact pairs. With
// `keepShape` the record may be parked, for AddCollider to pick up again.
void PhysicsWorld::RemoveCollider(Collider& c, bool keepShape) {
  c.world_.reset();
  auto it = impl_->colliders.find(c.GetInstanceId());
  if (it == impl_->colliders.end()) return;
  ColliderRec& rec = *it->second;
  if (rec.object && rec.objectInWorld) {
    impl_->WakeTouching(rec.object.get());
    impl_->world->removeCollisionObject(rec.object.get());
    rec.objectInWorld = false;
  }
  if (rec.owner) {
    // The body's compound still contains this shape, so the body is marked for rebuilding.
    if (auto b = impl_->bodies.find(rec.owner); b != impl_->bodies.end()) b->second->dirty = true;
  }
  ErasePairsOf(impl_->triggerPairs, rec.id);
  ErasePairsOf(impl_->contactPairs, rec.id);
  // Only a static collider with a built, up-to-date object is worth parking; a dirty one would
  // bring back an outdated shape, and one owned by a body has its shape there.
  if (keepShape && rec.object && !rec.owner && !rec.dirty && rec.key.kind >= 0) {
    impl_->parked.insert(impl_->colliders.extract(it));
    c.parkedIn_ = weak_from_this();
    impl_->membershipDirty = true;
    return;
  }
  impl_->colliders.erase(it);
  impl_->membershipDirty = true;
}

// A parked object has already left the Bullet world, so its record can be freed directly. An
// unknown id is ignored.
void PhysicsWorld::ForgetParked(const Collider& c) { impl_->parked.erase(c.GetInstanceId()); }

void PhysicsWorld::ColliderChanged(Collider& c) {
  auto it = impl_->colliders.find(c.GetInstanceId());
  if (it == impl_->colliders.end()) return;
  ColliderRec& rec = *it->second;
  rec.dirty = true;
  if (rec.owner)
    if (auto b = impl_->bodies.find(rec.owner); b != impl_->bodies.end()) b->second->dirty = true;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  const std::uint64_t x = a.GetInstanceId(), y = b.GetInstanceId();
  // The smaller id goes first, so ids 9 and 4 make {4,9} whichever way round the colliders are
  // passed.
  const PairKey key = x < y ? PairKey{x, y} : PairKey{y, x};
  // Inserting and erasing both report whether the set changed. When it did not, the function stops
  // here and spares both colliders a needless rebuild.
  if (ignore ? !impl_->ignoredPairs.insert(key).second : impl_->ignoredPairs.erase(key) == 0) return;
  a.ignoresIn_ = weak_from_this();
  b.ignoresIn_ = weak_from_this();
  // Re-adding both sides makes Bullet ask the filter about the pair again.
  ColliderChanged(a);
  ColliderChanged(b);
}

void PhysicsWorld::ForgetIgnores(const Collider& c) { ErasePairsOf(impl_->ignoredPairs, c.GetInstanceId()); }

bool PhysicsWorld::IgnoresCollision(const Collider& a, const Collider& b) const {
  const std::uint64_t x = a.GetInstanceId(), y = b.GetInstanceId();
  return impl_->ignoredPairs.count(x < y ? PairKey{x, y} : PairKey{y, x}) != 0;
}

// Registers the record only; a body added twice keeps its first record. The dirty flags leave the
// rest to the next sync.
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
  impl_->jointsDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& r) {
  r.world_.reset();
  auto it = impl_->bodies.find(r.GetInstanceId());
  if (it == impl_->bodies.end()) return;
  // Joints are detached while the body still exists, because their constraints refer to it. Waking
  // its neighbours and leaving the world follow, and the record that owns the body is freed last.
  DetachJoints(*impl_, it->first);
  impl_->jointsDirty = true;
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

}  // namespace eng
