// Trigger and contact notices of a step: the collider pairs Bullet reports touching, compared with the pairs
// of the step before, delivered to the components of both sides.
#include <algorithm>
#include <map>

#include "engine/assets/project.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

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

void bullet::SendContactNotices(PhysicsWorld::Impl& w) {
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
