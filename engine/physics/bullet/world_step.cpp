// One fixed step: velocities in, Bullet's step, dynamic bodies back to their transforms, then the trigger
// and contact notices, so a notice sees the bodies where the step left them.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using namespace bullet;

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

  // Parents before children: a body nested under another moves with its parent's write and is then put back
  // where the step left it.
  std::vector<std::pair<int, BodyRec*>> readBack;
  readBack.reserve(w.bodies.size());
  bool nested = false;
  for (auto& [id, b] : w.bodies) {
    if (!b->inWorld || !b->dynamic) continue;
    int depth = 0;
    for (const Transform* t = b->rigidbody->GetTransform()->GetParent(); t; t = t->GetParent()) ++depth;
    nested = nested || depth > 0;
    readBack.emplace_back(depth, b.get());
  }
  if (nested)
    std::stable_sort(readBack.begin(), readBack.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, b] : readBack) {
    Rigidbody& r = *b->rigidbody;
    btRigidBody& body = *b->body;
    const btTransform& tr = body.getWorldTransform();
    const Pose now{FromBt(tr.getOrigin()), FromBt(tr.getRotation())};
    Transform* t = r.GetTransform();
    if (!(now == b->simulated) || (depth > 0 && !(WorldPose(*t) == b->written))) {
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

  SendContactNotices(w);
}

}  // namespace eng
