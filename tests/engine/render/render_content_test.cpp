/*
 * Loads a scene and its assets from a content folder and checks that the values written there
 * reach the built cameras, renderers, materials and textures. The first test builds the scene into
 * the host's active scene and then inspects it through the main camera, whose visible list leads
 * to the mesh and the sprite. The second feeds in small faulty scenes and checks that the error
 * names both the file and the path of the field.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/test_host.h"

namespace {

// Built from the source directory given at compile time, so the tests find their content whatever
// the working directory is.
const std::filesystem::path kContent = std::filesystem::path(GAME_SOURCE_DIR) / "tests/engine/render/content";

// The content pipeline end to end: assets from resources/, a scene holding a camera, a built mesh and a
// sprite, all read through the registered field lists.
class RenderContent : public ::testing::Test {
 protected:
  eng::TestHost host_;
  eng::Resources resources_{kContent};
};

TEST_F(RenderContent, SceneWithCameraShapeAndSpriteBuildsFromItsFiles) {
  const eng::SceneFile file = eng::SceneFile::Read(kContent, "scenes/track.scene.json");
  eng::BuildScene(file, *host_.GetEngine().Scenes().GetActiveScene());

  eng::Camera* camera = eng::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetFieldOfView(), 50);
  EXPECT_EQ(camera->GetFarClipPlane(), 200);
  EXPECT_EQ(camera->GetClearFlags(), eng::CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->GetBackgroundColor(), (eng::Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(camera->Sky(), nullptr);  // written disabled
  // The component is still on the camera, so the null Sky above comes from its being disabled, not
  // from its being left out of the scene.
  ASSERT_NE(camera->GetComponent<eng::SkyGradient>(), nullptr);

  auto* material = resources_.Load<eng::Material>("Materials/Tile");
  auto* texture = resources_.Load<eng::Texture2D>("Textures/Tile");
  ASSERT_NE(material, nullptr);
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(material->TypeName(), "Material");
  EXPECT_EQ(material->GetColor("_ShadowColor"), (eng::Color{0.1f, 0.3f, 0.5f, 1}));
  // Compares pointers: the texture the material refers to and the one loaded by path must be the
  // same object, not two equal ones. The tile's material is held to the same rule below.
  EXPECT_EQ(material->GetMainTexture(), texture);
  EXPECT_EQ(texture->ImagePath(), "assets/textures/tile.png");
  EXPECT_EQ(texture->GetFilterMode(), eng::FilterMode::Point);
  EXPECT_EQ(texture->GetWrapMode(), eng::TextureWrapMode::Clamp);
  EXPECT_FALSE(texture->HasPixels());  // the image loader fills them

  const std::vector<eng::Renderer*> visible = camera->VisibleRenderers();
  ASSERT_EQ(visible.size(), 2u);
  // The casts rely on the order of the visible list, with the mesh first and the sprite second.
  auto* tile = dynamic_cast<eng::MeshRenderer*>(visible[0]);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetSharedMaterial(), material);
  ASSERT_NE(tile->GetDrawnMesh(), nullptr);
  // The extents below fit a regular hexagon of corner radius 1 with two corners on the x axis: 1
  // along x, sqrt(3)/2 to the flat sides along z, and half of a 0.25 thickness along y.
  EXPECT_EQ(tile->GetDrawnMesh()->VertexCount(), 38);
  EXPECT_TRUE(eng::Vector3::Approx(tile->GetBounds().extents, {1, 0.125f, std::sqrt(3.0f) / 2}, 1e-5f));

  auto* backdrop = dynamic_cast<eng::SpriteRenderer*>(visible[1]);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->GetColor().a, 0.5f);
  EXPECT_EQ(backdrop->GetSortingOrder(), -10);
  EXPECT_EQ(backdrop->GetSprite()->UvRect(), (eng::Rect{0.5f, 0, 0.5f, 0.5f}));
  // 128 x 64 pixels at 100 per unit, pivot at the bottom centre, 20 units ahead of the origin.
  EXPECT_TRUE(eng::Vector3::Approx(backdrop->GetBounds().min(), {-0.64f, 0, 20}));
  // 1.28 units of width centred on the pivot give -0.64 to 0.64, and 0.64 units of height rise
  // from y = 0. A sprite is flat, so both corners have z = 20.
  EXPECT_TRUE(eng::Vector3::Approx(backdrop->GetBounds().max(), {0.64f, 0.64f, 20}));

  // The tile sits at the origin, 10 ahead of and 5 below the camera.
  const eng::Vector3 onScreen = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(onScreen.x, eng::Screen::Width() / 2.0f, 1e-2f);
  EXPECT_LT(onScreen.y, eng::Screen::Height() / 2.0f);
  // The z of a screen point is the distance ahead of the camera in world units, not a depth
  // between 0 and 1.
  EXPECT_NEAR(onScreen.z, 10, 1e-4f);
}

TEST_F(RenderContent, ContentMistakesNameTheFileAndField) {
  struct Case {
    const char* component;
    const char* field;
  };
  // The third row names an asset of the wrong kind, a texture where a material belongs. The last
  // uses the C++ enumerator's spelling, which content does not accept.
  const Case cases[] = {
      {R"({"$type":"MeshFilter","shape":"hex"})", "objects[0].components[0].shape"},
      {R"({"$type":"MeshRenderer","material":"Materials/Missing"})", "objects[0].components[0].material"},
      {R"({"$type":"MeshRenderer","material":"Textures/Tile"})", "objects[0].components[0].material"},
      {R"({"$type":"Camera","clearFlags":"SolidColor"})", "objects[0].components[0].clearFlags"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Each component is wrapped as the first one of the first object, which is why every expected
    // path starts with objects[0].components[0].
    const eng::Json json =
        eng::ParseJson(std::string(R"({"objects":[{"name":"x","components":[)") + c.component + "]}]}", "bad.scene.json");
    try {
      // Parsing and checking share the try block, so an error from either step counts, as long as
      // it is a ContentError.
      eng::CheckSceneFile(eng::SceneFile::FromJson(json, "bad.scene.json"));
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.File(), "bad.scene.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
}

}  // namespace
