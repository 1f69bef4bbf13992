// Tiles as the levels draw them: the tile look (main colour times the picture, the override colour and the
// override picture by their lerps, set by name from code or from a material file), one draw per shared
// mesh and material, and see-through materials blended back to front.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/render/texture.h"
#include "engine/testing/temp_folder.h"
#include "engine/core/log.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"

namespace {

using namespace gl_screenshot;

// Faces towards the camera and the light get ambient 0.2 plus full light.
Color Lit(Color albedo) { return {albedo.r * 1.2f, albedo.g * 1.2f, albedo.b * 1.2f, 1}; }

class GlTiles : public GlScreenshot {
 protected:
  // 32 pixels to a world unit, the picture's centre at the origin.
  eng::Camera* MakeFlatCamera() {
    eng::Camera* camera = MakeCamera({0, 0, -10});
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    return camera;
  }

  eng::GameObject* MakeTile(Vector3 position, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    auto* tile = eng::CreateGameObject("Tile");
    tile->GetTransform()->SetPosition(position);
    tile->AddComponent<eng::MeshFilter>()->SetSharedMesh(std::move(mesh));
    tile->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return tile;
  }

  static std::unique_ptr<eng::Texture2D> Picture(std::vector<eng::Color32> pixels) {
    auto texture = std::make_unique<eng::Texture2D>();
    const int width = static_cast<int>(pixels.size());
    texture->SetPixels(width, 1, std::move(pixels));
    texture->SetFilterMode(eng::FilterMode::Point);
    texture->SetWrapMode(eng::TextureWrapMode::Clamp);
    return texture;
  }
};

TEST_F(GlTiles, TheTileLookFollowsThePictureAndBothOverrideLerps) {
  eng::Resources resources;
  // Left half (1, 0.5, 0.25), right half (0.5, 1, 1): on screen u runs left to right on a face towards us.
  eng::Texture2D* picture = resources.AddForTests("Textures/Halves", Picture({{255, 128, 64, 255}, {128, 255, 255, 255}}));
  eng::Texture2D* cover = resources.AddForTests("Textures/Cover", Picture({{51, 102, 153, 255}}));
  const Color main{0.6f, 0.6f, 0.6f, 1};
  const Color overlay{0.1f, 0.7f, 0.3f, 1};
  const Color left = Lit({0.6f, 0.3f, 0.15f, 1}), right = Lit({0.3f, 0.6f, 0.6f, 1});

  struct Case {
    const char* name;
    float colorLerp, coverLerp;
    bool withCover;
    Color wantLeft, wantRight;
  };
  const Case cases[] = {
      {"picture times colour", 0, 0, true, left, right},
      {"halfway to the overlay", 0.5f, 0, true, Color::Lerp(left, Lit(overlay), 0.5f),
       Color::Lerp(right, Lit(overlay), 0.5f)},
      {"the overlay", 1, 0, true, Lit(overlay), Lit(overlay)},
      {"covered over the overlay", 1, 1, true, Lit({0.2f, 0.4f, 0.6f, 1}), Lit({0.2f, 0.4f, 0.6f, 1})},
      {"a lerp past 1 counts as 1", 3, 0, false, Lit(overlay), Lit(overlay)},
  };
  eng::Camera* camera = MakeFlatCamera();
  const auto box = eng::ProceduralMesh::Box({2, 1.2f, 1});
  std::vector<Vector3> centres;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto material = std::make_shared<eng::Material>("Game/Tile");
    material->SetColor(main);
    material->SetMainTexture(picture);
    material->SetColor("_OverrideColor", overlay);
    material->SetFloat("_OverrideColorLerp", c.colorLerp);
    material->SetFloat("_OverrideMainColorsLerp", c.coverLerp);
    if (c.withCover) material->SetTexture("_OverrideMainTex", cover);
    centres.push_back({0, 4 - 1.6f * static_cast<float>(i), 0});
    MakeTile(centres.back(), box, material);
  }
  // The same look from a material file: the overlay by its lerp.
  auto fromFile = std::make_shared<eng::Material>();
  eng::FromJson(eng::ParseJson(R"({"shader": "Game/Tile",
      "colors": [{"name": "_Color", "value": {"r": 0.6, "g": 0.6, "b": 0.6, "a": 1}},
                 {"name": "_OverrideColor", "value": {"r": 0.1, "g": 0.7, "b": 0.3, "a": 1}}],
      "floats": [{"name": "_OverrideColorLerp", "value": 0.5}],
      "textures": [{"name": "_MainTex", "texture": "Textures/Halves"}]})",
                               "Materials/Tile.json"),
                *fromFile);
  centres.push_back({0, 4 - 1.6f * static_cast<float>(std::size(cases)), 0});
  MakeTile(centres.back(), box, fromFile);

  const RgbaImage shot = RenderFrame();
  for (std::size_t i = 0; i <= std::size(cases); ++i) {
    const Case& c = i < std::size(cases) ? cases[i] : cases[1];
    SCOPED_TRACE(i < std::size(cases) ? c.name : "from the material file");
    const auto [lx, ly] = PixelOf(*camera, centres[i] + Vector3{-0.5f, 0, -0.5f});
    const auto [rx, ry] = PixelOf(*camera, centres[i] + Vector3{0.5f, 0, -0.5f});
    EXPECT_TRUE(Near(PixelAt(shot, lx, ly), c.wantLeft, 4));
    EXPECT_TRUE(Near(PixelAt(shot, rx, ry), c.wantRight, 4));
  }
  EXPECT_EQ(renderer_->LastFrameStats().meshBatches, static_cast<int>(std::size(cases)) + 1)
      << "one draw per material";
}

// The game sets a lerp on a content's shared material and every tile of that content changes, in the
// same draws.
TEST_F(GlTiles, LerpsSetByNameOnASharedMaterialReachEveryTileOfItWithoutMoreDraws) {
  eng::Camera* camera = MakeFlatCamera();
  const std::shared_ptr<eng::Mesh> shapes[] = {eng::ProceduralMesh::Box({0.8f, 0.8f, 0.4f}),
                                               eng::ProceduralMesh::Box({0.6f, 0.6f, 0.4f})};
  const Color colors[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.2f, 1}, {0.2f, 0.2f, 0.8f, 1}};
  std::vector<std::shared_ptr<eng::Material>> materials;
  for (const Color& c : colors) {
    materials.push_back(std::make_shared<eng::Material>("Game/Tile"));
    materials.back()->SetColor(c);
    materials.back()->SetColor("_OverrideColor", Color::White());
  }
  // 5 columns by 12 rows; the column picks the shape, the row the material.
  std::vector<std::pair<Vector3, int>> tiles;
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 5; ++col) {
      const Vector3 at{-2.0f + static_cast<float>(col), 4.4f - 0.8f * static_cast<float>(row), 0};
      MakeTile(at, shapes[col % 2], materials[static_cast<std::size_t>(row % 3)]);
      tiles.emplace_back(at, row % 3);
    }
  const auto check = [&](const RgbaImage& shot, int lit) {
    for (const auto& [at, m] : tiles) {
      const auto [x, y] = PixelOf(*camera, at);
      const Color want = m == lit ? Color::White() : Lit(colors[m]);
      ASSERT_TRUE(Near(PixelAt(shot, x, y), want, 4)) << "tile at " << at.x << ", " << at.y;
    }
  };

  check(RenderFrame(), -1);
  EXPECT_EQ(renderer_->LastFrameStats().meshInstances, 60);
  EXPECT_EQ(renderer_->LastFrameStats().meshBatches, 6) << "three materials on two shapes";
  materials[1]->SetFloat("_OverrideColorLerp", 1);
  check(RenderFrame(), 1);
  EXPECT_EQ(renderer_->LastFrameStats().meshBatches, 6);
}

TEST_F(GlTiles, SeeThroughTilesBlendBackToFrontOverTheOpaqueAndHideBehindIt) {
  eng::Camera* camera = MakeCamera({0, 0, -10});
  const auto box = eng::ProceduralMesh::Box({2, 2, 0.2f});
  auto glass = [](Color c) {
    auto m = std::make_shared<eng::Material>("Game/Tile");
    m->SetColor(c);
    return m;
  };
  auto wall = std::make_shared<eng::Material>("Game/Tile");
  wall->SetColor(Color::Green());
  // Made nearest first, so only sorting puts them back to front.
  MakeTile({0, 0, -1}, box, glass({1, 0, 0, 0.5f}));
  MakeTile({0.6f, 0, 0}, box, glass({0, 0, 1, 0.5f}));
  MakeTile({0, 0, 2}, eng::ProceduralMesh::Box({8, 8, 0.2f}), wall);
  // Behind the wall: hidden by its depth.
  MakeTile({-1.5f, 2, 4}, box, glass({1, 1, 0, 0.9f}));

  const RgbaImage shot = RenderFrame();
  // Blue over green first, then red over both: (0.5, 0.25, 0.25); the other order gives (0.25, 0.25, 0.5).
  const auto [ox, oy] = PixelOf(*camera, {0.3f, 0, -1.1f});
  EXPECT_TRUE(Near(PixelAt(shot, ox, oy), {0.5f, 0.25f, 0.25f, 1}, 4));
  const auto [bx, by] = PixelOf(*camera, {1.4f, 0, -0.1f});
  EXPECT_TRUE(Near(PixelAt(shot, bx, by), {0, 0.5f, 0.5f, 1}, 4)) << "blue alone over the wall";
  const auto [rx, ry] = PixelOf(*camera, {-0.8f, 0, -1.1f});
  EXPECT_TRUE(Near(PixelAt(shot, rx, ry), {0.5f, 0.5f, 0, 1}, 4)) << "red alone over the wall";
  const auto [hx, hy] = PixelOf(*camera, {-1.9f, 2.5f, 1.9f});
  EXPECT_TRUE(Near(PixelAt(shot, hx, hy), Color::Green(), 4)) << "the tile behind the wall stays hidden";
  EXPECT_EQ(renderer_->LastFrameStats().meshInstances, 4);
}

}  // namespace

namespace {

// A content texture names its image file; the pixels come from that file the first time it is drawn, the
// rows the right way up. A file that cannot be read is said once and draws as plain white.
TEST_F(GlTiles, AContentTextureDrawsTheImageItsFileHoldsAndAMissingOneDrawsWhiteSayingSoOnce) {
  eng::testing::TempFolder folder;
  RgbaImage image;
  image.width = 2;
  image.height = 2;
  // Top row red, green; bottom row blue, yellow.
  image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  const std::string path = (folder.Path() / "quarters.png").string();
  ASSERT_TRUE(eng::WritePng(path, image));

  eng::Camera* camera = MakeFlatCamera();
  const auto box = eng::ProceduralMesh::Box({3, 3, 1});
  auto textured = [&](const std::string& imagePath) {
    auto texture = std::make_shared<eng::Texture2D>();
    texture->SetName(imagePath);
    texture->SetImagePath(imagePath);
    texture->SetFilterMode(eng::FilterMode::Point);
    auto material = std::make_shared<eng::Material>("Game/Tile");
    material->SetColor({0.5f, 0.5f, 0.5f, 1});  // so that light cannot saturate
    material->SetMainTexture(texture.get());
    return std::pair{texture, material};
  };
  auto [picture, pictureMaterial] = textured(path);
  auto [missing, missingMaterial] = textured((folder.Path() / "none.png").string());
  MakeTile({-2, 0, 0}, box, pictureMaterial);
  MakeTile({2.5f, 0, 0}, box, missingMaterial);

  eng::LogCapture log;
  RenderFrame();
  const RgbaImage shot = RenderFrame();
  const Color white = Lit({0.5f, 0.5f, 0.5f, 1});
  struct Quarter {
    const char* name;
    Vector3 offset;
    Color want;
  };
  for (const Quarter& q : {Quarter{"top left", {-0.75f, 0.75f, -0.5f}, Lit({0.5f, 0, 0, 1})},
                           Quarter{"top right", {0.75f, 0.75f, -0.5f}, Lit({0, 0.5f, 0, 1})},
                           Quarter{"bottom left", {-0.75f, -0.75f, -0.5f}, Lit({0, 0, 0.5f, 1})},
                           Quarter{"bottom right", {0.75f, -0.75f, -0.5f}, Lit({0.5f, 0.5f, 0, 1})}}) {
    SCOPED_TRACE(q.name);
    const auto [x, y] = PixelOf(*camera, Vector3{-2, 0, 0} + q.offset);
    EXPECT_TRUE(Near(PixelAt(shot, x, y), q.want, 4));
  }
  const auto [mx, my] = PixelOf(*camera, {2.5f, 0, -0.5f});
  EXPECT_TRUE(Near(PixelAt(shot, mx, my), white, 4));
  EXPECT_EQ(picture->Width(), 2);
  int warnings = 0;
  for (const auto& entry : log.Entries())
    if (entry.type == eng::LogType::Warning && entry.message.find("none.png") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << "said once over two frames";
}

}  // namespace
