/*
 * Checks how canvases size themselves to the screen, in what order they draw, and which graphics
 * end up in the draw list. The tests build a small hierarchy with MakeCanvas and MakeRect, set the
 * screen size, and usually run one host.Step() so that layout is brought up to date before
 * rectangles are read. Positions on screen are in pixels with y growing upwards, while sizes
 * inside a canvas are in units that its scale factor converts. The draw list test combines these
 * rules with group alpha and a nested canvas that sorts on its own.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::Canvas;
using eng::CanvasScaleMode;
using eng::Rect;
using eng::RectTransform;
using eng::Screen;
using eng::Vector2;
using eng::Vector3;
using ui_test::Near;

class CanvasTest : public ui_test::UiFixture {
 protected:
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    Canvas* c = eng::CreateUiObject(name)->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  static RectTransform* RectOf(eng::Component* c) { return eng::GetRectTransform(c->GetGameObject()); }
};

TEST_F(CanvasTest, ScaleFactorFollowsTheScreenAndTheMatch) {
  // The match blends the width and height ratios as powers: width^(1 - match) x height^match. At 0
  // or 1 one ratio decides alone, and at 0.5 the result is their geometric mean. For 2160 x 1080
  // the ratios are 2 and 0.5625, which gives about 1.06.
  struct Case {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float scale;
  };
  // Reference 1080 x 1920; the constant pixel size case uses scaleFactor 2.
  const Case cases[] = {
      {720, 1280, CanvasScaleMode::ScaleWithScreenSize, 0, 720.0f / 1080.0f},
      {720, 1280, CanvasScaleMode::ScaleWithScreenSize, 1, 720.0f / 1080.0f},  // same aspect: any match
      {1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
      {1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 1, 2340.0f / 1920.0f},
      {1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.1039701f},  // sqrt(1 x 1.21875)
      {2160, 1080, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.0606602f},  // sqrt(2 x 0.5625)
      {2160, 1080, CanvasScaleMode::ScaleWithScreenSize, 7, 0.5625f},        // the match is clamped to 1
      {720, 1280, CanvasScaleMode::ConstantPixelSize, 0.5f, 2},
  };
  Canvas* canvas = MakeCanvas("Canvas");
  // Set for all the cases, but only the constant pixel size mode may use it.
  canvas->scaleFactor = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    Screen::SetSize(c.width, c.height);
    canvas->scaleMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    // No frame runs in between, so the factor must come from the current screen and settings
    // rather than from the last layout.
    EXPECT_TRUE(Near(canvas->GetScaleFactor(), c.scale, 1e-5f));
  }
}

TEST_F(CanvasTest, TheCanvasRectFollowsTheScreenEveryFrame) {
  Canvas* canvas = MakeCanvas("Canvas");  // on the default 720 x 1280 screen
  RectTransform* root = RectOf(canvas);
  // Anchors at opposite corners with no extra size make this rect cover the whole canvas on any
  // screen.
  RectTransform* full = MakeRect("Full", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Hangs from the top centre by its top edge, 50 units down. At scale 2/3 its top is 1280 - 33.3
  // = 1246.7 pixels, it is 66.7 high, and its 540 units of width become 360, from 180 to 540.
  RectTransform* banner = MakeRect("Banner", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {540, 100});

  struct Step {
    int width, height;
    float scale;
    Vector2 sizeDelta;
    Rect banner;  // on screen, in pixels
  };
  const Step steps[] = {
      {720, 1280, 2.0f / 3.0f, {1080, 1920}, Rect::MinMaxRect(180, 1180, 540, 1246.6667f)},
      {1080, 2340, 1, {1080, 2340}, Rect::MinMaxRect(270, 2190, 810, 2290)},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Screen::SetSize(s.width, s.height);
    host.Step();
    EXPECT_TRUE(Vector3::Approx(root->GetLocalScale(), {s.scale, s.scale, s.scale}));
    // The canvas size is the screen divided by the scale: 1280 / (2/3) = 1920. On 1080 x 2340 the
    // scale is 1, so without a match set the width alone decides and the canvas grows taller.
    EXPECT_TRUE(Near(root->GetSizeDelta(), s.sizeDelta, 1e-2f));
    EXPECT_TRUE(Vector3::Approx(root->GetPosition(), {s.width * 0.5f, s.height * 0.5f, 0}));
    EXPECT_TRUE(Near(ui_test::Bounds(full->GetWorldCorners()),
                     {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, 1e-2f));
    EXPECT_TRUE(Near(ui_test::Bounds(banner->GetWorldCorners()), s.banner, 1e-2f));
  }

  // Between frames only an explicit update shows a new screen.
  Screen::SetSize(1440, 2560);
  // The rect still has the size from the last step on 1080 x 2340.
  EXPECT_TRUE(Near(root->GetSizeDelta(), {1080, 2340}, 1e-2f));
  canvas->UpdateScaling();
  // The new scale is 1440 / 1080 = 4/3, and 2560 / (4/3) = 1920.
  EXPECT_TRUE(Near(root->GetSizeDelta(), {1080, 1920}, 1e-2f));
}

TEST_F(CanvasTest, OnlyRootScreenOverlayCanvasesTakeTheScreen) {
  Canvas* root = MakeCanvas("Root", 3);
  Canvas* nested = MakeRect("Nested", RectOf(root), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 30})
                       ->GetGameObject()
                       ->AddComponent<Canvas>();
  Canvas* world = MakeCanvas("World");
  world->renderMode = eng::CanvasRenderMode::WorldSpace;
  RectOf(world)->SetSizeDelta({4, 3});
  host.Step();

  EXPECT_TRUE(root->IsRootCanvas());
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(nested->GetRootCanvas(), root);
  // Neither the nested nor the world space canvas is resized to the screen; both keep the size
  // they were given.
  EXPECT_TRUE(Near(RectOf(nested)->GetSizeDelta(), {40, 30}));
  EXPECT_TRUE(Near(RectOf(world)->GetSizeDelta(), {4, 3}));
  // Without overrideSorting a nested canvas draws at its root's order; its own sortingOrder counts
  // only once the override is on.
  EXPECT_EQ(nested->GetRenderOrder(), 3);
  nested->overrideSorting = true;
  nested->sortingOrder = 7;
  EXPECT_EQ(nested->GetRenderOrder(), 7);
  root->SetEnabled(false);  // a disabled canvas counts as absent
  EXPECT_TRUE(nested->IsRootCanvas());
}

TEST_F(CanvasTest, RootCanvasesDrawBySortingOrderThenHierarchy) {
  MakeCanvas("A", 5);
  MakeCanvas("B", 0);
  MakeCanvas("Inactive", 5)->GetGameObject()->SetActive(false);
  MakeCanvas("Disabled", 0)->SetEnabled(false);
  MakeCanvas("C", 5);
  MakeCanvas("E", -1);
  // Lower orders come first. A and C tie at 5 and keep their hierarchy order, and the inactive
  // object and the disabled canvas are left out.
  std::vector<std::string> names;
  for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) names.push_back(c->GetGameObject()->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"E", "B", "A", "C"}));
}

class UiDrawListTest : public CanvasTest {};

TEST_F(UiDrawListTest, ListsVisibleGraphicsBackToFrontWithGroupAlpha) {
  Screen::SetSize(1080, 1920);  // scale 1: canvas units are pixels
  Canvas* front = MakeCanvas("Front", 1);
  Canvas* back = MakeCanvas("Back", 0);
  MakeRect("F1", RectOf(front), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<eng::Image>();

  RectTransform* panel = MakeRect("Panel", RectOf(back), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  panel->GetGameObject()->AddComponent<eng::Image>();
  // The group dims its own object and everything below it, so both Panel and Label are affected.
  panel->GetGameObject()->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
  auto* label = MakeRect("Label", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->GetGameObject()
                    ->AddComponent<eng::RichText>();
  // Own alpha below 1, to show that it is multiplied with the group's rather than replaced.
  label->color = {1, 1, 1, 0.8f};
  MakeRect("Hidden", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<eng::Image>();
  panel->Find("Hidden")->GetGameObject()->SetActive(false);
  MakeRect("Off", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
      ->GetGameObject()
      ->AddComponent<eng::Image>()
      ->SetEnabled(false);
  // Lies inside Back but sorts on its own at 2, above Front at 1. It has no graphic itself, so
  // only its child PopupBg is listed.
  RectTransform* popup = MakeRect("Popup", RectOf(back), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Canvas* popupCanvas = popup->GetGameObject()->AddComponent<Canvas>();
  popupCanvas->overrideSorting = true;
  popupCanvas->sortingOrder = 2;
  MakeRect("PopupBg", popup, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<eng::Image>();
  MakeRect("Tail", RectOf(back), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->GetGameObject()->AddComponent<eng::Image>();
  host.Step();

  const auto items = eng::CollectUiDrawList();
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.graphic->GetGameObject()->GetName());
  // Back at 0 gives Panel, Label and Tail, with a parent before its child; then come Front at 1
  // and the popup at 2. Tail follows Popup in the hierarchy yet draws before it. This must be an
  // ASSERT because the lines below index into items.
  ASSERT_EQ(names, (std::vector<std::string>{"Panel", "Label", "Tail", "F1", "PopupBg"}));
  EXPECT_EQ(items[0].canvas, back);
  // An item names the canvas it sorts with, here the nested one and not its root.
  EXPECT_EQ(items[4].canvas, popupCanvas);
  // 200 x 100 centred on 1080 x 1920 starts at 540 - 100 = 440 and 960 - 50 = 910.
  EXPECT_TRUE(Near(ui_test::Bounds(items[0].corners), {440, 910, 200, 100}));
  EXPECT_TRUE(Near(items[0].color.a, 0.5f));
  EXPECT_TRUE(Near(items[1].color.a, 0.4f));  // its own 0.8 times the panel's group
  // Tail lies outside the panel, so the group does not touch it.
  EXPECT_TRUE(Near(items[2].color.a, 1));
}

}  // namespace
