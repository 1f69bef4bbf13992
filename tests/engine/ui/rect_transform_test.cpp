/*
 * Checks the geometry of RectTransform: how anchors, pivot, anchored position and size delta
 * become a rectangle, how that rectangle reaches the world through its parents, and how screen
 * points are mapped back onto it. The expected numbers are worked out by hand from small layouts,
 * mostly a 200 x 100 parent or a 1440 x 2560 canvas at half scale. A rectangle is described around
 * its own pivot, while its place is given from the parent's pivot, so moving either pivot shifts
 * numbers without resizing anything. The last test covers swapping a plain transform for a
 * RectTransform and when that is refused.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vector2;
using eng::Vector3;
using ui_test::Near;

class RectTransformTest : public ui_test::UiFixture {};

TEST_F(RectTransformTest, RectFollowsAnchorsPivotAndParent) {
  struct Case {
    const char* what;
    Vector2 parentPivot;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Its minimum corner is minus pivot times size: a pivot of (1, 1) on 40 x 30 gives (-40, -30).
    Rect local;     // GetRect: around the pivot
    // Measured from the parent's pivot, so the same child gets other numbers when only parentPivot
    // differs.
    Rect inParent;  // GetRectInParent
  };
  // The parent is 200 x 100.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {-25, -10, 50, 20}, {-25, -10, 50, 20}},
      {"bottom-left corner", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {0, 0, 50, 20}, {-90, -45, 50, 20}},
      {"top-right corner", {0.5f, 0.5f}, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {-40, -30, 40, 30}, {55, 15, 40, 30}},
      {"inset stretch", {0, 0}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-90, -45, 180, 90}, {10, 5, 180, 90}},
      {"top bar", {0.5f, 0.5f}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-100, -30, 200, 30}, {-100, 20, 200, 30}},
      {"stretch, corner pivot, moved", {1, 1}, {0, 0}, {1, 1}, {0, 0}, {3, 4}, {-10, -10}, {0, 0, 190, 90}, {-197, -96, 190, 90}},
  };
  // In the last row the parent's pivot is its top-right corner, so the parent spans -200..0 by
  // -100..0. The stretched child is 200 - 10 = 190 by 100 - 10 = 90. Its own pivot is its
  // bottom-left corner, so it is placed from the parent's bottom-left, (-200, -100), plus the (3,
  // 4) move: (-197, -96).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* parent = MakeRect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, c.parentPivot, {0, 0}, {200, 100});
    RectTransform* child = MakeRect("child", parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    EXPECT_TRUE(Near(child->GetRect(), c.local));
    EXPECT_TRUE(Near(child->GetRectInParent(), c.inParent));
    EXPECT_TRUE(Near(child->GetAnchoredPosition(), c.anchoredPosition));
  }
}

TEST_F(RectTransformTest, ResizingAParentKeepsAnchoredPositionsBelowIt) {
  RectTransform* root = MakeRect("root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});
  RectTransform* corner = MakeRect("corner", root, {0, 0}, {0, 0}, {0, 0}, {10, 5}, {20, 20});
  RectTransform* panel = MakeRect("panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  RectTransform* badge = MakeRect("badge", panel, {1, 1}, {1, 1}, {1, 1}, {-2, -2}, {10, 10});

  // Only the root is changed. The panel, inset by 10 on each side, grows to 380 x 280 and its
  // top-right corner lands on (390, 290). The badge hangs 2 inside that corner and is 10 wide, so
  // it starts at 390 - 2 - 10 = 378, and likewise at 278 in y.
  root->SetSizeDelta({400, 300});
  EXPECT_TRUE(Near(corner->GetAnchoredPosition(), {10, 5}));
  EXPECT_TRUE(Near(corner->GetRectInParent(), {10, 5, 20, 20}));
  EXPECT_TRUE(Near(panel->GetRectInParent(), {10, 10, 380, 280}));
  // The badge hangs from the stretched panel's top-right corner, which moved with the root.
  EXPECT_TRUE(Near(ui_test::Bounds(badge->GetWorldCorners()), {378, 278, 10, 10}));

  root->SetPivot({1, 1});  // the root's origin moves to its top-right corner; children stay on the rectangle
  // The root's bottom-left is now at (-400, -300) from its origin, so the badge goes from 378 to
  // 378 - 400 = -22 and from 278 to 278 - 300 = -22.
  EXPECT_TRUE(Near(ui_test::Bounds(badge->GetWorldCorners()), {-22, -22, 10, 10}));
  EXPECT_TRUE(Near(corner->GetAnchoredPosition(), {10, 5}));
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionStayOneValue) {
  RectTransform* root = MakeRect("root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform* child = MakeRect("child", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  // The child's anchor is the parent's bottom-left corner, (-100, -50) from the parent's centre.
  // Local position is anchor plus anchored position, so setting either one changes what the other
  // reports; z belongs to the local position alone.
  child->SetLocalPosition({0, 0, 7});
  EXPECT_TRUE(Near(child->GetAnchoredPosition(), {100, 50}));  // the parent's centre, seen from its corner
  child->SetAnchoredPosition({1, 2});
  EXPECT_TRUE(Vector3::Approx(child->GetLocalPosition(), {-99, -48, 7}));  // z is left alone
  child->Translate({3, 0, 0}, true);
  EXPECT_TRUE(Near(child->GetAnchoredPosition(), {4, 2}));
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchorsMoveOneEdgeOnly) {
  RectTransform* root = MakeRect("root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});
  // The pivot is off centre on purpose. It sits on x = 50, a quarter across the parent, and the
  // 180-wide rectangle runs from 50 - 45 = 5 to 185, so the left and right offsets differ: 5 and
  // -15. A pivot of 0.5 would hide a mix-up of the two.
  RectTransform* r = MakeRect("r", root, {0, 0}, {1, 1}, {0.25f, 0.5f}, {0, 0}, {-20, -10});
  EXPECT_TRUE(Near(r->GetOffsetMin(), {5, 5}));
  EXPECT_TRUE(Near(r->GetOffsetMax(), {-15, -5}));

  // Moving the minimum corner has to leave the maximum one at (185, 95), so size and anchored
  // position must both change, shared out by the pivot.
  r->SetOffsetMin({30, 0});
  EXPECT_TRUE(Near(r->GetRectInParent(), Rect::MinMaxRect(30, 0, 185, 95)));
  r->SetOffsetMax({0, 0});
  EXPECT_TRUE(Near(r->GetRectInParent(), Rect::MinMaxRect(30, 0, 200, 100)));

  // One axis is sized at a time: the width becomes 50 while the height stays 100, hence the zero
  // in the y of the size delta.
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  EXPECT_TRUE(Near(r->GetRect().width, 50));
  EXPECT_TRUE(Near(r->GetSizeDelta(), {-150, 0}));  // negative: narrower than the stretched anchors
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
  EXPECT_TRUE(Near(r->GetRect().size(), {50, 10}));
}

TEST_F(RectTransformTest, WorldCornersFollowTheParentChain) {
  // A canvas-like root: centred on a 720 x 1280 screen at half scale.
  RectTransform* canvas = MakeRect("canvas", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {1440, 2560});
  // Half of 1440 x 2560 around (360, 640) covers the screen exactly, with the canvas's bottom-left
  // at (0, 0). The child's (100, 200) therefore lands on (50, 100), and its 300 x 100 units show
  // as 150 x 50.
  canvas->SetLocalScale({0.5f, 0.5f, 0.5f});
  RectTransform* child = MakeRect("child", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 100});

  const auto corners = child->GetWorldCorners();
  EXPECT_TRUE(Vector3::Approx(corners[0], {50, 100, 0}, 1e-3f));  // bottom-left
  EXPECT_TRUE(Vector3::Approx(corners[1], {50, 150, 0}, 1e-3f));  // top-left
  EXPECT_TRUE(Vector3::Approx(corners[2], {200, 150, 0}, 1e-3f));
  EXPECT_TRUE(Vector3::Approx(corners[3], {200, 100, 0}, 1e-3f));

  // A quarter turn about the pivot (the bottom-left corner) swaps the extents around that corner.
  child->SetLocalEulerAngles({0, 0, 90});
  const Rect turned = ui_test::Bounds(child->GetWorldCorners());
  EXPECT_TRUE(Near(turned.size(), {50, 150}));
  // Corner 0 is the rectangle's own bottom-left, whatever its turn. Here it is also the pivot, so
  // it stays put.
  EXPECT_TRUE(Vector3::Approx(child->GetWorldCorners()[0], {50, 100, 0}, 1e-3f));
}

TEST_F(RectTransformTest, ScreenPointsMapOntoTheRectanglesPlane) {
  RectTransform* canvas = MakeRect("canvas", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {1440, 2560});
  canvas->SetLocalScale({0.5f, 0.5f, 0.5f});
  RectTransform* button = MakeRect("button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});

  struct Case {
    const char* what;
    Vector3 euler;
    Vector2 screen;
    Vector2 local;
    bool inside;
  };
  // On screen the button spans x 310..410 and y 615..665 before any turn.
  const Case cases[] = {
      {"centre", {0, 0, 0}, {360, 640}, {0, 0}, true},
      {"min corner is inside", {0, 0, 0}, {310, 615}, {-100, -50}, true},
      {"max edge is outside", {0, 0, 0}, {410, 640}, {100, 0}, false},
      {"just left of it", {0, 0, 0}, {309.5f, 640}, {-101, 0}, false},
      {"half turn", {0, 0, 180}, {380, 650}, {-40, -20}, true},
      // Tilted away by 60 degrees the button looks half as wide: 20 pixels right of centre is 80 units.
      {"tilted, inside", {0, 60, 0}, {380, 640}, {80, 0}, true},
      {"tilted, past the foreshortened edge", {0, 60, 0}, {390, 640}, {120, 0}, false},
  };
  // The offset from the centre is doubled to undo the half scale and then turned back. In the
  // half-turn row (20, 10) pixels become (40, 20) units and then (-40, -20). In the tilted rows
  // the width is also divided by cos 60 = 0.5, so 30 pixels are 60 and then 120 units, past the
  // edge at 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    button->SetLocalEulerAngles(c.euler);
    // An unlikely start value, so that a call that returns true without writing its result cannot
    // pass.
    Vector2 local{-1234, -1234};
    // Success means only that the point meets the rectangle's plane, not that it lies inside: the
    // rows outside the button succeed here as well.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*button, c.screen, nullptr, local));
    EXPECT_TRUE(Near(local, c.local, 1e-2f));
    EXPECT_EQ(RectTransform::RectangleContainsScreenPoint(*button, c.screen), c.inside);
  }

  button->SetLocalEulerAngles({0, 90, 0});  // edge-on: no point of the screen lands on it
  // On failure the output keeps what the caller put in it, which the checks on (7, 7) hold to.
  Vector2 untouched{7, 7};
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(*button, {360, 640}, nullptr, untouched));
  EXPECT_TRUE(Near(untouched, {7, 7}));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*button, {360, 640}));

  // Scaled flat (a button folded away to scale 0) it covers nothing, not the whole screen through its pivot.
  button->SetLocalEulerAngles({0, 0, 0});
  button->SetLocalScale({0, 0, 0});
  // The first point is the button's own pivot, the second far away from it; neither may hit once
  // the scale is zero.
  for (const Vector2 p : {Vector2{360, 640}, Vector2{20, 20}}) {
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(*button, p, nullptr, untouched));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*button, p));
  }
  EXPECT_TRUE(Near(untouched, {7, 7}));
}

TEST_F(RectTransformTest, ACameraCastsScreenPointsOntoAWorldSpaceRectangle) {
  // The default 720 x 1280 screen; a 60-degree camera 10 units in front of a 4 x 2 rectangle sees
  // tan(30) x 10 = 5.7735 units from the middle of the screen to its top edge.
  eng::GameObject* eye = eng::CreateGameObject("Camera");
  auto* camera = eye->AddComponent<eng::Camera>();
  eye->GetTransform()->SetPosition({0, 0, -10});
  RectTransform* board = MakeRect("Board", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 2});

  Vector2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*board, {360, 640}, camera, local));
  EXPECT_TRUE(Near(local, {0, 0}));
  // 640 pixels stand for 5.7735 units, so half a unit is about 55.4 pixels. Three times that is
  // 1.5 units above the middle, beyond the board's top edge at 1.
  const float halfUnit = 640 * 0.5f / 5.7735027f;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*board, {360, 640 + halfUnit}, camera, local));
  EXPECT_TRUE(Near(local, {0, 0.5f}));
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*board, {360, 640 + halfUnit}, camera));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*board, {360, 640 + 3 * halfUnit}, camera));

  // The camera still looks along +z, away from the board at z = 0, so the ray never meets it.
  // Being on the same line backwards does not count as a hit.
  eye->GetTransform()->SetPosition({0, 0, 10});  // the rectangle is now behind the camera
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(*board, {360, 640}, camera, local));
}

TEST_F(RectTransformTest, ReplacingATransformKeepsItsPlaceAndRetiresTheOldOne) {
  eng::GameObject* parent = eng::CreateGameObject("parent");
  eng::GameObject* first = eng::CreateGameObject("first");
  first->GetTransform()->SetParent(parent->GetTransform(), false);
  // Created between its two siblings, so the replacement has a middle index, 1, to keep. Were it
  // simply added at the end, it would come out as 2.
  eng::GameObject* g = parent->GetScene()->CreateGameObject("ui", parent->GetTransform());
  eng::GameObject* last = eng::CreateGameObject("last");
  last->GetTransform()->SetParent(parent->GetTransform(), false);
  g->GetTransform()->SetLocalPosition({1, 2, 3});
  g->GetTransform()->SetLocalScale({2, 2, 2});
  eng::Ref<eng::Transform> old = g->GetTransform();

  RectTransform* rect = eng::MakeRectTransform(*g);
  // The tracking reference turns false at once, although the old transform is not freed until the
  // frame ends.
  EXPECT_FALSE(old);
  EXPECT_EQ(g->GetTransform(), rect);
  EXPECT_EQ(g->GetComponent<RectTransform>(), rect);
  EXPECT_EQ(rect->GetGameObject(), g);
  EXPECT_EQ(rect->GetParent(), parent->GetTransform());
  EXPECT_EQ(rect->GetSiblingIndex(), 1);
  EXPECT_TRUE(Vector3::Approx(rect->GetLocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Vector3::Approx(rect->GetLocalScale(), {2, 2, 2}));
  EXPECT_EQ(eng::MakeRectTransform(*g), rect);  // already one: kept
  host.Step();                                   // the retired transform is freed at the frame's end

  eng::GameObject* withChild = eng::CreateGameObject("withChild");
  eng::CreateGameObject("child")->GetTransform()->SetParent(withChild->GetTransform(), false);
  // Conversion is refused for an object that already has children, and below for one that already
  // has another component.
  EXPECT_THROW(eng::MakeRectTransform(*withChild), std::logic_error);
  eng::GameObject* withComponent = eng::CreateGameObject("withComponent");
  struct Plain : eng::Component {
    ENG_COMPONENT(Plain)
  };
  withComponent->AddComponent<Plain>();
  EXPECT_THROW(eng::MakeRectTransform(*withComponent), std::logic_error);
  // The refused object still has its plain transform, and GetRectTransform reports null for it
  // instead of converting it.
  EXPECT_EQ(eng::GetRectTransform(withComponent), nullptr);
}

}  // namespace
