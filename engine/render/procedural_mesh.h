#pragma once
// Meshes built from a few numbers, for tiles, props and tests. Each is centred on the origin, has normals,
// uvs and bounds, and winds clockwise seen from outside.
#include <memory>

#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace eng::ProceduralMesh {

/// A box of the given size; 4 vertices per face so the faces shade flat (24 vertices, 12 triangles).
std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});

/// A hexagonal prism standing on the y axis, flat-top seen from above: corners at +x and -x, flat sides
/// facing +z and -z. `radius` is centre to corner, so it spans 2 * radius in x and sqrt(3) * radius in z.
/// 38 vertices (caps with a centre vertex, flat sides), 24 triangles.
std::shared_ptr<Mesh> HexagonalPrism(float radius = 0.5f, float height = 1.0f);

/// A sphere of `segments` slices around the y axis and segments / 2 stacks (at least 3 and 2). The seam and
/// the poles repeat vertices so every vertex has one uv: (segments + 1) * (stacks + 1) vertices,
/// 2 * segments * (stacks - 1) triangles.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24);

/// A capsule on the y axis, `height` tall in all (caps included, never less than 2 * radius): two
/// hemispheres of segments / 4 stacks each (at least 1) joined by a cylinder. (segments + 1) * (2 * stacks + 2)
/// vertices, 4 * segments * stacks triangles.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);

/// A flat grid in the xz plane facing +y, width along x and depth along z, split into segments x segments
/// cells (at least 1): (segments + 1)^2 vertices, 2 * segments^2 triangles. uv (0, 0) is at -x, -z.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int segments = 1);

/// A fuel gauge's bar: a box of `size` along x that starts empty, every vertex on its -x face, with one
/// blend shape, "Fill", that moves the +x half out to the full length: weight w shows w % of the bar,
/// filled from the -x end. 24 vertices, 12 triangles.
std::shared_ptr<Mesh> Gauge(Vector3 size = {1, 0.2f, 0.2f});

/// A bag lying flat: a sphere of `radius` squashed to a fifth of its height, with two blend shapes:
/// "Inflate" (0) blows it up into the full sphere (normals included), "Swell" (1) widens it by a fifth
/// across x and z. The vertices of Sphere.
std::shared_ptr<Mesh> Bag(float radius = 0.5f, int segments = 24);

}  // namespace eng::ProceduralMesh
