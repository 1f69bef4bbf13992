#pragma once
// The triangles a navigation mesh is baked from: the world-space surfaces of colliders, as the physics
// world sees them (sizes times the object's lossy scale, shapes placed at the object's pose moved by the
// collider's centre).
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

class Collider;
class GameObject;

/// A triangle soup in world space. Triangles face the side from which their corners run clockwise (as
/// engine meshes do): that side is the one a walker can stand on.
struct NavGeometry {
  std::vector<Vector3> vertices;
  /// Three vertex indices per triangle.
  std::vector<int> triangles;

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  bool Empty() const { return triangles.empty(); }
};

/// Appends the surface of one collider: a box's 12 triangles, a sphere or capsule tessellated (16 around,
/// 8 from pole to pole), a mesh collider's mesh (nothing when its object has no mesh).
void AppendColliderTriangles(const Collider& collider, NavGeometry& out);

/// Appends every collider under `root`, root included, in hierarchy order, that would stand a walker at
/// this moment: enabled, on an active object, not a trigger, on a layer in `layerMask` (bit n: layer n).
/// Colliders on bodies count too, at their current pose.
void CollectNavGeometry(const GameObject& root, std::uint32_t layerMask, NavGeometry& out);

}  // namespace eng
