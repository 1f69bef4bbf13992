/*
 * Covers the Extensions helpers that work on transforms, hierarchies and components: limiting and
 * setting angles, converting points, listing and destroying children, and adding, removing and
 * finding components by type. The fixture owns a FrameworkHost, and objects made through Make live
 * in it. Limits apply to angles wrapped around zero, while angles are read back from 0 up to 360,
 * so a limit of -5 is seen as 355. Deferred destruction takes effect only when the host steps,
 * which is why several tests check before and after a step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/extensions.h"

namespace {

struct Marker : eng::Component {
  ENG_COMPONENT(Marker)
};
struct Other : eng::Component {
  ENG_COMPONENT(Other)
};
// Derives from Marker: exact-type lookups must not take it for one.
struct SpecialMarker : Marker {
  ENG_COMPONENT(SpecialMarker)
};

class ExtensionsTransformTest : public ::testing::Test {
 protected:
  // This body runs after the host member has been built. Only the types that the tests look up by
  // name are registered; SpecialMarker is used through the template forms alone.
  ExtensionsTransformTest() {
    ENG_REGISTER_COMPONENT(Marker);
    ENG_REGISTER_COMPONENT(Other);
  }

  Kestrin::FrameworkHost host;

  // Without a parent the object becomes a root. The transform belongs to its game object, so the
  // returned pointer is good only while that object lives.
  static eng::Transform* Make(const std::string& name, eng::Transform* parent = nullptr) {
    eng::GameObject* g = eng::CreateGameObject(name);
    if (parent) g->GetTransform()->SetParent(parent, false);
    return g->GetTransform();
  }
};

TEST_F(ExtensionsTransformTest, LocalConstraintWrapsThenClamps) {
  eng::Transform* t = Make("t");
  t->SetLocalEulerAngles({0, 350, 0});  // -10 once wrapped
  // -10 is clamped to -5, which reads back as 355. Clamping 350 without wrapping it first would
  // give 5, on the wrong side of zero.
  Extensions::ConstraintLocalRotation(t, 45, 5, 45);
  EXPECT_NEAR(t->GetLocalEulerAngles().y, 355.0f, 1e-3f);

  t->SetLocalEulerAngles({30, 20, 0});
  Extensions::ConstraintLocalRotation(t, 45, 45, 45);  // inside the limits: unchanged
  EXPECT_TRUE(eng::Approx(t->GetLocalEulerAngles(), {30, 20, 0}, 1e-3f));
}

TEST_F(ExtensionsTransformTest, OneAxisConstraintKeepsTheOtherAngles) {
  eng::Transform* t = Make("t");
  // The y angle of 200 is far from zero on purpose: the x and z limits must leave it alone until
  // its own limit is applied.
  t->SetLocalEulerAngles({80, 200, 10});
  Extensions::ConstraintLocalRotationX(t, 30);
  EXPECT_TRUE(eng::Approx(t->GetLocalEulerAngles(), {30, 200, 10}, 1e-3f));
  Extensions::ConstraintLocalRotationZ(t, 5);
  EXPECT_TRUE(eng::Approx(t->GetLocalEulerAngles(), {30, 200, 5}, 1e-3f));
  Extensions::ConstraintLocalRotationY(t, 90);  // 200 wraps to -160, clamped to -90
  // The clamped -90 reads back as 270.
  EXPECT_TRUE(eng::Approx(t->GetLocalEulerAngles(), {30, 270, 5}, 1e-3f));
}

TEST_F(ExtensionsTransformTest, WorldConstraintWorksOnWorldAngles) {
  eng::Transform* parent = Make("parent");
  parent->SetLocalEulerAngles({0, 90, 0});
  eng::Transform* child = Make("child", parent);
  child->SetLocalEulerAngles({0, 40, 0});  // 130 in the world
  // The world angle of 130 is cut to 100. As the parent contributes 90, the child's local angle
  // has to become 10, not 100.
  Extensions::ConstraintRotation(child, 10, 100, 10);
  EXPECT_NEAR(Extensions::GetRotationY(child), 100.0f, 1e-3f);
  EXPECT_NEAR(Extensions::GetLocalRotationY(child), 10.0f, 1e-3f);
}

TEST_F(ExtensionsTransformTest, SingleAngleAccessors) {
  eng::Transform* t = Make("t");
  t->SetLocalEulerAngles({10, 20, 30});
  Extensions::SetLocalRotationY(t, 50);
  EXPECT_TRUE(eng::Approx(t->GetLocalEulerAngles(), {10, 50, 30}, 1e-3f));
  EXPECT_NEAR(Extensions::GetLocalRotationX(t), 10, 1e-3f);
  EXPECT_NEAR(Extensions::GetRotationZ(t), 30, 1e-3f);
  Extensions::SetLocalRotationX(t, 0);
  Extensions::SetLocalRotationZ(t, 0);
  EXPECT_TRUE(eng::Approx(t->GetLocalEulerAngles(), {0, 50, 0}, 1e-3f));
  Extensions::ResetLocalRotation(t);
  // Compared exactly, because the reset has to leave the identity itself and not something close
  // to it.
  EXPECT_EQ(t->GetLocalRotation(), eng::Quaternion::Identity());

  eng::Transform* child = Make("child", t);
  t->SetLocalEulerAngles({0, 90, 0});
  // The parent is turned by 90, so a world rotation of identity means that the child has to turn
  // the other way. Resetting only the local rotation would leave it at 90.
  Extensions::ResetRotation(child);
  EXPECT_NEAR(eng::Quaternion::Angle(child->GetRotation(), eng::Quaternion::Identity()), 0, 1e-3f);
}

TEST_F(ExtensionsTransformTest, LocalAndWorldPointsRoundTrip) {
  const eng::Vector3 origin{1, 2, 3};
  const eng::Quaternion turn = eng::Quaternion::Euler(0, 90, 0);
  // A quarter turn about y takes the z axis to the x axis, so (0, 0, 1) becomes (1, 0, 0), and
  // adding the origin gives (2, 2, 3).
  const eng::Vector3 world = Extensions::LocalToWorld({0, 0, 1}, origin, turn);
  EXPECT_TRUE(eng::Approx(world, {2, 2, 3}));
  EXPECT_TRUE(eng::Approx(Extensions::WorldToLocal(world, origin, turn), {0, 0, 1}));

  eng::Transform* t = Make("origin");
  t->SetPosition(origin);
  t->SetRotation(turn);
  t->SetLocalScale({2, 2, 2});
  // The same point is first doubled by the scale, turned to (2, 0, 0) and moved to (3, 2, 3). The
  // form with an origin and a rotation has no scale to apply.
  EXPECT_TRUE(eng::Approx(Extensions::LocalToWorld({0, 0, 1}, t), {3, 2, 3}));  // scale counts here
}

TEST_F(ExtensionsTransformTest, ChildrenInSiblingOrderAndTheirDestruction) {
  eng::Transform* root = Make("root");
  eng::Transform* a = Make("a", root);
  eng::Transform* b = Make("b", root);
  eng::Transform* c = Make("c", root);
  // Makes the sibling order differ from the order of creation, so the check can tell which one is
  // returned.
  b->SetAsFirstSibling();
  std::vector<eng::Transform*> childs = Extensions::GetChilds(root);
  EXPECT_EQ(childs, (std::vector<eng::Transform*>{b, a, c}));
  childs.clear();  // a copy: the hierarchy is untouched
  EXPECT_EQ(root->GetChildCount(), 3);

  // A Ref can still be asked whether its object lives after the object is gone, which a plain
  // pointer cannot.
  eng::Ref<eng::GameObject> keepA = a->GetGameObject();
  Extensions::DestroyChildren(root->GetGameObject());
  EXPECT_TRUE(keepA.IsAlive());  // deferred to the end of the frame
  host.Step();
  EXPECT_FALSE(keepA.IsAlive());
  EXPECT_EQ(root->GetChildCount(), 0);

  eng::Ref<eng::GameObject> x = Make("x", root)->GetGameObject();
  eng::Ref<eng::GameObject> y = Make("y", root)->GetGameObject();
  // Two children matter here: a loop that steps forward while the child list shrinks would skip
  // the second one.
  Extensions::DestroyChildrenImmediate(root->GetGameObject());
  EXPECT_FALSE(x.IsAlive());
  EXPECT_FALSE(y.IsAlive());
  EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(ExtensionsTransformTest, TryAddComponentAddsOnlyWhenMissing) {
  eng::GameObject* g = eng::CreateGameObject("g");
  eng::Component* self = g->GetTransform();
  const eng::TypeInfo* marker = eng::TypeRegistry::Find("Marker");
  // Stops the test if the registration is missing, since the pointer is dereferenced below.
  ASSERT_NE(marker, nullptr);

  EXPECT_TRUE(Extensions::TryAddComponent(self, *marker));
  EXPECT_FALSE(Extensions::TryAddComponent(self, *marker));
  EXPECT_EQ(g->GetComponents<Marker>().size(), 1u);
  EXPECT_TRUE(Extensions::TryAddComponent(self, "Other"));
  // An unknown type name throws, so it cannot be mistaken for the false that means "already
  // there".
  EXPECT_THROW(Extensions::TryAddComponent(self, "NoSuchType"), std::invalid_argument);

  Marker* existing = g->GetComponent<Marker>();
  // The template form returns the component, whether found or newly added, instead of a bool.
  EXPECT_EQ(Extensions::TryAddComponent<Marker>(self), existing);
  // The object already has a Marker, but that is not a SpecialMarker, so one is added. The second
  // call must find that same one.
  auto* fresh = Extensions::TryAddComponent<SpecialMarker>(self);
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(Extensions::TryAddComponent<SpecialMarker>(self), fresh);
}

TEST_F(ExtensionsTransformTest, ExactTypeIsWhatCounts) {
  eng::GameObject* g = eng::CreateGameObject("g");
  g->AddComponent<SpecialMarker>();
  // The object holds only the derived type, which does not count as a Marker, so a Marker is added
  // beside it.
  EXPECT_TRUE(Extensions::TryAddComponent(g->GetTransform(), "Marker"));
}

TEST_F(ExtensionsTransformTest, TryRemoveComponentDefersAndNeverTakesTheTransform) {
  eng::GameObject* g = eng::CreateGameObject("g");
  eng::Ref<Marker> marker = g->AddComponent<Marker>();
  // False stands for nothing to remove and is not treated as an error.
  EXPECT_FALSE(Extensions::TryRemoveComponent(g->GetTransform(), "Other"));
  EXPECT_TRUE(Extensions::TryRemoveComponent(g->GetTransform(), "Marker"));
  host.Step();
  EXPECT_FALSE(marker.IsAlive());
  EXPECT_FALSE(Extensions::TryRemoveComponent(g->GetTransform(), "Marker"));

  // The refusal is reported by false and one logged error. The step that follows shows that no
  // removal was left waiting for the end of the frame.
  EXPECT_FALSE(Extensions::TryRemoveComponent(g->GetTransform(), "Transform"));
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "Transform"), 1);
  host.Step();
  EXPECT_NE(g->GetTransform(), nullptr);
  EXPECT_TRUE(g->GetTransform()->IsAlive());
}

TEST_F(ExtensionsTransformTest, FindIncludingDisabledWalksRootByRoot) {
  eng::Transform* first = Make("first");
  eng::Transform* hidden = Make("hidden", first);
  hidden->GetGameObject()->SetActive(false);
  eng::Transform* second = Make("second");
  second->GetGameObject()->SetActive(false);
  // The components are added in the reverse of the expected order, so a result in order of
  // creation would fail.
  auto* m2 = second->GetGameObject()->AddComponent<Marker>();
  auto* mHidden = hidden->GetGameObject()->AddComponent<Marker>();
  auto* m1 = first->GetGameObject()->AddComponent<Marker>();
  // A parent comes before its children, and the whole tree of one root before the next root.
  // Inactive objects count, whether root or child.
  EXPECT_EQ(Extensions::FindObjectsOfTypeIncludingDisabled<Marker>(), (std::vector<Marker*>{m1, mHidden, m2}));
}

TEST_F(ExtensionsTransformTest, NullArgumentsAreRejected) {
  EXPECT_THROW(Extensions::GetChilds(nullptr), std::invalid_argument);
  EXPECT_THROW(Extensions::ConstraintRotation(nullptr, 1, 1, 1), std::invalid_argument);
  EXPECT_THROW(Extensions::SetLocalRotationX(nullptr, 1), std::invalid_argument);
  EXPECT_THROW(Extensions::DestroyChildren(nullptr), std::invalid_argument);
  EXPECT_THROW(Extensions::TryAddComponent<Marker>(nullptr), std::invalid_argument);
  EXPECT_THROW(Extensions::LocalToWorld(eng::Vector3{}, nullptr), std::invalid_argument);
  // Both arguments are live objects here, and the result is still null.
  EXPECT_EQ(Extensions::InstantiateInEditor(eng::CreateGameObject("a"), eng::CreateGameObject("b")), nullptr);
}

}  // namespace
