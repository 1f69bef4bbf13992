// What a reward screen needs drawn: a list clipped to its vision area, numbered blocks that go dark by
// their override lerp, and 3D objects between the screen's background and its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace {

using namespace gl_screenshot;

TEST_F(GlScreenshot, AMaskClipsWhatIsBelowItToItsRectInDrawingAndPointing) {
  eng::Canvas* canvas = MakeCanvas();
  MakeCamera();
  // The vision area from (40, 100) to (140, 200), and a card overhanging it on every side.
  eng::GameObject* area = MakeRect("Vision", canvas, 40, 100, 100, 100);
  area->AddComponent<eng::RectMask2D>();
  auto* card = MakeRect("Card", area->GetComponent<eng::RectTransform>(), -20, -30, 140, 160)->AddComponent<eng::Image>();
  card->color = Color::Red();
  card->raycastTarget = true;
  // A mask inside the area, right half of it, clips its own child to both: (90, 100) to (140, 200).
  eng::GameObject* inner = MakeRect("Inner", area->GetComponent<eng::RectTransform>(), 50, 0, 80, 100);
  inner->AddComponent<eng::RectMask2D>();
  auto* tag = MakeRect("Tag", inner->GetComponent<eng::RectTransform>(), -70, 20, 200, 20)->AddComponent<eng::Image>();
  tag->color = Color::Yellow();

  const RgbaImage shot = RenderFrame();
  struct Case {
    int x, y;
    Color want;
    const char* where;
  };
  const Case cases[] = {
      {45, 105, Color::Red(), "inside the area, near its corner"},
      {135, 195, Color::Red(), "inside, the other corner"},
      {30, 150, kClear, "left of the area"},
      {150, 150, kClear, "right of it"},
      {90, 80, kClear, "above it"},
      {90, 215, kClear, "below it"},
      {60, 130, Color::Red(), "the tag is cut off left of the inner mask"},
      {120, 130, Color::Yellow(), "the tag inside both masks"},
      {150, 130, kClear, "the tag past the area's edge"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(PixelAt(shot, c.x, c.y), c.want, 4)) << c.where;

  // Screen points are y up.
  const auto point = [](int x, int yFromTop) { return Vector2{x + 0.5f, kHeight - yFromTop - 0.5f}; };
  EXPECT_TRUE(card->IsRaycastHit(point(60, 150)));
  EXPECT_FALSE(card->IsRaycastHit(point(30, 150))) << "the clipped part of the card is not hit";
  EXPECT_FALSE(card->IsRaycastHit(point(90, 215)));
}

TEST_F(GlScreenshot, BlocksShowTheirNumberFromAStripAndGoDarkByTheirLerp) {
  eng::Camera* camera = MakeCamera({0, 0, -10});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  // Four numbers side by side, told apart here by colour.
  eng::Texture2D strip;
  strip.SetPixels(4, 1, {{255, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 255, 255}, {200, 200, 0, 255}});
  strip.SetFilterMode(eng::FilterMode::Point);
  const Color numbers[] = {{1, 0, 0, 1}, {0, 200 / 255.0f, 0, 1}, {0, 0, 1, 1}, {200 / 255.0f, 200 / 255.0f, 0, 1}};
  const Color dark{0.1f, 0.1f, 0.1f, 1};
  struct Case {
    int number;
    float darkLerp;
    Color want;
  };
  const Case cases[] = {{1, 0, numbers[1]},
                        {2, 0, numbers[2]},
                        {3, 1, {0.12f, 0.12f, 0.12f, 1}},
                        {3, 0.5f, Color::Lerp(numbers[3], {0.12f, 0.12f, 0.12f, 1}, 0.5f)}};
  std::vector<Vector3> at;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    at.push_back({0, 3.6f - 2.4f * static_cast<float>(i), 0});
    eng::GameObject* block = MakeBox(at.back(), Color::White(), {1.6f, 1.6f, 1});
    eng::Material* m = block->GetComponent<eng::MeshRenderer>()->GetMaterial();
    m->SetColor({0.8f, 0.8f, 0.8f, 1});
    m->SetMainTexture(&strip);
    m->SetTextureScale("_MainTex", {0.25f, 1});
    m->SetTextureOffset("_MainTex", {0.25f * static_cast<float>(c.number), 0});
    m->SetColor("_OverrideColor", dark);
    m->SetFloat("_OverrideColorLerp", c.darkLerp);
  }
  const RgbaImage shot = RenderFrame();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // The colour times 0.8, lit by 1.2: the number's own colour, near enough.
    const Color& w = cases[i].want;
    const Color want = cases[i].darkLerp == 1 ? w : Color{w.r * 0.96f, w.g * 0.96f, w.b * 0.96f, 1};
    for (float dx : {-0.5f, 0.5f}) {
      const auto [x, y] = PixelOf(*camera, at[i] + Vector3{dx, 0, -0.5f});
      EXPECT_TRUE(Near(PixelAt(shot, x, y), want, 5)) << dx;
    }
  }
}

TEST_F(GlScreenshot, ACameraOverTheUiDrawsBetweenTheBackgroundAndTheButtons) {
  constexpr int kStoreLayer = 9;
  eng::Camera* main = MakeCamera();
  main->SetCullingMask(~(1 << kStoreLayer));
  // Unseen: the background covers the main camera's picture.
  MakeBox({0, 0, 0}, Color::Yellow());

  eng::Canvas* background = MakeCanvas();
  background->sortingOrder = 0;
  MakeRect("Background", background, 0, 0, kWidth, kHeight)->AddComponent<eng::Image>()->color = Color::Red();

  eng::Camera* store = MakeCamera({0, 0, -5});
  store->SetClearFlags(eng::CameraClearFlags::Depth);
  store->SetCullingMask(1 << kStoreLayer);
  store->SetDrawsOverUi(true);
  store->SetUiSortingOrder(1);
  store->SetDepth(-5);  // below the main camera: only the order among canvases counts
  eng::GameObject* block = MakeBox({0, 0, 0}, Color::Green(), {1, 1, 1});
  block->SetLayer(kStoreLayer);

  // At the camera's own order and above: over the block.
  eng::Canvas* buttons = MakeCanvas();
  buttons->sortingOrder = 1;
  MakeRect("Button", buttons, 0, 150, kWidth / 2, 20)->AddComponent<eng::Image>()->color = Color::Blue();

  const RgbaImage shot = RenderFrame();
  const auto [bx, by] = PixelOf(*store, {0.25f, 0.25f, -0.5f});
  EXPECT_TRUE(Near(PixelAt(shot, bx, by), Color::Green(), 4)) << "the block over the background";
  EXPECT_TRUE(Near(PixelAt(shot, 5, 5), Color::Red(), 4)) << "the background around it";
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2 - 5, 160), Color::Blue(), 4)) << "the button over the block";
  EXPECT_EQ(renderer_->LastFrameStats().cameras, 2);
}

}  // namespace
