#pragma once
// The root of a UI tree. A screen-overlay canvas is drawn over everything, without a camera: its rectangle is
// kept on the screen, so world space below it is screen pixels (origin bottom-left). The scaler decides how
// many pixels one canvas unit is, so a layout made for the reference resolution fits other screens.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
 public:
  ENG_COMPONENT(Canvas)

  /// Content writes it as an integer: 0 screen overlay, 1 world space (placed by its own rect transform).
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  /// Root canvases draw in ascending order; equal orders keep hierarchy order.
  int sortingOrder = 0;
  /// A canvas inside another one draws at its own sorting order instead of within its parent's.
  bool overrideSorting = false;

  /// Content writes it as an integer: 0 constant pixel size, 1 scale with screen size.
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// The screen the layout was made for (a portrait phone).
  Vector2 referenceResolution{1080, 1920};
  /// 0 scales by the width ratio, 1 by the height ratio; between, a logarithmic blend of the two.
  float matchWidthOrHeight = 0;
  /// Pixels per canvas unit with a constant pixel size.
  float scaleFactor = 1;

  /// Pixels per canvas unit for the current screen (eng::Screen).
  float GetScaleFactor() const;
  /// True unless an enabled canvas sits above this one.
  bool IsRootCanvas() const;
  /// The outermost enabled canvas at or above this one.
  Canvas* GetRootCanvas();
  /// The order this canvas draws in: its own for roots and overriding canvases, else its root's.
  int GetRenderOrder();
  /// A root screen-overlay canvas puts its rect transform on the screen: centred, local scale the scale
  /// factor, size delta the screen size in canvas units. It runs when the canvas is enabled and every late
  /// frame; call it after changing the screen or the scaler to see the result at once. Other canvases and
  /// objects without a rect transform are left alone.
  void UpdateScaling();

  /// Enabled root canvases of active objects, in draw order (what a renderer draws, back to front).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  static void DescribeFields(Fields<Canvas>& f);

 protected:
  void OnEnabled() override { UpdateScaling(); }
  void OnLateFrame() override { UpdateScaling(); }
};

}  // namespace eng
