#pragma once
// An arrow at the screen's edge pointing towards a bot outside the view. The arrow's rect must be anchored at
// the centre of a canvas that covers the screen: every position here is relative to that centre. The arrow
// is shown only while the bot's mapped position lies outside the clamping rectangle.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class Camera;
class RectTransform;
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class OffScreenTargetIndicator : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(OffScreenTargetIndicator)

  /// The arrow object (a UI rect), a child: this component keeps running while the arrow is hidden.
  eng::Ref<eng::Transform> indicator;
  /// How far the clamping rectangle lies inside the canvas's top, bottom and side edges (canvas units).
  float topScreenOffset = 0;
  float bottomScreenOffset = 0;
  float leftRightScreenOffset = 0;
  eng::Ref<Character> target;

  void SetTarget(Character* bot);
  /// The clamping rectangle's corners: top left, top right, bottom right, bottom left (computed on the first
  /// frame and kept, whatever the canvas does later).
  const std::vector<eng::Vector2>& GetBounds() const { return bounds; }
  std::vector<eng::Vector2> CalculateBounds();
  /// The canvas position of a world point, from the canvas's bottom-left corner, as the main camera sees it.
  eng::Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(eng::Vector3 point);
  /// The frame's work; public so that a benchmark can drive it.
  void Tick();

  static void DescribeFields(eng::Fields<OffScreenTargetIndicator>& f);

 protected:
  void OnFrame() override;

 private:
  void FirstFrame();
  void CalculatePosition();
  void CalculateRotation();
  void ClampPositionAndTryHide();
  eng::Camera* MainCamera();
  eng::RectTransform* CanvasRect();

  eng::Ref<eng::RectTransform> indicatorRectTransform;
  std::vector<eng::Vector2> bounds;
  eng::Ref<eng::Camera> cachedMainCamera;
  eng::Ref<eng::RectTransform> cachedCanvasRectTransform;
  bool firstFrameDone = false;
};

}  // namespace Zarvik::Game
