/*
 * Takes a canvas root and the screens below it through creation, showing, hiding and destruction,
 * and checks how world points are mapped onto the canvas. Screens are attached while the root is
 * still inactive, and CreateCanvas then switches it on, which lets the manager collect, subscribe
 * and hide them in one go. The hooks append to one shared log, so comparing that log checks both
 * which hooks ran and in what order. The mapping tests build on the same fixture, with a tagged
 * camera and a canvas of known size and scale.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/testing/approx.h"
#include "framework/testing/framework_host.h"
#include "screens_test_helpers.h"

namespace screens_test {
namespace {

using CanvasManagerTest = ScreensFixture;
using eng::testing::Near;

// The expected order is depth first: b sits inside a, so it comes before a's sibling c. A walk
// level by level would give a, c, b.
TEST_F(CanvasManagerTest, CreationSubscribesEveryScreenOnceInHierarchyOrderAndHidesThem) {
  RecordingScreen* a = AddScreen("a", nullptr, true);
  RecordingScreen* b = AddScreen("b", a->GetGameObject(), false);
  RecordingScreen* c = AddScreen("c", nullptr, false);
  CreateCanvas();

  HookLog subscribes;
  // Other hooks share the log; c, for one, is saved hidden and so also writes OnCreated. Only the
  // Subscribe entries are compared here.
  for (const auto& entry : log)
    if (entry.ends_with(":Subscribe")) subscribes.push_back(entry);
  EXPECT_EQ(subscribes, (HookLog{"a:Subscribe", "b:Subscribe", "c:Subscribe"}));
  ASSERT_EQ(manager->CanvasElements().size(), 3u);
  EXPECT_EQ(manager->CanvasElements()[0].Get(), a);
  EXPECT_EQ(manager->CanvasElements()[1].Get(), b);
  EXPECT_EQ(manager->CanvasElements()[2].Get(), c);
  for (RecordingScreen* s : {a, b, c}) EXPECT_FALSE(s->IsShown()) << s->GetGameObject()->GetName();
  EXPECT_EQ(manager->Canvas(), canvas);
  EXPECT_EQ(manager->CanvasRectTransform(), eng::GetRectTransform(root));

  // Each screen knows its root once it has been created, at the latest on its first show.
  host.Step(1);
  // The order matters: b is a child of a, so it can only become active in the hierarchy once a is
  // shown.
  for (RecordingScreen* s : {a, b, c}) s->InstantShow();
  for (RecordingScreen* s : {a, b, c}) {
    EXPECT_EQ(s->created, 1) << s->GetGameObject()->GetName();
    EXPECT_EQ(s->GetCanvasManager(), manager) << s->GetGameObject()->GetName();
  }
  // Counted over the whole log, so this also proves that showing a screen does not subscribe it a
  // second time.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:Subscribe"), 1);
}

// The whole log is compared, so this also shows that the hiding done at creation runs none of the
// start or finish hiding hooks.
TEST_F(CanvasManagerTest, ScreenSavedHiddenIsCreatedBeforeItsSubscribe) {
  RecordingScreen* s = AddScreen("s", nullptr, false);
  CreateCanvas();
  EXPECT_EQ(log, (HookLog{"s:OnCreated", "s:Subscribe"}));
  EXPECT_EQ(s->GetCanvasManager(), manager);
}

// Screen a is already on, so its activation changes nothing and it is hidden again without
// OnCreated having run. Screen b really goes from off to on, which is what runs its creation hook.
TEST_F(CanvasManagerTest, CreationSwitchesEachScreenThroughItsOwnActivateAndDeactivate) {
  AddScreen<SwitchingScreen>("a", nullptr, true);
  AddScreen<SwitchingScreen>("b", nullptr, false);
  CreateCanvas();
  // A screen saved hidden is created by its activation, before its Subscribe.
  EXPECT_EQ(log, (HookLog{"a:Activate", "a:Subscribe", "a:Deactivate", "b:Activate", "b:OnCreated", "b:Subscribe",
                          "b:Deactivate"}));
}

// The two flags are the objects' own active states before the root is switched on; the last field
// says whether the child's creation hook has run by the time the canvas exists.
struct NestedCase {
  bool parentSavedActive;
  bool childSavedActive;
  bool childCreatedAtCanvasCreation;
};

TEST(CanvasNestingTest, ChildOfAHiddenParentScreenIsSubscribedButNotCreated) {
  // Only a child already switched on when its parent is switched on becomes active in the hierarchy; once
  // the parent is hidden again, switching the child on does not reach the creation hook.
  const std::vector<NestedCase> cases = {
      {true, true, false},
      {true, false, false},
      {false, false, false},
      {false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "parent saved active " << c.parentSavedActive << ", child "
                                      << c.childSavedActive);
    HookLog localLog;  // outlives the host, whose teardown unsubscribes the screens
    // Each row gets its own host, so its scene is gone before the next row builds another.
    Kestrin::FrameworkHost localHost;
    eng::GameObject* localRoot = eng::CreateUiObject("canvas");
    localRoot->SetActive(false);
    localRoot->AddComponent<eng::Canvas>();
    auto* localManager = localRoot->AddComponent<CanvasManager>();
    // The log is set only after AddComponent, so a hook that ran in between would go unrecorded.
    // The inactive root prevents that.
    auto make = [&](const char* name, eng::GameObject* parent, bool active) {
      eng::GameObject* g = eng::CreateUiObject(name, parent->GetTransform());
      g->SetActive(active);
      auto* s = g->AddComponent<RecordingScreen>();
      s->log = &localLog;
      return s;
    };
    RecordingScreen* parent = make("parent", localRoot, c.parentSavedActive);
    RecordingScreen* child = make("child", parent->GetGameObject(), c.childSavedActive);
    localRoot->SetActive(true);

    // The subscription must happen exactly once in every row, whether or not the child was
    // created.
    EXPECT_EQ(std::count(localLog.begin(), localLog.end(), "child:Subscribe"), 1);
    EXPECT_EQ(child->created, c.childCreatedAtCanvasCreation ? 1 : 0);
    EXPECT_FALSE(parent->IsShown());
    EXPECT_FALSE(child->IsShown());

    // Shown inside its shown parent, the child is created and finds its root.
    parent->InstantShow();
    child->InstantShow();
    EXPECT_EQ(child->created, 1);
    EXPECT_EQ(child->GetCanvasManager(), localManager);
  }
}

// Both screens were hidden when the canvas was created, so unsubscribing does not depend on being
// shown. Clearing the log first leaves only what the destruction writes.
TEST_F(CanvasManagerTest, DestroyingTheRootUnsubscribesEveryScreenInOrder) {
  AddScreen("a");
  AddScreen("b", nullptr, false);
  CreateCanvas();
  log.clear();
  eng::DestroyImmediate(root);
  EXPECT_EQ(log, (HookLog{"a:Unsubscribe", "b:Unsubscribe"}));
}

struct FixCase {
  const char* name;
  eng::Vector3 cameraPosition;
  eng::Vector3 cameraEuler;
  eng::Vector3 point;
  eng::Vector3 expected;
};

// A point behind the camera moves along the view direction only, to 0.1 in front of the camera's
// plane. In the last row the camera at x = 1 is turned 90 degrees and looks along +x, so the point
// at x = -9 lies 10 behind it and ends at 1 + 0.1 = 1.1.
TEST_F(CanvasManagerTest, PointsBehindTheCameraAreBroughtJustInFrontOfIt) {
  eng::GameObject* g = eng::CreateGameObject("camera");
  auto* camera = g->AddComponent<eng::Camera>();
  const std::vector<FixCase> cases = {
      {"straight behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, {0, 0, 0.1f}},
      {"behind and off to the side keeps the side offset", {0, 0, 0}, {0, 0, 0}, {2, -3, -10}, {2, -3, 0.1f}},
      {"in front is unchanged", {0, 0, 0}, {0, 0, 0}, {1, 2, 5}, {1, 2, 5}},
      {"on the camera itself is practically unchanged", {4, 5, 6}, {0, 0, 0}, {4, 5, 6}, {4, 5, 6}},
      {"beside the camera on its plane is unchanged", {0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}},
      {"a turned and moved camera", {1, 2, 3}, {0, 90, 0}, {-9, 2, 3}, {1.1f, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One camera serves all rows, so both position and rotation are set each time; otherwise a row
    // would inherit the previous pose.
    g->GetTransform()->SetPosition(c.cameraPosition);
    g->GetTransform()->SetRotation(eng::Quaternion::Euler(c.cameraEuler));
    EXPECT_TRUE(Near(CanvasManager::FixWorldSpacePositionOnCameraPlane(c.point, *camera), c.expected));
  }
}

// Member initialisers run before the constructor body, so the screen is already attached to the
// inactive root when CreateCanvas switches it on.
class CanvasMappingTest : public ScreensFixture {
 protected:
  RecordingScreen* screen = AddScreen("marker");
  eng::GameObject* cameraObject = [] {
    eng::GameObject* g = eng::CreateGameObject("camera");
    // The screen's own mapping takes no camera argument and relies on this tag to find one.
    g->SetTag("MainCamera");
    return g;
  }();
  eng::Camera* camera = cameraObject->AddComponent<eng::Camera>();

  CanvasMappingTest() {
    CreateCanvas();
    auto* rect = eng::GetRectTransform(root);
    // Size times scale gives a canvas of 100 by 200 world units (200 * 0.5 and 100 * 2). The two
    // differ so that mixed-up axes would show.
    rect->SetSizeDelta({200, 100});
    rect->SetLocalScale({0.5f, 2, 1});
    screen->InstantShow();
  }
};

TEST_F(CanvasMappingTest, CanvasPositionScalesTheViewportPointBySizeAndScale) {
  // The view's centre lands in the middle of the canvas, measured from its bottom-left corner.
  EXPECT_TRUE(Near(manager->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, {0, 0, 5}), {50, 100, 0}));
  // Straight behind is first moved straight in front.
  EXPECT_TRUE(Near(manager->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, {0, 0, -10}), {50, 100, 0}));
  // An off-centre point checks both axes: viewport x is multiplied by 100 and y by 200, while the
  // depth is dropped and z stays 0.
  const eng::Vector3 point{1, -0.5f, 4};
  const eng::Vector3 v = camera->WorldToViewportPoint(point);
  EXPECT_TRUE(Near(manager->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, point), {v.x * 100, v.y * 200, 0}));
}

TEST_F(CanvasMappingTest, ScreenMapsThroughTheMainCameraAndFindsANewOneWhenItIsDestroyed) {
  const eng::Vector3 point{1, 0.5f, 4};
  EXPECT_TRUE(Near(screen->GetRectWorldSpacePositionFromWorldSpacePoint(point),
                   manager->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, point)));

  eng::DestroyImmediate(cameraObject);
  eng::GameObject* other = eng::CreateGameObject("other camera");
  other->SetTag("MainCamera");
  // Standing at z = 10 and facing back, this camera sees the point 6 units ahead and mirrored
  // sideways, so a result still based on the first camera would not match.
  other->GetTransform()->SetPosition({0, 0, 10});
  other->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 180, 0));
  auto* otherCamera = other->AddComponent<eng::Camera>();
  EXPECT_TRUE(Near(screen->GetRectWorldSpacePositionFromWorldSpacePoint(point),
                   manager->GetRectWorldSpacePositionFromWorldSpacePoint(*otherCamera, point)));
}

TEST_F(CanvasMappingTest, MappingWithoutMainCameraOrRootFails) {
  eng::DestroyImmediate(cameraObject);
  EXPECT_THROW(screen->GetRectWorldSpacePositionFromWorldSpacePoint({0, 0, 1}), std::logic_error);

  // A screen that has no canvas root above it.
  auto* loose = eng::CreateUiObject("loose")->AddComponent<RecordingScreen>();
  // Without a root the lookup gives null; it is the mapping that throws.
  EXPECT_EQ(loose->GetCanvasManager(), nullptr);
  EXPECT_THROW(loose->GetRectWorldSpacePositionFromWorldSpacePoint({0, 0, 1}), std::logic_error);
}

}  // namespace
}  // namespace screens_test
