/*
 * Checks how a camera maps points between the world, its viewport and the screen, and how cameras,
 * renderers and skies are found. The projection tests share a fixture with a fixed screen size and
 * field of view, so that each expected value can be worked out by hand, and several go there and
 * back again. The lookup tests each build their own host and depend on the order in which objects
 * are created. The last test reads and writes camera fields as JSON.
 */
#include "engine/assets/type_registry.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/json_io.h"
#include "engine/core/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_gradient.h"
#include "engine/testing/approx.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Camera;
using eng::Vector2;
using eng::Vector3;
using eng::testing::Near;

constexpr float kEps = 1e-4f;

// An 800 x 600 screen and a camera with a 90 degree vertical field of view: at distance d the view is
// 2d tall and 2d * 4/3 wide.
class CameraProjection : public ::testing::Test {
 protected:
  // The screen size is static state, not part of the host, so it is set before each test rather
  // than relied on from an earlier one.
  void SetUp() override {
    eng::Screen::SetSize(800, 600);
    object_ = host_.GetEngine().CreateGameObject("Camera");
    camera_ = object_->AddComponent<Camera>();
    camera_->SetFieldOfView(90);
  }
  eng::TestHost host_;
  eng::GameObject* object_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(CameraProjection, WorkedPointsFromTheOrigin) {
  const float w = 10.0f * 4 / 3;  // half width at distance 10
  struct Case {
    Vector3 world, viewport, screen;
  };
  // Viewport and screen points carry the distance along the view in z, unscaled. In the fifth row
  // the point is halfway to the left edge and halfway to the top, which gives 0.25 and 0.75, or
  // pixels 200 and 450.
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}, {400, 300, 10}},   // straight ahead
      {{0, 10, 10}, {0.5f, 1, 10}, {400, 600, 10}},     // top frustum edge
      {{0, -10, 10}, {0.5f, 0, 10}, {400, 0, 10}},      // bottom edge
      {{w, 0, 10}, {1, 0.5f, 10}, {800, 300, 10}},      // right edge
      {{-w / 2, 5, 10}, {0.25f, 0.75f, 10}, {200, 450, 10}},
      {{0, 0, -4}, {0.5f, 0.5f, -4}, {400, 300, -4}},   // behind: negative distance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "world (" << c.world.x << ", " << c.world.y << ", " << c.world.z << ")");
    EXPECT_TRUE(Near(camera_->WorldToViewportPoint(c.world), c.viewport));
    EXPECT_TRUE(Near(camera_->WorldToScreenPoint(c.world), c.screen, 1e-2f));
    // The way back is checked for points in front of the camera only; the row behind it checks
    // just the sign of the distance.
    if (c.world.z > 0) {
      EXPECT_TRUE(Near(camera_->ViewportToWorldPoint(c.viewport), c.world, 1e-3f));
      EXPECT_TRUE(Near(camera_->ScreenToWorldPoint(c.screen), c.world, 1e-3f));
    }
  }
}

TEST_F(CameraProjection, FollowsTheCamerasPoseButNotItsScale) {
  object_->GetTransform()->SetPosition({1, 2, 3});
  object_->GetTransform()->SetEulerAngles({0, 90, 0});  // looking along +x; its right is -z
  // If the scale counted, the distances below would not come out as plain world units.
  object_->GetTransform()->SetLocalScale({3, 3, 3});
  // The camera stands at x 1 and looks along +x, so x 6 is at distance 5. There the view reaches 5
  // up, which puts y 7 on the top edge in the next check.
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({6, 2, 3}), {0.5f, 0.5f, 5}));
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({6, 7, 3}), {0.5f, 1, 5}));
  // Half the width at distance 5 is 5 * 4/3, about 6.67. Right is -z here, so the right edge lies
  // at z 3 - 6.67.
  const Vector3 right = camera_->WorldToViewportPoint({6, 2, 3 - 5.0f * 4 / 3});
  EXPECT_TRUE(Near(right, {1, 0.5f, 5}));
  // Camera space has +z pointing forward, and the projection matrix takes its points in that form.
  EXPECT_TRUE(Near(camera_->WorldToCameraMatrix().MultiplyPoint({6, 2, 3}), {0, 0, 5}));
}

TEST_F(CameraProjection, ProjectionMatrixMapsTheClipPlanesToGlDepth) {
  camera_->SetNearClipPlane(0.5f);
  camera_->SetFarClipPlane(100);
  const eng::Matrix4x4 p = camera_->ProjectionMatrix();
  // The values are those after the divide by w: -1 on the near plane and 1 on the far plane.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1, kEps);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, kEps);
  // NDC x, y agree with the viewport mapping.
  const Vector3 ndc = p.MultiplyPoint({3, -2, 10});
  // At distance 10 the half width is 13.33 and the half height 10, so NDC is (0.225, -0.2). Moved
  // from -1..1 to 0..1, that is (0.6125, 0.4).
  const Vector3 vp = camera_->WorldToViewportPoint({3, -2, 10});
  EXPECT_NEAR((ndc.x + 1) / 2, vp.x, kEps);
  EXPECT_NEAR((ndc.y + 1) / 2, vp.y, kEps);
}

TEST_F(CameraProjection, OrthographicViewIsTwiceTheSizeTall) {
  camera_->SetOrthographic(true);
  // The size is half the height: the view is 10 tall and 13.33 wide at whatever distance, which is
  // why the points below use different depths.
  camera_->SetOrthographicSize(5);
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({0, 5, 7}), {0.5f, 1, 7}));
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({5.0f * 4 / 3, 0, 1}), {1, 0.5f, 1}));
  EXPECT_TRUE(Near(camera_->ViewportToWorldPoint({0, 0, 2}), {-5.0f * 4 / 3, -5, 2}));
  const eng::Ray ray = camera_->ScreenPointToRay({800, 600});
  // Even from a screen corner the ray runs straight ahead; only its origin moves, to the view's
  // corner on the near plane, which this test leaves at its default of 0.3.
  EXPECT_TRUE(Near(ray.direction, {0, 0, 1}));
  EXPECT_TRUE(Near(ray.origin, {5.0f * 4 / 3, 5, 0.3f}));
}

TEST_F(CameraProjection, ViewportRectPlacesTheViewOnTheScreen) {
  camera_->SetRect({0.5f, 0, 0.5f, 1});  // the right half: 400 x 600
  const eng::Rect px = camera_->PixelRect();
  EXPECT_EQ(px, (eng::Rect{400, 0, 400, 600}));
  EXPECT_NEAR(camera_->Aspect(), 400.0f / 600.0f, kEps);
  // Straight ahead is the middle of the camera's own rectangle, 400 + 200 = 600, not the middle of
  // the screen.
  EXPECT_TRUE(Near(camera_->WorldToScreenPoint({0, 0, 10}), {600, 300, 10}, 1e-2f));
  EXPECT_TRUE(Near(camera_->WorldToViewportPoint({10.0f * 400 / 600, 10, 10}), {1, 1, 10}));
  // A rect hanging off the screen is cut to it.
  camera_->SetRect({0.75f, -0.5f, 0.5f, 1});
  // Across, 600 to 1000 is cut at 800, leaving 200. Upwards, -300 to 300 is cut at 0, leaving 300.
  EXPECT_EQ(camera_->PixelRect(), (eng::Rect{600, 0, 200, 300}));
}

TEST_F(CameraProjection, ScreenRaysStartOnTheNearPlaneAndPassThroughTheView) {
  camera_->SetNearClipPlane(1);
  const eng::Ray centre = camera_->ScreenPointToRay({400, 300});
  EXPECT_TRUE(Near(centre.origin, {0, 0, 1}));
  EXPECT_TRUE(Near(centre.direction, {0, 0, 1}));
  // The top-right pixel corner: along the frustum's corner edge.
  const eng::Ray corner = camera_->ScreenPointToRay({800, 600});
  EXPECT_NEAR(corner.direction.Magnitude(), 1, kEps);
  // GetPoint takes a distance along the unit direction. The ray starts at z 1, so reaching z 10
  // takes 9 / direction.z, about 17.5 here.
  const Vector3 at10 = corner.GetPoint(10.0f / corner.direction.z - 1.0f / corner.direction.z);
  EXPECT_TRUE(Near(at10, {10.0f * 4 / 3, 10, 10}, 1e-3f));
  EXPECT_TRUE(Near(camera_->WorldToScreenPoint(at10), {800, 600, 10}, 1e-2f));
}

TEST(CameraLookup, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  eng::TestHost host;
  eng::Engine& e = host.GetEngine();
  EXPECT_EQ(Camera::Main(), nullptr);

  auto tagged = [&](const char* name) {
    eng::GameObject* g = e.CreateGameObject(name);
    g->SetTag("MainCamera");
    return g->AddComponent<Camera>();
  };
  // One camera for each reason to be passed over: no tag, disabled, or on an inactive object. Main
  // must stay null with all three present.
  e.CreateGameObject("untagged")->AddComponent<Camera>();
  Camera* disabled = tagged("disabled");
  disabled->SetEnabled(false);
  Camera* inactive = tagged("inactive");
  inactive->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);

  Camera* first = tagged("first");
  Camera* second = tagged("second");
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  // It was created before first and second, so once enabled it comes ahead of them.
  disabled->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), disabled);  // earlier in lookup order
  // Destroyed at once, so that the very next lookup no longer finds it.
  eng::DestroyImmediate(disabled->GetGameObject());
  EXPECT_EQ(Camera::Main(), second);
}

TEST(CameraLookup, AllCamerasInDepthOrderWithTiesInLookupOrder) {
  eng::TestHost host;
  auto make = [&](const char* name, float depth) {
    Camera* c = host.GetEngine().CreateGameObject(name)->AddComponent<Camera>();
    c->SetDepth(depth);
    return c;
  };
  Camera* overlay = make("overlay", 2);
  Camera* main = make("main", -1);
  Camera* a = make("a", 0);
  Camera* off = make("off", -5);
  Camera* b = make("b", 0);
  // It has the lowest depth and would lead the list if disabled cameras were counted. Cameras a
  // and b tie at 0 and keep the order they were made in.
  off->SetEnabled(false);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, a, b, overlay}));
}

TEST(CameraLookup, VisibleRenderersFollowTheCullingMask) {
  eng::TestHost host;
  eng::Material material;
  auto make = [&](const char* name, int layer) {
    eng::GameObject* g = host.GetEngine().CreateGameObject(name);
    g->SetLayer(layer);
    g->AddComponent<eng::MeshFilter>()->SetShape({.shape = eng::PrimitiveShape::Box});
    auto* r = g->AddComponent<eng::MeshRenderer>();
    r->SetSharedMaterial(&material);
    // The cast to the base type lets the pointers be compared with the list that VisibleRenderers
    // returns.
    return static_cast<eng::Renderer*>(r);
  };
  eng::Renderer* ground = make("ground", 0);
  eng::Renderer* ui = make("ui", 5);
  eng::Renderer* top = make("top", 31);
  eng::Renderer* hidden = make("hidden", 0);
  hidden->SetEnabled(false);
  Camera* camera = host.GetEngine().CreateGameObject("cam")->AddComponent<Camera>();
  EXPECT_EQ(camera->VisibleRenderers(), (std::vector<eng::Renderer*>{ground, ui, top}));
  // Each layer is one bit of the mask. This clears bit 5 and leaves the rest set, including bit
  // 31, the sign bit, so the top layer must still be drawn.
  camera->SetCullingMask(~(1 << 5));
  EXPECT_EQ(camera->VisibleRenderers(), (std::vector<eng::Renderer*>{ground, top}));
  camera->SetCullingMask(1 << 5);
  EXPECT_EQ(camera->VisibleRenderers(), (std::vector<eng::Renderer*>{ui}));
  // Layers run from 0 to 31. Shifting a 32-bit int by 32 or by -1 is undefined in C++, so such
  // layers need a check before the mask is used.
  EXPECT_FALSE(camera->Sees(32));
  EXPECT_FALSE(camera->Sees(-1));
}

TEST(CameraLookup, SkyOnlyWhileEnabled) {
  eng::TestHost host;
  eng::GameObject* g = host.GetEngine().CreateGameObject("cam");
  Camera* camera = g->AddComponent<Camera>();
  EXPECT_EQ(camera->Sky(), nullptr);
  auto* sky = g->AddComponent<eng::SkyGradient>();
  EXPECT_EQ(camera->Sky(), sky);
  sky->SetEnabled(false);
  EXPECT_EQ(camera->Sky(), nullptr);

  sky->SetColors(eng::Color::Black(), eng::Color::White());
  EXPECT_EQ(sky->BottomColor(), eng::Color::Black());
  EXPECT_EQ(sky->TopColor(), eng::Color::White());
  // The gradient is linear from bottom to top: a quarter of the way from black to white is 0.25.
  EXPECT_NEAR(sky->Evaluate(0.25f).r, 0.25f, 1e-5f);
}

TEST(CameraFields, ClearFlagsAreWrittenByName) {
  eng::RegisterRenderTypes();
  Camera c;
  c.SetClearFlags(eng::CameraClearFlags::SolidColor);
  const eng::Json json = eng::ToJson(c);
  EXPECT_EQ(json["clearFlags"], "solidColor");
  Camera back;
  eng::FromJson(eng::ParseJson(R"({"clearFlags":"depth","fieldOfView":40,"rect":{"x":0.5}})", "c.json"), back);
  EXPECT_EQ(back.GetClearFlags(), eng::CameraClearFlags::Depth);
  EXPECT_EQ(back.GetFieldOfView(), 40);
  // Only x is given, so the other parts of the rect keep their defaults of 0, 1 and 1.
  EXPECT_EQ(back.GetRect(), (eng::Rect{0.5f, 0, 1, 1}));
  // An enum is read by name only; even a small whole number is refused.
  EXPECT_THROW(eng::FromJson(eng::ParseJson(R"({"clearFlags":2})", "c.json"), back), eng::ContentError);
}

}  // namespace
