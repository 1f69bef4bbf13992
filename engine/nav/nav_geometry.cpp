/*
 * Turns colliders into a world-space triangle soup for baking. CollectNavGeometry filters the
 * colliders under a root and hands each accepted one to AppendColliderTriangles, which picks a
 * builder by the collider's concrete type. The builders share one output and only append: each
 * notes the vertex count before it adds its own, so its indices stay right after earlier shapes.
 * Winding matters throughout, because a triangle's front is the side a walker can stand on; boxes
 * and round shapes derive it from an outward direction, while meshes keep their own.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace eng {

namespace {

// Enough facets that a sphere's walkable cap and a capsule's flank come out within a cell of the true shape
// for the sizes a level uses, few enough to stay cheap.
constexpr int kAround = 16;
// Must stay even: AppendRound takes the ring at kPoleToPole / 2 as the equator, and only an even
// count puts it at exactly a quarter turn.
constexpr int kPoleToPole = 8;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Returns the index of the new vertex, for use in triangles.
int AddVertex(NavGeometry& g, const Vector3& v) {
  g.vertices.push_back(v);
  return static_cast<int>(g.vertices.size()) - 1;
}

/// Adds the triangle wound so that it faces `outward`.
void AddFacing(NavGeometry& g, int a, int b, int c, const Vector3& outward) {
  // The reference stays valid because only the triangle list grows here, not the vertices.
  const Vector3& va = g.vertices[static_cast<std::size_t>(a)];
  const Vector3 n = Vector3::Cross(g.vertices[static_cast<std::size_t>(b)] - va,
                                   g.vertices[static_cast<std::size_t>(c)] - va);
  // A negative dot product means the normal points inward; swapping two corners reverses it.
  // Callers can therefore list corners in either order round the face.
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  g.triangles.insert(g.triangles.end(), {a, b, c});
}

Vector3 Centroid(const NavGeometry& g, int a, int b, int c) {
  return (g.vertices[static_cast<std::size_t>(a)] + g.vertices[static_cast<std::size_t>(b)] +
          g.vertices[static_cast<std::size_t>(c)]) *
         (1.0f / 3.0f);
}

void AppendBox(const Vector3& center, const Quaternion& rotation, const Vector3& half, NavGeometry& out) {
  std::array<int, 8> corner{};
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 (bits 0 and 2) gives +x, -y, +z.
    const Vector3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    corner[static_cast<std::size_t>(i)] = AddVertex(out, center + rotation * local);
  }
  // Each face as four corner numbers round its edge (bit 0 x, bit 1 y, bit 2 z).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    const int q[4] = {corner[static_cast<std::size_t>(f[0])], corner[static_cast<std::size_t>(f[1])],
                      corner[static_cast<std::size_t>(f[2])], corner[static_cast<std::size_t>(f[3])]};
    // A convex shape: the way from its centre to a face's middle points out of it.
    const Vector3 outward = Centroid(out, q[0], q[1], q[2]) - center;
    // The face is split along its q[0] to q[2] diagonal. Both halves lie in one plane, so the
    // outward direction found for the first serves the second too.
    AddFacing(out, q[0], q[1], q[2], outward);
    AddFacing(out, q[0], q[2], q[3], outward);
  }
}

/// A sphere (halfLength 0) or a capsule: two half spheres of `radius` round the segment of halfLength either
/// side of `center` along `axis` (unit, world space).
void AppendRound(const Vector3& center, const Vector3& axis, const Vector3& side1, const Vector3& side2, float radius,
                 float halfLength, NavGeometry& out) {
  struct Ring {
    float along, radius;
  };
  // Rings run from the pole at +axis to the one at -axis. With radius 0.5 and halfLength 1.5 the
  // first lies at 2, the equator is doubled at 1.5 and -1.5 to span the straight flank, and the
  // last lies at -2. A sphere has a single equator, since two would coincide and give flat
  // triangles.
  std::vector<Ring> rings;
  for (int k = 0; k <= kPoleToPole; ++k) {
    const float phi = Mathf::PI * static_cast<float>(k) / kPoleToPole;
    const bool pole = k == 0 || k == kPoleToPole;
    // Set to exactly zero at the poles, because the sine of a rounded pi is not quite 0 and the
    // radius tests below rely on it.
    const float r = pole ? 0.0f : radius * std::sin(phi);
    const float a = radius * std::cos(phi);
    if (k < kPoleToPole / 2) rings.push_back({halfLength + a, r});
    else if (k > kPoleToPole / 2) rings.push_back({-halfLength + a, r});
    else {
      rings.push_back({halfLength, r});
      if (halfLength > 0) rings.push_back({-halfLength, r});
    }
  }
  std::array<float, kAround> cosines{}, sines{};
  for (int j = 0; j < kAround; ++j) {
    const float theta = 2.0f * Mathf::PI * static_cast<float>(j) / kAround;
    cosines[static_cast<std::size_t>(j)] = std::cos(theta);
    sines[static_cast<std::size_t>(j)] = std::sin(theta);
  }
  const int first = static_cast<int>(out.vertices.size());
  for (const Ring& ring : rings)
    for (int j = 0; j < kAround; ++j)
      AddVertex(out, center + axis * ring.along + side1 * (ring.radius * cosines[static_cast<std::size_t>(j)]) +
                         side2 * (ring.radius * sines[static_cast<std::size_t>(j)]));
  // The modulo closes the ring: j + 1 = 16 wraps back to vertex 0.
  auto at = [first](std::size_t ring, int j) { return first + static_cast<int>(ring) * kAround + j % kAround; };
  auto facing = [&](int a, int b, int c) {
    const Vector3 mid = Centroid(out, a, b, c);
    // Outward is measured from the nearest point of the segment, not from the centre, so it is
    // square to the axis along the flank and radial on the caps. The clamp needs halfLength to be
    // at least 0.
    const float t = std::clamp(Vector3::Dot(mid - center, axis), -halfLength, halfLength);
    AddFacing(out, a, b, c, mid - (center + axis * t));
  };
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int j = 0; j < kAround; ++j) {
      // At a pole a ring is one point: its quads shrink to triangles.
      if (rings[i + 1].radius > 0) facing(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      if (rings[i].radius > 0) facing(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
}

void AppendMesh(const Collider& collider, const Transform& t, NavGeometry& out) {
  auto* filter = collider.GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
  if (!mesh) return;
  const Vector3 scale = t.GetLossyScale();
  const Vector3 position = t.GetPosition();
  // Only an odd number of negative axes mirrors; two negative ones amount to a rotation.
  const Quaternion rotation = t.GetRotation();
  // A mirroring scale turns the triangles inside out; wind them back so their fronts stay fronts.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  const auto& vertices = mesh->Vertices();
  const auto& triangles = mesh->Triangles();
  const int base = static_cast<int>(out.vertices.size());
  for (const Vector3& v : vertices) out.vertices.push_back(position + rotation * Vector3::Scale(v, scale));
  const auto count = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A triangle with an index outside the mesh is skipped, since after adding base it could point
    // at another shape's vertices or past the end.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    if (mirrored) out.triangles.insert(out.triangles.end(), {base + a, base + c, base + b});
    else out.triangles.insert(out.triangles.end(), {base + a, base + b, base + c});
  }
}

}  // namespace

// Keeps the corner order as given, so the caller decides which side is the front. Corners are not
// shared with earlier triangles.
void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

void AppendColliderTriangles(const Collider& collider, NavGeometry& out) {
  const Transform* t = collider.GetTransform();
  if (!t) return;
  if (dynamic_cast<const MeshCollider*>(&collider)) {
    AppendMesh(collider, *t, out);
    return;
  }
  // Sizes as the physics world builds its shapes: scaled by the lossy scale, the centre too.
  const Vector3 scale = t->GetLossyScale();
  // Sizes use the absolute scale, while the centre below keeps the sign, so a mirrored object's
  // offset moves to the other side without negative extents.
  const Vector3 s = Abs(scale);
  const Quaternion rotation = t->GetRotation();
  const Vector3 center = t->GetPosition() + rotation * Vector3::Scale(collider.GetCenter(), scale);
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    AppendBox(center, rotation, Vector3::Scale(Abs(box->GetSize()), s) * 0.5f, out);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A sphere stays round under uneven scale by taking the largest axis: scale (1, 3, 2) triples
    // the radius.
    const float r = std::fabs(sphere->GetRadius()) * std::max({s.x, s.y, s.z});
    AppendRound(center, rotation * Vector3::Up(), rotation * Vector3::Right(), rotation * Vector3::Forward(), r, 0,
                out);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const int axis = capsule->GetDirection();
    // Direction 0 is x, 2 is z and anything else y. The length follows the scale of that axis, the
    // radius the larger of the other two.
    const float axisScale = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
    const float radiusScale = axis == 0 ? std::max(s.y, s.z) : axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
    const float r = std::fabs(capsule->GetRadius()) * radiusScale;
    // Height includes both caps. Height 2 and radius 0.5 along y at scale (1, 2, 1) give r = 0.5
    // and half = (4 - 1) * 0.5 = 1.5. A height below the diameter gives 0, which is a sphere.
    const float half = std::max(0.0f, std::fabs(capsule->GetHeight()) * axisScale - 2 * r) * 0.5f;
    const Vector3 along = axis == 0 ? Vector3::Right() : axis == 2 ? Vector3::Forward() : Vector3::Up();
    const Vector3 side1 = axis == 0 ? Vector3::Up() : Vector3::Right();
    const Vector3 side2 = axis == 2 ? Vector3::Up() : Vector3::Forward();
    AppendRound(center, rotation * along, rotation * side1, rotation * side2, r, half, out);
  }
}

void CollectNavGeometry(const GameObject& root, std::uint32_t layerMask, NavGeometry& out) {
  for (const Collider* c : root.GetComponentsInChildren<Collider>()) {
    const int layer = c->GetLayer();
    // The layer range is checked before the shift below, as shifting a 32-bit value by a negative
    // amount or by 32 or more is undefined.
    if (!c->IsEnabled() || c->IsTrigger() || layer < 0 || layer > 31) continue;
    if (((layerMask >> layer) & 1u) == 0) continue;
    AppendColliderTriangles(*c, out);
  }
}

}  // namespace eng
