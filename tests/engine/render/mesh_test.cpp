/*
 * Checks mesh data rules, the generated shapes, and the component that chooses which mesh an
 * object shows. A mesh refuses arrays that do not fit together and raises its version number on a
 * change, so code that caches by mesh pointer can compare versions to see that the contents moved
 * on. The shape tests compare counts and boxes and then walk the triangles to check which way they
 * face. The filter tests build on both: a shape yields a mesh, an assigned mesh takes its place,
 * and a private copy can be taken from that.
 */
#include "engine/assets/type_registry.h"
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/assets/json_io.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/procedural_mesh.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Mesh;
using eng::Vector2;
using eng::Vector3;

// One triangle whose face normal points to -z: (0,1,0) x (1,0,0) = (0,0,-1). It uses all three
// vertices, so any shorter vertex array makes its indices invalid.
std::unique_ptr<Mesh> Triangle() {
  auto m = std::make_unique<Mesh>();
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2});
  return m;
}

TEST(MeshData, ArraysAreCheckedAndNothingChangesOnError) {
  auto owned = Triangle();
  Mesh& m = *owned;
  const auto version = m.Version();
  // Wrong lengths give invalid_argument: two indices are not a whole triangle, and one normal does
  // not cover three vertices. Wrong indices give out_of_range: 3 is one past the last vertex.
  EXPECT_THROW(m.SetTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(m.SetTriangles({0, 1, 3}), std::out_of_range);
  EXPECT_THROW(m.SetTriangles({0, -1, 2}), std::out_of_range);
  EXPECT_THROW(m.SetNormals({{0, 0, 1}}), std::invalid_argument);
  EXPECT_THROW(m.SetUvs({{0, 0}, {1, 1}}), std::invalid_argument);
  EXPECT_THROW(m.SetVertices({{0, 0, 0}, {1, 1, 1}}), std::out_of_range);  // triangle 0 uses vertex 2
  EXPECT_EQ(m.VertexCount(), 3);
  EXPECT_EQ(m.TriangleCount(), 1);
  // An unchanged version shows that the failed calls did not even mark the mesh as changed, so no
  // cache is rebuilt for nothing.
  EXPECT_EQ(m.Version(), version);
  m.SetNormals({});  // empty is always allowed
  EXPECT_GT(m.Version(), version);
}

TEST(MeshData, NewVertexCountDropsAttributesThatNoLongerFit) {
  auto owned = Triangle();
  Mesh& m = *owned;
  m.SetUvs({{0, 0}, {0, 1}, {1, 0}});
  m.RecalculateNormals();
  m.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});  // same count: attributes stay
  EXPECT_EQ(m.Uvs().size(), 3u);
  EXPECT_EQ(m.Normals().size(), 3u);
  // A fourth vertex has no uv or normal, so both arrays are dropped whole. The triangle stays,
  // since its indices 0 to 2 are still in range.
  m.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}});
  EXPECT_TRUE(m.Uvs().empty());
  EXPECT_TRUE(m.Normals().empty());
  EXPECT_EQ(m.TriangleCount(), 1);
}

TEST(MeshData, BoundsFollowTheVertices) {
  Mesh m;
  m.SetVertices({{-1, 0, 2}, {3, -2, 2}, {0, 4, 5}});
  // Each axis is taken separately: the minimum combines x from vertex 0 and y from vertex 1, so
  // this corner is not itself a vertex.
  EXPECT_TRUE(Vector3::Approx(m.GetBounds().min(), {-1, -2, 2}));
  EXPECT_TRUE(Vector3::Approx(m.GetBounds().max(), {3, 4, 5}));
  // The second value is the extents, half the size of the box, so this one reaches from -10 to 10.
  m.SetBounds({{0, 0, 0}, {10, 10, 10}});
  EXPECT_TRUE(Vector3::Approx(m.GetBounds().extents, {10, 10, 10}));
  m.SetVertices({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});  // an override lasts until the vertices change
  EXPECT_TRUE(Vector3::Approx(m.GetBounds().center, {2, 2, 2}));
  m.Clear();
  EXPECT_EQ(m.GetBounds(), eng::Bounds{});
}

TEST(MeshData, RecalculateNormalsWeighsTrianglesByArea) {
  // A fold along x = 0: a big triangle facing -z and a small one facing -x share vertices 0 and 1.
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {0, 0, 1}});
  // Cross products for the two triangles are (0,0,-4) and (-1,0,0), twice their areas in length.
  // Adding them without normalizing first gives (-1,0,-4), which is where the weighting comes
  // from; equal weights would give (-1,0,-1).
  m.SetTriangles({0, 1, 2, 0, 3, 1});
  m.RecalculateNormals();
  ASSERT_EQ(m.Normals().size(), 4u);
  EXPECT_TRUE(Vector3::Approx(m.Normals()[2], {0, 0, -1}));
  EXPECT_TRUE(Vector3::Approx(m.Normals()[3], {-1, 0, 0}));
  // Areas 2 and 0.5: the shared normal leans 4:1 towards -z.
  EXPECT_TRUE(Vector3::Approx(m.Normals()[0], Vector3{-1, 0, -4}.Normalized()));
  EXPECT_TRUE(Vector3::Approx(m.Normals()[0], m.Normals()[1]));
}

TEST(MeshData, CopyOwnsItsArrays) {
  auto owned = Triangle();
  Mesh& m = *owned;
  m.SetName("Tri");
  auto copy = Mesh::CopyOf(m);
  EXPECT_EQ(copy->GetName(), "Tri (Instance)");
  // Changing the copy must leave the source's vertices alone and must also move the copy's own
  // bounds.
  copy->SetVertices({{0, 0, 0}, {0, 5, 0}, {5, 0, 0}});
  EXPECT_TRUE(Vector3::Approx(m.Vertices()[1], {0, 1, 0}));
  EXPECT_TRUE(Vector3::Approx(copy->GetBounds().max(), {5, 5, 0}));
}

// Every shape: the documented counts and box, attributes for every vertex, unit normals, uvs in [0, 1],
// and every non-degenerate triangle wound clockwise from outside (its face normal points away from the
// centre and agrees with the vertex normals).
struct ShapeCase {
  const char* name;
  // Held as a function so that the mesh is built inside the loop, where a failure is reported
  // under the shape's name.
  std::function<std::shared_ptr<Mesh>()> build;
  int vertices;
  int triangles;
  Vector3 extents;
};

TEST(MeshProcedural, ShapesHaveTheirCountsBoundsAndOutwardFaces) {
  const float s3 = std::sqrt(3.0f);
  // The round shapes repeat one column at the seam: 24 segments give 25 columns. A sphere with 13
  // rows has 12 bands, and the two at the poles have one triangle per segment instead of two, so
  // 24 * (10 * 2 + 2) = 2 * 24 * 11. The box has 6 faces of 4 vertices. A capsule's height
  // includes its caps, so height 3 gives a y extent of 1.5; with height 1 and radius 1 the caps
  // alone set the extent to 1.
  const ShapeCase cases[] = {
      {"box", [] { return eng::ProceduralMesh::Box({2, 4, 6}); }, 24, 12, {1, 2, 3}},
      {"hexagon", [] { return eng::ProceduralMesh::HexagonalPrism(2, 0.5f); }, 38, 24, {2, 0.25f, s3}},
      {"sphere", [] { return eng::ProceduralMesh::Sphere(1.5f, 24); }, 25 * 13, 2 * 24 * 11, {1.5f, 1.5f, 1.5f}},
      {"sphere, few segments", [] { return eng::ProceduralMesh::Sphere(1, 4); }, 5 * 3, 2 * 4 * 1, {1, 1, 1}},
      {"capsule", [] { return eng::ProceduralMesh::Capsule(0.5f, 3, 24); }, 25 * 14, 4 * 24 * 6, {0.5f, 1.5f, 0.5f}},
      {"capsule, shorter than wide", [] { return eng::ProceduralMesh::Capsule(1, 1, 8); }, 9 * 6, 4 * 8 * 2,
       {1, 1, 1}},
      {"plane", [] { return eng::ProceduralMesh::Plane(4, 2, 3); }, 16, 18, {2, 0, 1}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Mesh> m = c.build();
    EXPECT_EQ(m->VertexCount(), c.vertices);
    EXPECT_EQ(m->TriangleCount(), c.triangles);
    EXPECT_TRUE(Vector3::Approx(m->GetBounds().center, {0, 0, 0}, 1e-5f)) << m->GetBounds();
    EXPECT_TRUE(Vector3::Approx(m->GetBounds().extents, c.extents, 1e-5f)) << m->GetBounds();
    ASSERT_EQ(m->Normals().size(), m->Vertices().size());
    ASSERT_EQ(m->Uvs().size(), m->Vertices().size());
    for (std::size_t i = 0; i < m->Vertices().size(); ++i) {
      EXPECT_NEAR(m->Normals()[i].Magnitude(), 1.0f, 1e-5f) << "vertex " << i;
      const Vector2 uv = m->Uvs()[i];
      EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "vertex " << i;
    }
    const auto& v = m->Vertices();
    const auto& t = m->Triangles();
    for (std::size_t k = 0; k < t.size(); k += 3) {
      const auto a = static_cast<std::size_t>(t[k]), b = static_cast<std::size_t>(t[k + 1]),
                 d = static_cast<std::size_t>(t[k + 2]);
      // With clockwise winding seen from outside, this cross product points outwards in the
      // engine's axes. Swapping the two edges would flip the sign of both checks below.
      const Vector3 face = Vector3::Cross(v[b] - v[a], v[d] - v[a]);
      // A triangle with no area has a zero cross product, and its dot products could not exceed 0.
      if (face.Magnitude() < 1e-6f) continue;  // the seam of a capsule with no cylinder
      const Vector3 centroid = (v[a] + v[b] + v[d]) / 3.0f;
      // The closed shapes are convex and centred on the origin, so a triangle's centroid also
      // points outwards. The plane runs through the origin, where that dot product would be 0, so
      // up is used instead. The name is wrapped in a string to compare text, not pointers.
      const Vector3 outward = std::string(c.name) == "plane" ? Vector3::Up() : centroid;
      EXPECT_GT(Vector3::Dot(face, outward), 0) << "triangle " << k / 3 << " faces inwards";
      EXPECT_GT(Vector3::Dot(face, m->Normals()[a]), 0) << "triangle " << k / 3 << " against its normals";
    }
  }
}

TEST(MeshProcedural, FlatShapesKeepTheirNormalsThroughRecalculateNormals) {
  for (auto m : {eng::ProceduralMesh::Box({1, 2, 3}), eng::ProceduralMesh::HexagonalPrism(1, 1),
                 eng::ProceduralMesh::Plane(2, 2, 2)}) {
    SCOPED_TRACE(m->GetName());
    // A copy, not a reference, because the next call overwrites the normals. The result matches
    // since faces that meet at an edge do not share vertices, so nothing is averaged across the
    // edge.
    const std::vector<Vector3> built = m->Normals();
    m->RecalculateNormals();
    for (std::size_t i = 0; i < built.size(); ++i)
      EXPECT_TRUE(Vector3::Approx(m->Normals()[i], built[i], 1e-5f)) << "vertex " << i;
  }
}

TEST(MeshProcedural, HexagonIsFlatTop) {
  auto m = eng::ProceduralMesh::HexagonalPrism(1, 1);
  // Corners on the x axis, flat edges across z: no vertex at (0, y, +-1), some at (+-1, y, 0).
  int onX = 0;
  for (const Vector3& p : m->Vertices()) {
    if (std::fabs(std::fabs(p.x) - 1) < 1e-6f && std::fabs(p.z) < 1e-6f) ++onX;
    // The radius runs from centre to corner, so the flat sides lie at sqrt(3) / 2, about 0.866. A
    // hexagon turned by 30 degrees would reach z = 1 and fail here.
    EXPECT_LE(std::fabs(p.z), std::sqrt(3.0f) / 2 + 1e-6f);
  }
  EXPECT_GT(onX, 0);
}

class MeshFilterTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::RegisterRenderTypes(); }
  eng::TestHost host_;
};

TEST_F(MeshFilterTest, ShapeMeshIsBuiltOnceAndRebuiltInPlaceWhenTheShapeChanges) {
  auto* f = host_.GetEngine().CreateGameObject("tile")->AddComponent<eng::MeshFilter>();
  // With neither a shape nor an assigned mesh there is nothing to build, and the result is null.
  EXPECT_EQ(f->GetSharedMesh(), nullptr);
  f->SetShape({.shape = eng::PrimitiveShape::Hexagon, .radius = 1, .height = 0.2f});
  Mesh* mesh = f->GetSharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->VertexCount(), 38);
  EXPECT_EQ(f->GetSharedMesh(), mesh);
  const auto version = mesh->Version();

  f->SetShape({.shape = eng::PrimitiveShape::Box});
  EXPECT_EQ(f->GetSharedMesh(), mesh);  // same object, so a back end cache keyed by it stays valid
  EXPECT_EQ(mesh->VertexCount(), 24);
  // The pointer did not change, so the higher version is what tells a cache that its data is out
  // of date.
  EXPECT_GT(mesh->Version(), version);
}

TEST_F(MeshFilterTest, AssignedMeshWinsAndOwnCopyIsSeparate) {
  auto* f = host_.GetEngine().CreateGameObject("car")->AddComponent<eng::MeshFilter>();
  f->SetShape({.shape = eng::PrimitiveShape::Box});
  std::shared_ptr<Mesh> assigned = eng::ProceduralMesh::Plane();
  f->SetSharedMesh(assigned);
  EXPECT_EQ(f->GetSharedMesh(), assigned.get());

  // Asking for the filter's own mesh makes a copy and puts it in place of the assigned one. The
  // second call returns the same copy, and the shared getter now returns it as well, so clearing
  // it leaves the assigned plane with its 4 vertices.
  Mesh* own = f->GetMesh();
  EXPECT_NE(own, assigned.get());
  EXPECT_EQ(f->GetMesh(), own);
  EXPECT_EQ(f->GetSharedMesh(), own);
  own->Clear();
  EXPECT_EQ(assigned->VertexCount(), 4);

  f->SetSharedMesh(static_cast<Mesh*>(nullptr));  // back to the shape
  // The box settings were kept while a mesh was assigned, so 24 vertices come back without setting
  // the shape again.
  EXPECT_EQ(f->GetSharedMesh()->VertexCount(), 24);
}

TEST_F(MeshFilterTest, ShapesAreWrittenByName) {
  eng::MeshFilter f;
  f.SetShape({.shape = eng::PrimitiveShape::Capsule, .radius = 0.25f, .height = 2, .segments = 8});
  const eng::Json json = eng::ToJson(f);
  EXPECT_EQ(json["shape"], "capsule");
  eng::MeshFilter back;
  eng::FromJson(json, back);
  EXPECT_TRUE(back.Shape() == f.Shape());

  try {
    eng::FromJson(eng::ParseJson(R"({"shape":"hex"})", "tile.tpl.json"), back);
    ADD_FAILURE() << "a misspelt shape was read";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Field(), "shape");
    // The message must list the accepted names, so whoever wrote "hex" can see "hexagon" in the
    // error itself.
    EXPECT_NE(e.Problem().find("\"hexagon\""), std::string::npos) << e.what();
  }
}

}  // namespace
