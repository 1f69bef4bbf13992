#pragma once
// The racer's figure: a twelve-bone skeleton the animator turns (named as its clips name them: "Hips",
// "Hips/Spine", ..., "Hips/LegR/ShinR") and a ragdoll puppet of the same bones that is what the player
// sees: each of its bones is a capsule body with a primitive mesh, joined to its parent bone, on the bones'
// own layer. The two are written as object entries for the racer template (children of its root, references
// as paths below it) or built live under a racer in code; both come from one bone table.
//
//   Racer
//     Model                 the animator's object; bones only, no components
//       Hips/Spine/...
//     Puppet                RagdollPuppet, its muscles in bone order
//       Hips                Rigidbody, CapsuleCollider, (Joint from Spine on), child "Shape" drawn
//         Spine/...
//
// The rest pose stands on the racer's origin, facing +z, about 1.9 m tall (scale the racer for others).
// Attached the puppet is kinematic on the model's pose; knocked over, the game sets it active with no pin
// and no muscle weight and it goes limp. The pelvis ("Puppet/Hips") is the ragdoll target.
#include <array>
#include <string>

#include "engine/assets/content_error.h"
#include "engine/math/vector.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"

namespace eng {

class GameObject;
class Transform;

struct RacerBone {
  const char* name;
  /// Index of the parent bone in the table; -1 for the root.
  int parent;
  /// The joint's place in the parent bone's space (bones are unturned in the rest pose).
  Vector3 localPosition;
  /// The capsule: its axis (0 x, 1 y), centre in the bone's space, radius and end-to-end height.
  int axis;
  Vector3 center;
  float radius;
  float height;
  float mass;
  /// Joint limits in degrees: twist both ways about the bone's length, swing 1 about x (forward and back),
  /// swing 2 about the third axis (sideways).
  float twist;
  float swing1;
  float swing2;
};

inline constexpr int kRacerBoneCount = 12;

/// The bones, parents first; the first is the pelvis.
const std::array<RacerBone, kRacerBoneCount>& RacerBones();
/// "Hips/Spine/Chest/ArmL": the bone's path under the model (and, the same, under the puppet).
std::string RacerBonePath(int index);

struct RacerModelOptions {
  /// The bones' layer, by name; it must be one of the project's.
  std::string layer = "Ragdoll";
  /// Resource path of the figure's material; empty draws with the renderer's default.
  std::string material;
  std::string modelName = "Model";
  std::string puppetName = "Puppet";
};

/// The model and the puppet as two object entries, for the children of a racer template's root.
Json RacerModelEntries(const RacerModelOptions& options = {});

struct RacerModel {
  /// The animator's object.
  GameObject* model = nullptr;
  RagdollPuppet* puppet = nullptr;
  /// The pelvis muscle.
  Transform* ragdollTarget = nullptr;
};

/// Builds the entries under `racer` (in its scene): hooks run as for a template instance. A layer or material
/// the project lacks is a ContentError.
RacerModel BuildRacerModel(Transform& racer, const RacerModelOptions& options = {});

}  // namespace eng
