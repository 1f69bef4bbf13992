#pragma once
// Cameras as data: lens, clip planes, background, culling and draw order. The GL back end draws the
// cameras of AllCameras() in order, each into its PixelRect(), with ProjectionMatrix() * WorldToCameraMatrix().
//   {"$type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000, "clearFlags": "solidColor",
//    "backgroundColor": {"r": 0.2, "g": 0.3, "b": 0.5, "a": 1}, "cullingMask": -1, "depth": 0,
//    "drawOverUi": false, "uiSortingOrder": 0}
//
// Spaces: camera space is the camera's own frame without scale (left-handed, +z forward, +y up). Viewport
// coordinates run from (0, 0) at the bottom-left to (1, 1) at the top-right of the camera's rect, with z the
// distance along the view direction. Screen coordinates are pixels of eng::Screen, origin bottom-left, with
// the same z.
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/ray.h"

namespace eng {

class Renderer;
class SkyGradient;

/// What fills the camera's rect before it draws. Written in content by name: "skybox", "solidColor",
/// "depth", "nothing".
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

namespace detail {
template <>
void ReadValue<CameraClearFlags>(const Json& j, CameraClearFlags& v, ReadContext& ctx);
template <>
Json WriteValue<CameraClearFlags>(const CameraClearFlags& v, const WriteContext& ctx);
}  // namespace detail

class Camera : public Component {
 public:
  ENG_COMPONENT(Camera)

  /// The first enabled camera on an active object tagged "MainCamera" (objects in lookup order); null
  /// when there is none or no engine runs.
  static Camera* Main();
  /// Every enabled camera on an active object, by depth (lowest first, so higher depths draw on top);
  /// equal depths keep lookup order.
  static std::vector<Camera*> AllCameras();

  /// Vertical, in degrees.
  float GetFieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float GetNearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float GetFarClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  CameraClearFlags GetClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  /// The fill colour for SolidColor.
  Color GetBackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  /// Bit n set: objects on layer n are drawn.
  int GetCullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  /// Draw order among cameras.
  float GetDepth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  bool IsOrthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  /// Half the view's height in world units, when orthographic.
  float GetOrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  /// A camera over the UI draws after the screen-overlay canvases whose sorting order is below its
  /// UiSortingOrder and under the others, so 3D objects can stand between a screen's background and its
  /// buttons. It usually clears depth only. Other cameras draw before every canvas.
  bool DrawsOverUi() const { return drawOverUi_; }
  void SetDrawsOverUi(bool over) { drawOverUi_ = over; }
  int GetUiSortingOrder() const { return uiSortingOrder_; }
  void SetUiSortingOrder(int order) { uiSortingOrder_ = order; }
  /// The part of the screen drawn into, as fractions of it ((0, 0, 1, 1) is all of it).
  Rect GetRect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }

  /// The viewport rect clipped to the screen, in pixels.
  Rect PixelRect() const;
  /// Width over height of PixelRect (1 when it has no height).
  float Aspect() const;

  /// Camera space to GL clip space: the near plane maps to NDC z = -1 and the far plane to +1.
  Matrix4x4 ProjectionMatrix() const;
  /// World to camera space: the inverse of the camera's position and rotation (its scale is ignored).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const;

  /// z is the distance along the view (negative behind the camera).
  Vector3 WorldToViewportPoint(Vector3 world) const;
  /// `viewport.z` is the distance along the view.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  /// From the near plane through the point: away from the camera's position when perspective, along the
  /// view direction when orthographic.
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  /// Whether objects on `layer` (0..31) are drawn by this camera.
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask_) >> layer) & 1u); }
  /// The renderers the back end draws for this camera: drawable and on a layer it sees, in lookup order.
  std::vector<Renderer*> VisibleRenderers() const;
  /// The enabled sky on the camera's object, which the back end draws instead of the clear colour; or null.
  SkyGradient* Sky() const;

  static void DescribeFields(Fields<Camera>& f);

 private:
  float fieldOfView_ = 60;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.192f, 0.302f, 0.475f, 0};
  int cullingMask_ = -1;
  float depth_ = 0;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  Rect rect_{0, 0, 1, 1};
  bool drawOverUi_ = false;
  int uiSortingOrder_ = 0;
};

}  // namespace eng
