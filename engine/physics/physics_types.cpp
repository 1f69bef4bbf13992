/*
 * Registers the rigidbody, the four collider types, the joint and the ragdoll puppet with the type
 * registry, under the names that content entries give as "$type".
 */
#include "engine/assets/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "engine/physics/rigidbody.h"

namespace eng {

void RegisterPhysicsTypes() {
  ENG_REGISTER_COMPONENT(Rigidbody);
  ENG_REGISTER_COMPONENT(BoxCollider);
  ENG_REGISTER_COMPONENT(SphereCollider);
  ENG_REGISTER_COMPONENT(CapsuleCollider);
  ENG_REGISTER_COMPONENT(MeshCollider);
  ENG_REGISTER_COMPONENT(Joint);
  ENG_REGISTER_COMPONENT(RagdollPuppet);
}

}  // namespace eng
