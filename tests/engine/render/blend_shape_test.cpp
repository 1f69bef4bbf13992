// Blend shapes: targets on meshes, weights on skinned mesh renderers, and the blended mesh they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Mesh;
using eng::SkinnedMeshRenderer;
using eng::Vector3;

// One triangle whose target lifts every vertex by (0, 2, 0) and pushes the first along x by 4.
std::shared_ptr<Mesh> Triangle() {
  auto mesh = std::make_shared<Mesh>();
  // The target's rows are offsets, not positions. At weight 100 the second vertex goes from (0, 1,
  // 0) to (0, 3, 0), and the third keeps its x of 1.
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2});
  mesh->AddBlendShape("Lift", {{4, 2, 0}, {0, 2, 0}, {0, 2, 0}});
  return mesh;
}

class BlendShapes : public ::testing::Test {
 protected:
  void SetUp() override { eng::RegisterRenderTypes(); }
  SkinnedMeshRenderer* NewRenderer(std::shared_ptr<Mesh> mesh) {
    auto* r = host_.GetEngine().CreateGameObject("Skin")->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMaterial(std::make_shared<eng::Material>("Game/Tile"));
    // The mesh is shared, not copied, so a test that keeps its own pointer can change the mesh
    // afterwards and see the renderer follow.
    r->SetSharedMesh(std::move(mesh));
    return r;
  }
  eng::TestHost host_;
};

TEST_F(BlendShapes, WeightsGiveTheBaseTheHalfwayAndTheTargetVertices) {
  SkinnedMeshRenderer* r = NewRenderer(Triangle());
  struct Case {
    float weight;
    Vector3 first, second;
  };
  // A weight is a percentage of the offset, added to the base. At 50 the first vertex moves by
  // half of (4, 2, 0), to (2, 1, 0), and the second rises by 1, from y 1 to y 2.
  const Case cases[] = {{0, {0, 0, 0}, {0, 1, 0}}, {50, {2, 1, 0}, {0, 2, 0}}, {100, {4, 2, 0}, {0, 3, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    r->SetBlendShapeWeight(0, c.weight);
    const Mesh* drawn = r->GetDrawnMesh();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(eng::Approx(drawn->Vertices()[0], c.first));
    EXPECT_TRUE(eng::Approx(drawn->Vertices()[1], c.second));
    // The bounds have to follow the blend too. The third vertex holds the largest x at 1 until the
    // first passes it, at 2 and then 4; the second vertex is the highest at each of these weights.
    EXPECT_TRUE(eng::Approx(drawn->GetBounds().max(), {c.first.x > 1 ? c.first.x : 1, c.second.y, 0}));
  }
  // Back at 0 it draws the shared mesh itself, so unweighted renderers batch with each other.
  r->SetBlendShapeWeight(0, 0);
  EXPECT_EQ(r->GetDrawnMesh(), r->GetSharedMesh());
  EXPECT_EQ(r->GetSharedMesh()->Vertices()[0], (Vector3{0, 0, 0})) << "blending leaves the shared mesh alone";
}

TEST_F(BlendShapes, WeightsAreKeptBetweenNoneAndFullAndBadIndexesChangeNothing) {
  auto mesh = Triangle();
  mesh->AddBlendShape("Push", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  SkinnedMeshRenderer* r = NewRenderer(mesh);
  struct Case {
    float given, kept;
  };
  // NaN needs its own row because it compares false with both limits, so a plain std::clamp would
  // hand it back unchanged.
  const Case cases[] = {{-5, 0}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}, {37.5f, 37.5f}};
  for (const Case& c : cases) {
    r->SetBlendShapeWeight(1, c.given);
    EXPECT_EQ(r->GetBlendShapeWeight(1), c.kept) << c.given;
  }
  // Both targets add up.
  r->SetBlendShapeWeight(0, 50);
  r->SetBlendShapeWeight(1, 100);
  // The second vertex starts at y 1, gains half of Lift's 2 and all of Push's z, which gives (0,
  // 2, 1).
  EXPECT_TRUE(eng::Approx(r->GetDrawnMesh()->Vertices()[1], {0, 2, 1}));

  const Mesh* before = r->GetDrawnMesh();
  // The version is read once the drawn mesh is up to date with both weights, so a later difference
  // could only come from the two refused calls.
  const auto version = before->Version();
  r->SetBlendShapeWeight(2, 10);
  r->SetBlendShapeWeight(-1, 10);
  EXPECT_EQ(host_.Logs().Count(eng::LogType::Error, "no blend shape 2 (the mesh has 2)"), 1);
  EXPECT_EQ(host_.Logs().Count(eng::LogType::Error, "no blend shape -1"), 1);
  EXPECT_EQ(r->GetBlendShapeWeight(2), 0);
  EXPECT_EQ(r->GetDrawnMesh()->Version(), version) << "nothing to blend again";
  EXPECT_EQ(r->GetBlendShapeWeight(7), 0) << "an index never set reads 0";
}

TEST_F(BlendShapes, TheBlendedMeshFollowsAChangedSourceMesh) {
  auto mesh = Triangle();
  SkinnedMeshRenderer* r = NewRenderer(mesh);
  r->SetBlendShapeWeight(0, 100);
  ASSERT_TRUE(eng::Approx(r->GetDrawnMesh()->Vertices()[1], {0, 3, 0}));
  mesh->SetVertices({{0, 0, 0}, {0, 5, 0}, {1, 0, 0}});  // same count: the target stays
  // The weight is not set again here. The changed source alone must cause a new blend: 5 from the
  // new vertex plus the full offset of 2.
  EXPECT_TRUE(eng::Approx(r->GetDrawnMesh()->Vertices()[1], {0, 7, 0}));
  // Another mesh without targets: drawn as it is.
  r->SetSharedMesh(eng::ProceduralMesh::Box());
  // The weight of 100 was never taken back by the test, but the box has no target for it to act
  // on.
  EXPECT_EQ(r->GetDrawnMesh(), r->GetSharedMesh());
}

TEST(BlendShapeTargets, CountsAndNamesAreCheckedAndANewVertexCountDropsThem) {
  auto mesh = Triangle();
  EXPECT_THROW(mesh->AddBlendShape("Short", {{0, 0, 0}}), std::invalid_argument);
  // Three vertex offsets match the mesh, but a single normal offset does not. Normal offsets may
  // be left out, as Triangle does, but not given in part.
  EXPECT_THROW(mesh->AddBlendShape("Normals", {{}, {}, {}}, {{0, 1, 0}}), std::invalid_argument);
  EXPECT_THROW(mesh->AddBlendShape("Lift", {{}, {}, {}}), std::invalid_argument) << "names are unique";
  // None of the three refused calls may leave a target behind, so only Lift is counted.
  EXPECT_EQ(mesh->BlendShapeCount(), 1);
  EXPECT_EQ(mesh->GetBlendShapeIndex("Lift"), 0);
  EXPECT_EQ(mesh->GetBlendShapeIndex("Nope"), -1);

  EXPECT_EQ(Mesh::CopyOf(*mesh)->BlendShapeCount(), 1);
  // Indices 1 and 2 would point past a mesh of one vertex, so the triangles go before the vertices
  // shrink.
  mesh->SetTriangles({});
  mesh->SetVertices({{0, 0, 0}});
  EXPECT_EQ(mesh->BlendShapeCount(), 0);
}

TEST(BlendShapeTargets, TheGaugeFillsFromItsEndAndTheBagInflatesIntoTheSphere) {
  const auto gauge = eng::ProceduralMesh::Gauge({2, 0.2f, 0.2f});
  ASSERT_EQ(gauge->GetBlendShapeIndex("Fill"), 0);
  std::vector<Vector3> vertices, normals;
  // The gauge is 2 long and centred, from x -1 to 1. The low end stays put while the high end
  // moves: -1 at weight 0, 0 at 50 and 1 at 100.
  for (const float w : {0.0f, 50.0f, 100.0f}) {
    gauge->Blend(std::vector<float>{w}, vertices, normals);
    float lo = 1e9f, hi = -1e9f;
    for (const Vector3& v : vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
    }
    EXPECT_FLOAT_EQ(lo, -1) << w;
    EXPECT_FLOAT_EQ(hi, -1 + 2 * w / 100) << w;
  }
  // The vectors are filled anew by each Blend, so this looks at the normals of the last pass, at
  // full weight.
  EXPECT_EQ(normals, gauge->Normals()) << "the faces keep facing their way";

  const auto bag = eng::ProceduralMesh::Bag(0.5f, 12);
  const auto sphere = eng::ProceduralMesh::Sphere(0.5f, 12);
  ASSERT_EQ(bag->GetBlendShapeIndex("Inflate"), 0);
  EXPECT_NEAR(bag->GetBounds().size().y, 0.2f, 1e-5f) << "flat at rest";
  bag->Blend(std::vector<float>{100}, vertices, normals);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Vertices are compared index by index, so the bag and the sphere must list theirs in the same
    // order when built with the same arguments.
    ASSERT_TRUE(eng::Approx(vertices[i], sphere->Vertices()[i], 1e-5f)) << i;
    ASSERT_TRUE(eng::Approx(normals[i], sphere->Normals()[i], 1e-4f)) << i;
  }
}

TEST_F(BlendShapes, ContentGivesTheShapeAndTheWeightsWithinTheirRange) {
  SkinnedMeshRenderer r;
  eng::FromJson(eng::ParseJson(R"({"shape": "gauge", "size": {"x": 2, "y": 0.2, "z": 0.2},
                                  "blendShapeWeights": [25]})",
                               "Fuel.tpl.json"),
                r);
  EXPECT_EQ(r.GetBlendShapeWeight(0), 25);
  // A quarter of the gauge's length of 2 is 0.5.
  EXPECT_EQ(r.GetDrawnMesh()->GetBounds().size().x, 0.5f);
  EXPECT_EQ(eng::ToJson(r)["blendShapeWeights"], eng::ParseJson("[25.0]", "x"));
  try {
    // Content is stricter than SetBlendShapeWeight, which turns 150 into 100: a weight of 101 in a
    // file is an error. The exception is caught by hand so that the field it names, down to the
    // list index, can be checked.
    eng::FromJson(eng::ParseJson(R"({"blendShapeWeights": [101]})", "Fuel.tpl.json"), r);
    ADD_FAILURE() << "a weight past 100 was read";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Field(), "blendShapeWeights[0]");
  }
}

}  // namespace
