#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/line_of_sight.h"
#include "framework/utils/utils_types.h"

namespace {

using Kestrin::Utils::LineOfSight;

constexpr int kObstacleLayer = 8;
constexpr int kOtherLayer = 9;
constexpr float kRadius = 5;

// Angle of a point around the viewer's origin, degrees, 0 along +z, 90 along +x.
float AngleOf(eng::Vector3 p) { return std::atan2(p.x, p.z) * eng::Mathf::Rad2Deg; }
float FlatDistance(eng::Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }

class LineOfSightTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;

  LineOfSight* MakeViewer(float viewAngle, float meshResolution = 1, bool withFilter = true) {
    eng::GameObject* g = eng::CreateGameObject("viewer");
    if (withFilter) g->AddComponent<eng::MeshFilter>();
    auto* los = g->AddComponent<LineOfSight>();
    los->viewRadius = kRadius;
    los->viewAngle = viewAngle;
    los->meshResolution = meshResolution;
    los->obstacleMask = 1 << kObstacleLayer;
    return los;
  }

  // A wall facing the viewer: an upright quad from x0 to x1 at depth z, 2 high around y = 0. A mesh collider,
  // because ray hits on triangles are exact, while those on Bullet's convex boxes can be off by millimetres,
  // which is more than the refinement steps near a border.
  eng::GameObject* Wall(float x0, float x1, float z, int layer = kObstacleLayer) {
    auto quad = std::make_shared<eng::Mesh>();
    quad->SetVertices({{x0, -1, z}, {x0, 1, z}, {x1, 1, z}, {x1, -1, z}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    eng::GameObject* g = eng::CreateGameObject("wall");
    g->SetLayer(layer);
    g->AddComponent<eng::MeshFilter>()->SetSharedMesh(quad);
    g->AddComponent<eng::MeshCollider>();
    return g;
  }

  static const eng::Mesh& MeshOf(const LineOfSight& los) {
    EXPECT_NE(los.viewMesh, nullptr);
    return *los.viewMesh;
  }
};

TEST_F(LineOfSightTest, OpenFanIsOneRayPerDegreeOnTheArc) {
  struct Row {
    const char* name;
    eng::Vector3 position;
    float yaw;
    float cutaway;
  };
  const Row rows[] = {
      {"at the origin", {0, 0, 0}, 0, 0},
      // Local vertices do not depend on where the viewer stands or faces.
      {"moved and turned", {10, 1, -4}, 90, 0},
      {"with cutaway", {0, 0, 0}, 0, 0.25f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LineOfSight* los = MakeViewer(90, 1);
    los->maskCutawayDst = row.cutaway;
    los->GetTransform()->SetPosition(row.position);
    los->GetTransform()->SetRotation(eng::Quaternion::Euler(0, row.yaw, 0));
    host.Step();

    const eng::Mesh& mesh = MeshOf(*los);
    ASSERT_EQ(mesh.VertexCount(), 92);  // 91 rays and the origin
    ASSERT_EQ(mesh.TriangleCount(), 90);
    EXPECT_EQ(mesh.Vertices()[0], eng::Vector3{});
    for (int i = 0; i < 91; ++i) {
      const eng::Vector3 v = mesh.Vertices()[static_cast<std::size_t>(i) + 1] - eng::Vector3{0, 0, row.cutaway};
      EXPECT_NEAR(FlatDistance(v), kRadius, 1e-3f) << "ray " << i;
      EXPECT_NEAR(v.y, 0, 1e-4f) << "ray " << i;
      EXPECT_NEAR(AngleOf(v), -45.0f + static_cast<float>(i), 1e-2f) << "ray " << i;
    }
    const std::vector<int>& tris = mesh.Triangles();
    for (int i = 0; i < 90; ++i) {
      const auto k = static_cast<std::size_t>(i) * 3;
      EXPECT_EQ(tris[k], 0);
      EXPECT_EQ(tris[k + 1], i + 1);
      EXPECT_EQ(tris[k + 2], i + 2);
    }
    EXPECT_EQ(mesh.Normals().size(), 92u);
    eng::DestroyImmediate(los->GetGameObject());
  }
}

TEST_F(LineOfSightTest, StepCountRoundsHalvesToEvenAndZeroStepsIsOneRayAhead) {
  struct Row {
    float viewAngle;
    float meshResolution;
    int steps;  // rays = steps + 1, except 0 steps: one ray
  };
  const Row rows[] = {
      {2.5f, 1, 2}, {3.5f, 1, 4}, {1.5f, 1, 2}, {45, 0.5f, 22}, {90, 1, 90},
      // Rounds to 0: a single ray straight ahead, not a division by zero.
      {0.5f, 1, 0}, {0.4f, 1, 0}, {90, 0, 0}, {-10, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.viewAngle << " x " << row.meshResolution);
    LineOfSight* los = MakeViewer(row.viewAngle, row.meshResolution);
    los->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 30, 0));
    host.Step();
    const eng::Mesh& mesh = MeshOf(*los);
    const int rays = row.steps == 0 ? 1 : row.steps + 1;
    ASSERT_EQ(mesh.VertexCount(), rays + 1);
    EXPECT_EQ(mesh.TriangleCount(), rays - 1);
    for (const eng::Vector3& v : mesh.Vertices()) {
      EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
    if (row.steps == 0) {
      EXPECT_TRUE(eng::Approx(mesh.Vertices()[1], {0, 0, kRadius}, 1e-3f));
    } else {
      // The fan still spans exactly the view angle, with steps of viewAngle / steps.
      EXPECT_NEAR(AngleOf(mesh.Vertices()[1]), -row.viewAngle / 2, 1e-2f);
      EXPECT_NEAR(AngleOf(mesh.Vertices()[2]), -row.viewAngle / 2 + row.viewAngle / static_cast<float>(row.steps),
                  1e-2f);
      EXPECT_NEAR(AngleOf(mesh.Vertices().back()), row.viewAngle / 2, 1e-2f);
    }
    eng::DestroyImmediate(los->GetGameObject());
  }
}

TEST_F(LineOfSightTest, WallEnteringTheFanAddsRefinedPointsAtItsBorder) {
  // The wall's left end at x = 1, z = 3: the border lies at atan(1/3) = 18.43 degrees, between the rays
  // at 18 (misses) and 19 (hits).
  Wall(1, 11, 3);
  LineOfSight* los = MakeViewer(90, 1);
  host.Step();

  const eng::Mesh& mesh = MeshOf(*los);
  ASSERT_EQ(mesh.VertexCount(), 91 + 2 + 1);
  ASSERT_EQ(mesh.TriangleCount(), 92);
  const float border = std::atan(1.0f / 3.0f) * eng::Mathf::Rad2Deg;
  const float tolerance = 1.0f / 16.0f;  // stepAngle / 2^edgeResolveIterations
  // Ray 18 degrees is point 63, so vertex 64; then the near-side and far-side points.
  const eng::Vector3 before = mesh.Vertices()[64];
  const eng::Vector3 pointA = mesh.Vertices()[65];
  const eng::Vector3 pointB = mesh.Vertices()[66];
  const eng::Vector3 after = mesh.Vertices()[67];
  EXPECT_NEAR(AngleOf(before), 18, 1e-2f);
  EXPECT_NEAR(AngleOf(after), 19, 1e-2f);
  EXPECT_LT(AngleOf(pointA), border);
  EXPECT_LE(border - AngleOf(pointA), tolerance);
  EXPECT_GT(AngleOf(pointB), border);
  EXPECT_LE(AngleOf(pointB) - border, tolerance);
  EXPECT_NEAR(FlatDistance(pointA), kRadius, 1e-3f);  // still misses
  EXPECT_NEAR(pointB.z, 3, 1e-3f);                    // on the wall's face
  EXPECT_NEAR(after.z, 3, 1e-3f);
  EXPECT_NEAR(mesh.Vertices().back().z, 3, 1e-3f);
}

TEST_F(LineOfSightTest, EdgePointsThatRefinementNeverSetAreLeftOut) {
  struct Row {
    const char* name;
    float wallRightEnd;  // the wall covers x from -10 to this, at z = 3
    int iterations;
    int addedPoints;
  };
  const float justBefore19 = 3 * std::tan(18.97f * eng::Mathf::Deg2Rad);
  const Row rows[] = {
      {"both sides reached", 1.0f, 4, 2},
      // Every probe lies before the border, so the far side keeps its zero point.
      {"far side never reached", justBefore19, 4, 1},
      {"no refinement at all", 1.0f, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::GameObject* wall = Wall(-10, row.wallRightEnd, 3);
    LineOfSight* los = MakeViewer(90, 1);
    los->edgeResolveIterations = row.iterations;
    host.Step();
    const eng::Mesh& mesh = MeshOf(*los);
    EXPECT_EQ(mesh.VertexCount(), 91 + row.addedPoints + 1);
    for (int i = 1; i < mesh.VertexCount(); ++i)
      EXPECT_GT(mesh.Vertices()[static_cast<std::size_t>(i)].SqrMagnitude(), 1.0f) << "vertex " << i;
    eng::DestroyImmediate(los->GetGameObject());
    eng::DestroyImmediate(wall);
  }
}

TEST_F(LineOfSightTest, EdgeRefinementMeasuresEveryProbeFromTheFirstRay) {
  // One wall running away at 30 degrees from (0, 0, 3): the hit distance grows steadily, 3 at 0 degrees
  // to 4.85 at 12, so there is no real border, only the threshold. Measured from the first ray, the near
  // side ends where the distance has grown by 0.5; measured from the last near probe instead, it would
  // creep on to the far ray.
  const eng::Vector3 along{0.5f, 0, 0.8660254f};
  const eng::Vector3 start = eng::Vector3{0, 0, 3} - along * 2;
  const eng::Vector3 end = eng::Vector3{0, 0, 3} + along * 8;
  auto quad = std::make_shared<eng::Mesh>();
  quad->SetVertices({start + eng::Vector3{0, -1, 0}, start + eng::Vector3{0, 1, 0}, end + eng::Vector3{0, 1, 0},
                     end + eng::Vector3{0, -1, 0}});
  quad->SetTriangles({0, 1, 2, 0, 2, 3});
  eng::GameObject* wall = eng::CreateGameObject("slanted wall");
  wall->SetLayer(kObstacleLayer);
  wall->AddComponent<eng::MeshFilter>()->SetSharedMesh(quad);
  wall->AddComponent<eng::MeshCollider>();

  LineOfSight* los = MakeViewer(90, 1);
  los->edgeDstThreshold = 0.5f;
  const LineOfSight::ViewCastInfo first = los->ViewCast(0);
  const LineOfSight::ViewCastInfo last = los->ViewCast(12);
  ASSERT_TRUE(first.hit && last.hit);
  EXPECT_NEAR(first.dst, 3, 1e-3f);
  EXPECT_GT(last.dst - first.dst, 1.5f);

  const LineOfSight::EdgeInfo edge = los->FindEdge(first, last);
  const float grownA = FlatDistance(edge.pointA) - first.dst;
  const float grownB = FlatDistance(edge.pointB) - first.dst;
  EXPECT_LE(grownA, 0.5f);
  EXPECT_GT(grownA, 0.4f);
  EXPECT_GT(grownB, 0.5f);
  EXPECT_LE(AngleOf(edge.pointB) - AngleOf(edge.pointA), 12.0f / 16 + 1e-3f);
}

TEST_F(LineOfSightTest, DistanceJumpBetweenTwoHitsIsAnEdgeButASmallOneIsNot) {
  // Near wall on the right, far wall behind it across the whole fan: rays jump from about 4 to 2 at the
  // near wall's left end, 14.4 degrees, between the rays at 14 and 15.
  Wall(-20, 20, 4);
  Wall(2 * std::tan(14.4f * eng::Mathf::Deg2Rad), 10, 2);
  LineOfSight* los = MakeViewer(60, 1);
  los->edgeDstThreshold = 0.5f;
  host.Step();
  EXPECT_EQ(MeshOf(*los).VertexCount(), 61 + 2 + 1);

  // Once the threshold exceeds the jump, the same scene has no edge.
  los->edgeDstThreshold = 3;
  host.Step();
  EXPECT_EQ(MeshOf(*los).VertexCount(), 61 + 1);
}

TEST_F(LineOfSightTest, RaysStopOnlyAtTheObstacleLayersOfAnyColliderKind) {
  // A box this time; its hits are good to a few millimetres.
  eng::GameObject* box = eng::CreateGameObject("box");
  box->SetLayer(kOtherLayer);
  box->GetTransform()->SetPosition({0, 0, 3.5f});
  box->AddComponent<eng::BoxCollider>()->SetSize({40, 2, 1});
  LineOfSight* los = MakeViewer(10, 1);
  host.Step();
  for (int i = 1; i < MeshOf(*los).VertexCount(); ++i)
    EXPECT_NEAR(FlatDistance(MeshOf(*los).Vertices()[static_cast<std::size_t>(i)]), kRadius, 1e-3f);

  los->obstacleMask |= 1 << kOtherLayer;
  host.Step();
  for (int i = 1; i < MeshOf(*los).VertexCount(); ++i)
    EXPECT_NEAR(MeshOf(*los).Vertices()[static_cast<std::size_t>(i)].z, 3, 1e-2f);
}

TEST_F(LineOfSightTest, TheSameMeshIsRebuiltEveryFrameAfterObjectsMoved) {
  // Moves the wall in the regular per-frame call: the late-frame fan must already see it.
  struct Mover : eng::Component {
    ENG_COMPONENT(Mover)
    eng::Transform* target = nullptr;
    eng::Vector3 to{};
    void OnFrame() override { target->SetPosition(to); }
  };
  eng::GameObject* wall = Wall(-20, 20, 3);
  LineOfSight* los = MakeViewer(20, 1);
  host.Step();
  const eng::Mesh* first = los->viewMesh.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "View Mesh");
  EXPECT_EQ(los->viewMeshFilter.Get(), los->GetComponent<eng::MeshFilter>());
  EXPECT_EQ(los->viewMeshFilter->GetSharedMesh(), first);
  EXPECT_NEAR(first->Vertices()[11].z, 3, 1e-3f);

  auto* mover = eng::CreateGameObject("mover")->AddComponent<Mover>();
  mover->target = wall->GetTransform();
  mover->to = {0, 0, 100};
  host.Step();
  EXPECT_EQ(los->viewMesh.get(), first);
  EXPECT_NEAR(first->Vertices()[11].z, kRadius, 1e-3f);
}

TEST_F(LineOfSightTest, DirectionsAreInTheHorizontalPlaneFromPlusZ) {
  LineOfSight* los = MakeViewer(90, 1);
  los->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(eng::Approx(los->DirFromAngle(0, true), {0, 0, 1}, 1e-5f));
  EXPECT_TRUE(eng::Approx(los->DirFromAngle(90, true), {1, 0, 0}, 1e-5f));
  // Local angles add the object's yaw.
  EXPECT_TRUE(eng::Approx(los->DirFromAngle(0, false), {1, 0, 0}, 1e-5f));
  EXPECT_TRUE(eng::Approx(los->DirFromAngle(90, false), {0, 0, -1}, 1e-5f));
}

TEST_F(LineOfSightTest, WithoutAMeshFilterTheFanIsBuiltAndTheObjectNamed) {
  LineOfSight* los = MakeViewer(90, 1, false);
  host.Step(2);
  EXPECT_EQ(MeshOf(*los).VertexCount(), 92);
  bool named = false;
  for (const auto& entry : host.Logs().Entries())
    if (entry.type == eng::LogType::Error && entry.message.find("\"viewer\"") != std::string::npos) named = true;
  EXPECT_TRUE(named);
}

TEST_F(LineOfSightTest, ContentSetsTheEditorFieldsAndTheFanDraws) {
  Kestrin::Utils::RegisterUtilsTypes();
  auto tpl = eng::Template::FromJson(eng::ParseJson(R"({
    "name": "Guard", "components": [
      {"$type": "MeshFilter"},
      {"$type": "LineOfSight", "viewRadius": 8, "viewAngle": 60, "obstacleMask": 256, "edgeResolveIterations": 3,
       "meshResolution": 2, "edgeDstThreshold": 0.25, "maskCutawayDst": 0.1}]})",
                                                    "Guard.tpl.json"),
                                     "Guard.tpl.json");
  eng::CheckTemplate(*tpl);
  eng::GameObject* guard = eng::Instantiate(*tpl);
  auto* los = guard->GetComponent<LineOfSight>();
  ASSERT_NE(los, nullptr);
  EXPECT_EQ(los->viewRadius, 8);
  EXPECT_EQ(los->viewAngle, 60);
  EXPECT_EQ(los->obstacleMask, 256);
  EXPECT_EQ(los->edgeResolveIterations, 3);
  EXPECT_EQ(los->meshResolution, 2);
  EXPECT_EQ(los->edgeDstThreshold, 0.25f);
  EXPECT_EQ(los->maskCutawayDst, 0.1f);
  host.Step();
  EXPECT_EQ(MeshOf(*los).VertexCount(), 122);
  EXPECT_EQ(guard->GetComponent<eng::MeshFilter>()->GetSharedMesh(), los->viewMesh.get());
}

}  // namespace
