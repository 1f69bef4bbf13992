#include "engine/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace eng::ProceduralMesh {

namespace {

struct Builder {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;

  int Add(Vector3 p, Vector3 n, Vector2 uv) {
    vertices.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
  /// Corners clockwise seen from the front: bottom-left, top-left, top-right, bottom-right.
  void Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

/// Rows of a surface of revolution around y joined into bands; the first and last rows may be poles, whose
/// zero-area triangles are left out.
void JoinRows(Builder& b, int rows, int segments, bool topPole, bool bottomPole) {
  const int stride = segments + 1;
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j < segments; ++j) {
      // Seen from outside, the angle grows to the right and row i lies above row i + 1.
      const int topLeft = i * stride + j;
      const int topRight = topLeft + 1;
      const int bottomLeft = topLeft + stride;
      const int bottomRight = bottomLeft + 1;
      if (!(topPole && i == 0)) b.Triangle(bottomLeft, topLeft, topRight);
      if (!(bottomPole && i + 2 == rows)) b.Triangle(bottomLeft, topRight, bottomRight);
    }
  }
}

/// One row of a surface of revolution: the ring of a sphere of `radius` at polar angle `phi` (0 at the top),
/// lifted by `yOffset`; v runs from 0 at the bottom to 1 at the top of `totalHeight`.
void Row(Builder& b, int segments, float radius, float phi, float yOffset, float totalHeight) {
  const float sinPhi = std::sin(phi);
  const float cosPhi = std::cos(phi);
  for (int j = 0; j <= segments; ++j) {
    const float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
    const Vector3 n{sinPhi * std::cos(theta), cosPhi, sinPhi * std::sin(theta)};
    const Vector3 p = n * radius + Vector3{0, yOffset, 0};
    const float v = totalHeight > 0 ? Mathf::Clamp01((p.y + totalHeight * 0.5f) / totalHeight) : 0.5f;
    b.Add(p, n, {static_cast<float>(j) / static_cast<float>(segments), v});
  }
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size) {
  const Vector3 h = size * 0.5f;
  struct Face {
    Vector3 normal, up;
  };
  const Face faces[] = {{Vector3::Right(), Vector3::Up()},   {Vector3::Left(), Vector3::Up()},
                        {Vector3::Up(), Vector3::Forward()}, {Vector3::Down(), Vector3::Back()},
                        {Vector3::Forward(), Vector3::Up()}, {Vector3::Back(), Vector3::Up()}};
  Builder b;
  for (const Face& f : faces) {
    // Looking at the face from outside (along -normal), right = up x forward in a left-handed space.
    const Vector3 right = Vector3::Cross(f.up, f.normal * -1.0f);
    const Vector3 c = Vector3::Scale(f.normal, h);
    const Vector3 r = Vector3::Scale(right, h);
    const Vector3 u = Vector3::Scale(f.up, h);
    const int a = b.Add(c - r - u, f.normal, {0, 0});
    const int tl = b.Add(c - r + u, f.normal, {0, 1});
    const int tr = b.Add(c + r + u, f.normal, {1, 1});
    const int br = b.Add(c + r - u, f.normal, {1, 0});
    b.Quad(a, tl, tr, br);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> HexagonalPrism(float radius, float height) {
  const float y = height * 0.5f;
  Vector3 corner[7];
  for (int k = 0; k <= 6; ++k) {
    const float a = Mathf::Deg2Rad * 60.0f * static_cast<float>(k % 6);
    corner[k] = {radius * std::cos(a), 0, radius * std::sin(a)};
  }
  auto capUv = [&](Vector3 p) {
    return radius > 0 ? Vector2{p.x / (2 * radius) + 0.5f, p.z / (2 * radius) + 0.5f} : Vector2{0.5f, 0.5f};
  };
  Builder b;
  // Seen from above x points right and z up, so the corners run anticlockwise; the caps take them reversed.
  for (float side : {1.0f, -1.0f}) {
    const Vector3 n{0, side, 0};
    const int centre = b.Add({0, y * side, 0}, n, {0.5f, 0.5f});
    for (int k = 0; k < 6; ++k) {
      const Vector3 p{corner[k].x, y * side, corner[k].z};
      b.Add(p, n, capUv(p));
    }
    for (int k = 0; k < 6; ++k) {
      const int here = centre + 1 + k;
      const int next = centre + 1 + (k + 1) % 6;
      if (side > 0) {
        b.Triangle(centre, next, here);
      } else {
        b.Triangle(centre, here, next);
      }
    }
  }
  for (int k = 0; k < 6; ++k) {
    const float a = Mathf::Deg2Rad * (60.0f * static_cast<float>(k) + 30.0f);
    const Vector3 n{std::cos(a), 0, std::sin(a)};
    const float u0 = static_cast<float>(k) / 6.0f;
    const float u1 = static_cast<float>(k + 1) / 6.0f;
    // From outside, the next corner is to the right.
    const int bl = b.Add(corner[k] + Vector3{0, -y, 0}, n, {u0, 0});
    const int tl = b.Add(corner[k] + Vector3{0, y, 0}, n, {u0, 1});
    const int tr = b.Add(corner[k + 1] + Vector3{0, y, 0}, n, {u1, 1});
    const int br = b.Add(corner[k + 1] + Vector3{0, -y, 0}, n, {u1, 0});
    b.Quad(bl, tl, tr, br);
  }
  return b.Finish("Hexagon");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments) {
  segments = std::max(3, segments);
  const int stacks = std::max(2, segments / 2);
  Builder b;
  for (int i = 0; i <= stacks; ++i)
    Row(b, segments, radius, Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks), 0, 2 * radius);
  JoinRows(b, stacks + 1, segments, true, true);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
  segments = std::max(3, segments);
  const int stacks = std::max(1, segments / 4);
  const float total = std::max(height, 2 * radius);
  const float half = total * 0.5f - radius;  // half the cylinder
  Builder b;
  for (int i = 0; i <= stacks; ++i)
    Row(b, segments, radius, 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks), half, total);
  for (int i = 0; i <= stacks; ++i)
    Row(b, segments, radius, 0.5f * Mathf::PI * (1.0f + static_cast<float>(i) / static_cast<float>(stacks)), -half,
        total);
  JoinRows(b, 2 * stacks + 2, segments, true, true);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int segments) {
  segments = std::max(1, segments);
  const int stride = segments + 1;
  Builder b;
  for (int iz = 0; iz <= segments; ++iz) {
    for (int ix = 0; ix <= segments; ++ix) {
      const float u = static_cast<float>(ix) / static_cast<float>(segments);
      const float v = static_cast<float>(iz) / static_cast<float>(segments);
      b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
    }
  }
  // Seen from above x points right and z up.
  for (int iz = 0; iz < segments; ++iz) {
    for (int ix = 0; ix < segments; ++ix) {
      const int bl = iz * stride + ix;
      b.Quad(bl, bl + stride, bl + stride + 1, bl + 1);
    }
  }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Gauge(Vector3 size) {
  std::shared_ptr<Mesh> mesh = Box(size);
  mesh->SetName("Gauge");
  std::vector<Vector3> empty = mesh->Vertices();
  std::vector<Vector3> fill(empty.size());
  for (std::size_t i = 0; i < empty.size(); ++i) {
    if (empty[i].x <= 0) continue;
    empty[i].x = -size.x * 0.5f;
    fill[i] = {size.x, 0, 0};
  }
  // Same count: the faces keep their normals and uvs, which stay right as the bar grows.
  mesh->SetVertices(std::move(empty));
  mesh->AddBlendShape("Fill", std::move(fill));
  return mesh;
}

std::shared_ptr<Mesh> Bag(float radius, int segments) {
  constexpr float kFlat = 0.2f;
  constexpr float kSwell = 0.2f;
  std::shared_ptr<Mesh> mesh = Sphere(radius, segments);
  mesh->SetName("Bag");
  const std::vector<Vector3> round = mesh->Vertices();
  const std::vector<Vector3> roundNormals = mesh->Normals();
  std::vector<Vector3> flat(round.size()), flatNormals(round.size()), dv(round.size()), dn(round.size());
  for (std::size_t i = 0; i < round.size(); ++i) {
    flat[i] = {round[i].x, round[i].y * kFlat, round[i].z};
    // An ellipsoid's normal: the sphere's with y divided by the squash.
    flatNormals[i] = Vector3{roundNormals[i].x, roundNormals[i].y / kFlat, roundNormals[i].z}.Normalized();
    dv[i] = round[i] - flat[i];
    dn[i] = roundNormals[i] - flatNormals[i];
  }
  mesh->SetVertices(std::move(flat));
  mesh->SetNormals(std::move(flatNormals));
  mesh->AddBlendShape("Inflate", std::move(dv), std::move(dn));
  // Wider at the sides, so an airbag can swell past round as it blows up.
  std::vector<Vector3> swell(round.size());
  for (std::size_t i = 0; i < round.size(); ++i) swell[i] = {round[i].x * kSwell, 0, round[i].z * kSwell};
  mesh->AddBlendShape("Swell", std::move(swell));
  return mesh;
}

}  // namespace eng::ProceduralMesh
