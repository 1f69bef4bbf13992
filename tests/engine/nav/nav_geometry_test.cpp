#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "nav_test_util.h"

namespace {

using eng::NavBakeResult;
using eng::Vector3;
using nav_test::NavFixture;

using NavGeometryTest = NavFixture;

// Two platforms 4 apart and a bridge between them: the bridge carries a path only when its collider would
// stand a walker at the bake, on a layer the caller asked for.
TEST_F(NavGeometryTest, BakesOnlyCollidersThatStandAWalker) {
  struct Case {
    std::string name;
    std::function<void(eng::BoxCollider&)> change;
    bool crosses;
  };
  const Case cases[] = {
      {"ground", [](eng::BoxCollider&) {}, true},
      {"on a kinematic body", [](eng::BoxCollider& b) { b.GetGameObject()->AddComponent<eng::Rigidbody>()->SetKinematic(true); }, true},
      {"trigger", [](eng::BoxCollider& b) { b.SetTrigger(true); }, false},
      {"other layer", [](eng::BoxCollider& b) { b.GetGameObject()->SetLayer(nav_test::kGround + 1); }, false},
      {"disabled", [](eng::BoxCollider& b) { b.SetEnabled(false); }, false},
      {"inactive", [](eng::BoxCollider& b) { b.GetGameObject()->SetActive(false); }, false},
      {"under an inactive parent",
       [this](eng::BoxCollider& b) {
         auto* parent = Child("parent", {});
         b.GetTransform()->SetParent(parent->GetTransform());
         parent->SetActive(false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLevel();
    Slab(0, 0, -3, {4, 0.5f, 6});  // z from -6 to 0
    Slab(0, 0, 7, {4, 0.5f, 6});   // z from 4 to 10
    eng::BoxCollider* bridge = Slab(0, 0, 2, {2, 0.5f, 4.2f});
    c.change(*bridge);
    ASSERT_EQ(Bake(), NavBakeResult::Baked);
    EXPECT_EQ(nav_.FindPath({0, 0, -4}, {0, 0, 8}).Found(), c.crosses);
    // The mesh is what was there at the bake: the bridge going away later changes nothing.
    bridge->GetGameObject()->SetActive(false);
    EXPECT_EQ(nav_.FindPath({0, 0, -4}, {0, 0, 8}).Found(), c.crosses);
  }
}

// Each kind of collider, placed, turned and scaled as the physics world would: its top is walkable at the
// right height, and along its length where it is long.
TEST_F(NavGeometryTest, EveryColliderShapeBakesItsTop) {
  struct Case {
    std::string name;
    std::function<eng::Collider*(eng::GameObject&)> make;
    Vector3 top;       // a point on the walkable top
    Vector3 from, to;  // a walk along it, or from == to for none
  };
  const Case cases[] = {
      {"box turned and scaled",
       [](eng::GameObject& g) {
         g.GetTransform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));
         g.GetTransform()->SetLocalScale({1, 1, 2});  // local z, 2 x 2 = 4 long, lies along world x
         auto* b = g.AddComponent<eng::BoxCollider>();
         b->SetSize({2, 0.5f, 2});
         return b;
       },
       {0, 0.25f, 0}, {-1.5f, 0.25f, 0}, {1.5f, 0.25f, 0}},
      {"box with a centre, scaled up",
       [](eng::GameObject& g) {
         g.GetTransform()->SetLocalScale({1, 2, 1});
         auto* b = g.AddComponent<eng::BoxCollider>();
         b->SetSize({3, 0.5f, 3});
         b->SetCenter({0, 1, 0});  // 2 up in the world
         return b;
       },
       {0, 2.5f, 0}, {}, {}},
      {"sphere",
       [](eng::GameObject& g) {
         g.GetTransform()->SetLocalScale({2, 1, 1});  // the largest axis scales the radius
         auto* s = g.AddComponent<eng::SphereCollider>();
         s->SetRadius(1.5f);
         return s;
       },
       {0, 3, 0}, {}, {}},
      {"capsule along x",
       [](eng::GameObject& g) {
         auto* c = g.AddComponent<eng::CapsuleCollider>();
         c->SetDirection(0);
         c->SetRadius(1.5f);
         c->SetHeight(10);
         return c;
       },
       {0, 1.5f, 0}, {-3, 1.5f, 0}, {3, 1.5f, 0}},
      {"capsule along z, stretched",
       [](eng::GameObject& g) {
         g.GetTransform()->SetLocalScale({1, 1, 2});
         auto* c = g.AddComponent<eng::CapsuleCollider>();
         c->SetDirection(2);
         c->SetRadius(1.5f);
         c->SetHeight(5);  // 10 long in the world
         return c;
       },
       {0, 1.5f, 0}, {0, 1.5f, -3}, {0, 1.5f, 3}},
      {"mirrored mesh",
       [](eng::GameObject& g) {
         g.GetTransform()->SetLocalScale({-3, 1, 3});
         g.AddComponent<eng::MeshFilter>()->SetSharedMesh(nav_test::HexPrism(1));
         return g.AddComponent<eng::MeshCollider>();
       },
       {0, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshLevel();
    eng::Collider* collider = c.make(*Child("shape", {}));

    // Convex shapes: every triangle faces away from the middle, or its top would count as a ceiling.
    if (!dynamic_cast<eng::MeshCollider*>(collider)) {
      eng::NavGeometry g;
      eng::AppendColliderTriangles(*collider, g);
      ASSERT_GT(g.TriangleCount(), 0);
      const Vector3 middle = collider->GetTransform()->GetPosition() +
                             Vector3::Scale(collider->GetCenter(), collider->GetTransform()->GetLossyScale());
      for (std::size_t i = 0; i < g.triangles.size(); i += 3) {
        const Vector3 a = g.vertices[static_cast<std::size_t>(g.triangles[i])];
        const Vector3 b = g.vertices[static_cast<std::size_t>(g.triangles[i + 1])];
        const Vector3 d = g.vertices[static_cast<std::size_t>(g.triangles[i + 2])];
        ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), (a + b + d) * (1.0f / 3) - middle), 0) << i / 3;
      }
    }

    ASSERT_EQ(Bake(), NavBakeResult::Baked);
    const auto onTop = nav_.FindNearest(c.top + Vector3{0, 0.5f, 0}, 0.7f);
    ASSERT_TRUE(onTop);
    EXPECT_NEAR(onTop->y, c.top.y, 0.15f);
    if (c.from.x != c.to.x || c.from.z != c.to.z) {
      EXPECT_TRUE(nav_.FindPath(c.from, c.to).Found());
    }
  }
}

}  // namespace
