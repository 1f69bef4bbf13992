/*
 * Derives a camera's matrices from its lens, rect and transform, and converts points between
 * world, viewport and screen. Nothing derived is cached: each call works from the current fields,
 * the Transform and the Screen size, so a change shows in the next call. World and screen
 * conversions go through viewport space, and PixelRect supplies both the aspect of the projection
 * and the pixel mapping, which keeps drawing and picking in step. The scene queries need a running
 * Engine and come back null or empty without one.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/named_enum.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/math/mathf.h"
#include "engine/render/renderer.h"
#include "engine/render/sky_gradient.h"

namespace eng {

namespace {
// Reading and writing share this table, so a name written is a name that reads back. The 4 is the
// entry count and has to grow with the enum.
constexpr detail::EnumNames<CameraClearFlags, 4> kClearFlagNames{{{CameraClearFlags::Skybox, "skybox"},
                                                                  {CameraClearFlags::SolidColor, "solidColor"},
                                                                  {CameraClearFlags::Depth, "depth"},
                                                                  {CameraClearFlags::Nothing, "nothing"}}};
}  // namespace

namespace detail {
template <>
void ReadValue<CameraClearFlags>(const Json& j, CameraClearFlags& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kClearFlagNames);
}
template <>
Json WriteValue<CameraClearFlags>(const CameraClearFlags& v, const WriteContext&) {
  return WriteEnumName(v, kClearFlagNames);
}
}  // namespace detail

Camera* Camera::Main() {
  const Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (GameObject* g : engine->FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : g->GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  const Engine* engine = Engine::Current();
  if (!engine) return out;
  for (Camera* c : engine->FindObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  // Stable because std::sort promises no order between equal depths.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

Rect Camera::PixelRect() const {
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  const Rect r = rect_.Normalized();
  // Clamps the edges rather than the width: x -0.25 with width 1 becomes 0 to 0.75, which is 600
  // pixels of an 800-pixel screen. A rect wholly off screen ends with zero size, not a negative
  // one.
  const float x0 = Mathf::Clamp01(r.xMin()), x1 = Mathf::Clamp01(r.xMax());
  const float y0 = Mathf::Clamp01(r.yMin()), y1 = Mathf::Clamp01(r.yMax());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::Aspect() const {
  const Rect p = PixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    // Size 5 in an 800x400 rect (aspect 2) gives a half width of 10, a view 20 units wide and 10
    // high.
    const float halfWidth = orthographicSize_ * Aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClipPlane_,
                            farClipPlane_);
  }
  return Matrix4x4::Perspective(fieldOfView_, Aspect(), nearClipPlane_, farClipPlane_);
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
  const Transform* t = GetTransform();
  if (!t) return Matrix4x4::Identity();
  // Unit scale keeps camera-space lengths equal to world lengths, so viewport z is in world units.
  return Matrix4x4::TRS(t->GetPosition(), t->GetRotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = ProjectionMatrix() * Vector4{c.x, c.y, c.z, 1};
  // A point in the camera's own plane has no perspective position; leave its clip x and y undivided.
  const float w = clip.w != 0 ? clip.w : 1.0f;
  // Maps -1..1 to 0..1. The z is the camera-space distance, not the clip depth, so
  // ViewportToWorldPoint can reverse the conversion.
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float nx = viewport.x * 2 - 1;
  const float ny = viewport.y * 2 - 1;
  float halfHeight = orthographicSize_;
  // A perspective view widens with distance: at 60 degrees and z 10 the half height is 10 *
  // tan(30°), about 5.77. At z 0 every viewport point collapses onto the camera's position.
  if (!orthographic_) halfHeight = viewport.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  const Vector3 c{nx * halfHeight * Aspect(), ny * halfHeight, viewport.z};
  return CameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect p = PixelRect();
  return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect p = PixelRect();
  return {p.width != 0 ? (screen.x - p.x) / p.width : 0, p.height != 0 ? (screen.y - p.y) / p.height : 0, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  // Uses the near plane because at distance 0 a perspective origin would equal the camera's
  // position and leave the ray no direction.
  const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
  const Matrix4x4 toWorld = CameraToWorldMatrix();
  if (orthographic_) return {origin, toWorld.MultiplyVector(Vector3::Forward()).Normalized()};
  // The ray leaves the near plane, but its line passes through the camera's position.
  return {origin, (origin - toWorld.GetPosition()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

std::vector<Renderer*> Camera::VisibleRenderers() const {
  std::vector<Renderer*> out;
  const Engine* engine = Engine::Current();
  if (!engine) return out;
  // Filters by drawability and layer only; there is no test against the view frustum here.
  for (Renderer* r : engine->FindObjectsOfType<Renderer>())
    if (r->IsDrawable() && Sees(r->GetGameObject()->GetLayer())) out.push_back(r);
  return out;
}

SkyGradient* Camera::Sky() const {
  SkyGradient* sky = GetComponent<SkyGradient>();
  return sky && sky->IsActiveAndEnabled() ? sky : nullptr;
}

// Each Range applies to the field named just before it, so a field inserted between the two would
// take over the limits. The setters assign directly and do not apply these ranges.
void Camera::DescribeFields(Fields<Camera>& f) {
  // The projection needs a real angle and clip planes in front of the camera.
  f("fieldOfView", &Camera::fieldOfView_)
      .Range(1, 179)("nearClipPlane", &Camera::nearClipPlane_)
      .Range(1e-4, 1e6)("farClipPlane", &Camera::farClipPlane_)
      .Range(1e-4, 1e7)("clearFlags", &Camera::clearFlags_)("backgroundColor", &Camera::backgroundColor_)(
          "cullingMask", &Camera::cullingMask_)("depth", &Camera::depth_)("orthographic", &Camera::orthographic_)(
          "orthographicSize", &Camera::orthographicSize_)
      .Range(1e-4, 1e6)("rect", &Camera::rect_)("drawOverUi", &Camera::drawOverUi_)(
          "uiSortingOrder", &Camera::uiSortingOrder_);
}

}  // namespace eng
