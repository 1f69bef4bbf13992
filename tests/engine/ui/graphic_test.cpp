/*
 * Checks how an image under a canvas works out its effective alpha, whether a screen point hits
 * it, and which size and draw rectangle it takes from a sprite. The fixture builds a chain of
 * canvas object, middle object and image, so a CanvasGroup can sit at different levels while its
 * effect is read at the image. Each test changes one setting after another on that shared chain
 * and asks the image again, so later expectations rest on the state earlier lines left behind. The
 * sprite tests reuse the same scene through a derived fixture.
 */
#include "engine/ui/graphic.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::CanvasGroup;
using eng::Image;
using eng::Rect;
using eng::RectTransform;
using eng::Vector2;
using ui_test::Near;

class GraphicTest : public ui_test::UiFixture {
 protected:
  // A canvas on a 1080 x 1920 screen (scale 1) with a 200 x 100 image in the middle.
  eng::testing::UiScene ui{1080, 1920};
  // Members initialise in declaration order: the scene has to exist before these pointers are
  // taken from it, and the middle object before the image that is created under it.
  eng::GameObject* canvasObject = ui.CanvasObject();
  eng::Canvas* canvas = ui.GetCanvas();
  // With no size of its own, this object is only a link in the chain: it gives the tests a place
  // for a group between canvas and image without moving the image off the centre.
  RectTransform* middle = eng::GetRectTransform(ui.Rect("Middle", {.size = {0, 0}}));
  Image* image = ui.Image("Image", {.size = {200, 100}}, middle->GetGameObject())->GetComponent<Image>();
};

TEST_F(GraphicTest, CanvasGroupAlphaMultipliesUpTheHierarchy) {
  struct Case {
    const char* what;
    bool middleGroupEnabled;
    bool middleIgnoresParents;
    float ownGroupAlpha;  // < 0: no group on the image's object
    float alpha;
  };
  // Image colour alpha 0.8; the canvas object has a group of 0.5, the middle object one of 0.25.
  const Case cases[] = {
      {"every group counts", true, false, -1, 0.8f * 0.25f * 0.5f},
      {"a disabled group counts as absent", false, false, -1, 0.8f * 0.5f},
      {"a group that ignores its parents stops the walk", true, true, -1, 0.8f * 0.25f},
      {"the object's own group counts too", true, false, 0.5f, 0.8f * 0.5f * 0.25f * 0.5f},
  };
  canvasObject->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* middleGroup = middle->GetGameObject()->AddComponent<CanvasGroup>();
  middleGroup->SetAlpha(0.25f);
  image->color = {1, 0.5f, 0.25f, 0.8f};
  // The group on the image's object, once added, stays for the rows after it. The one row that
  // wants it is therefore last, and the earlier ones run with no such group at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    middleGroup->SetEnabled(c.middleGroupEnabled);
    middleGroup->ignoreParentGroups = c.middleIgnoresParents;
    auto* own = image->GetComponent<CanvasGroup>();
    if (c.ownGroupAlpha >= 0 && !own) own = image->GetGameObject()->AddComponent<CanvasGroup>();
    if (own) own->SetAlpha(c.ownGroupAlpha >= 0 ? c.ownGroupAlpha : 1);
    EXPECT_TRUE(Near(image->GetEffectiveAlpha(), c.alpha, 1e-6f));
    const eng::Color draw = image->GetDrawColor();
    // The draw colour's own alpha is swapped for the original 0.8 before comparing, so this checks
    // red, green and blue alone.
    EXPECT_EQ((eng::Color{draw.r, draw.g, draw.b, 0.8f}), image->color);  // only alpha changes
  }
  // Alpha is clamped when it is set: 3 is stored as 1.
  middleGroup->SetAlpha(3);
  EXPECT_EQ(middleGroup->GetAlpha(), 1);
}

TEST_F(GraphicTest, RaycastHitsNeedATargetInsideABlockingCanvas) {
  const Vector2 inside{540, 960};
  EXPECT_TRUE(image->IsRaycastHit(inside));
  // The image spans x 440..640 and y 910..1010, so x = 640 is the first column no longer covered.
  EXPECT_FALSE(image->IsRaycastHit({640, 960}));  // on the max edge: outside
  EXPECT_EQ(image->GetCanvas(), canvas);

  image->raycastTarget = false;
  EXPECT_FALSE(image->IsRaycastHit(inside));
  image->raycastTarget = true;

  auto* group = middle->GetGameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_FALSE(image->IsRaycastHit(inside));
  EXPECT_FALSE(CanvasGroup::GroupBlocksRaycasts(*image->GetGameObject()));
  group->interactable = false;
  EXPECT_FALSE(CanvasGroup::IsGroupInteractable(*image->GetGameObject()));
  // The group still has blocksRaycasts off, but a disabled group has no say, so the point hits
  // again.
  group->SetEnabled(false);
  EXPECT_TRUE(image->IsRaycastHit(inside));

  middle->GetGameObject()->SetActive(false);
  EXPECT_FALSE(image->IsRaycastHit(inside));
  middle->GetGameObject()->SetActive(true);
  canvas->SetEnabled(false);  // outside any canvas nothing is hit
  EXPECT_EQ(image->GetCanvas(), nullptr);
  EXPECT_FALSE(image->IsRaycastHit(inside));
}

class ImageTest : public GraphicTest {};

TEST_F(ImageTest, PreferredSizeIsTheSpritesAndFillAmountIsClamped) {
  EXPECT_EQ(image->GetPreferredWidth(), 0);
  EXPECT_EQ(image->GetPreferredHeight(), 0);
  // The 16 is only where the sprite starts; the preferred size comes from the width and height, 64
  // x 32.
  eng::Sprite sprite(nullptr, Rect{16, 0, 64, 32});
  image->sprite = &sprite;
  EXPECT_EQ(image->GetPreferredWidth(), 64);
  EXPECT_EQ(image->GetPreferredHeight(), 32);
  eng::ILayoutElement* layout = image->GetComponent<eng::ILayoutElement>();
  ASSERT_EQ(layout, image);
  EXPECT_EQ(layout->GetPreferredWidth(), 64);

  const float amounts[][2] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {2, 1}};
  for (const auto& a : amounts) {
    image->SetFillAmount(a[0]);
    EXPECT_EQ(image->GetFillAmount(), a[1]) << a[0];
  }
}

TEST_F(ImageTest, NativeSizeAndPreservedAspectUseTheSprite) {
  eng::Sprite sprite(nullptr, Rect{0, 0, 64, 64});
  image->sprite = &sprite;
  RectTransform* rect = image->GetRectTransform();
  EXPECT_TRUE(Near(image->GetDrawRect(), rect->GetRect()));  // stretched while the aspect is free

  image->preserveAspect = true;
  struct Case {
    Vector2 pivot;
    Rect draw;
  };
  // The 200 x 100 rectangle holds a 100 x 100 square, pushed towards the pivot.
  const Case cases[] = {{{0.5f, 0.5f}, {-50, -50, 100, 100}}, {{0, 0}, {0, 0, 100, 100}}, {{1, 1}, {-100, -100, 100, 100}}};
  for (const auto& c : cases) {
    rect->SetPivot(c.pivot);
    EXPECT_TRUE(Near(image->GetDrawRect(), c.draw));
  }

  // The horizontal anchors now span 300 units, so a native width of 64 needs a size delta of 64 -
  // 300 = -236. The vertical anchors coincide, so there the delta is the height itself, 64.
  middle->SetSizeDelta({300, 0});
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 0});  // stretched across the 300-wide middle object
  image->SetNativeSize();
  EXPECT_TRUE(Near(rect->GetRect().size(), {64, 64}));
  EXPECT_TRUE(Near(rect->GetSizeDelta(), {-236, 64}));
}

}  // namespace
