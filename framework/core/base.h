#pragma once
// The component base of nearly every game class: it owns the tween sequences it starts, so that
// disabling the component stops its animations, and offers delays on scaled or real time.
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_raycast.h"

namespace eng {
class BoxCollider;
class CapsuleCollider;
class Collider;
class Material;
class Rigidbody;
class SphereCollider;
class Transform;
enum class CollisionDetectionMode;
}  // namespace eng

namespace Kestrin {

/// Raised by a helper when the object lacks every component the helper could act on.
class NotImplementedException : public std::logic_error {
 public:
  NotImplementedException() : std::logic_error("not implemented") {}
};

/// Raised by a rect helper when the object's transform is a plain one, not a rect transform.
class InvalidCastException : public std::bad_cast {
 public:
  const char* what() const noexcept override { return "invalid cast"; }
};

/// Raised when the one component a helper needs (renderer, rect transform, material, collider, rigid
/// body) is missing.
class NullReferenceException : public std::runtime_error {
 public:
  NullReferenceException() : std::runtime_error("null reference") {}
};

}  // namespace Kestrin

namespace Kestrin::Core {

class Base : public eng::Component {
 public:
  ENG_COMPONENT(Base)

  // Shader property ids shared by the material, colour and fade helpers.
  static const int KestrinMainColorPropertyID;
  static const int KestrinSkinColorPropertyID;
  static const int KestrinShadowColorPropertyID;
  static const int KestrinMainTexturePropertyID;
  static const int KestrinOverrideColorLerpPropertyID;
  static const int KestrinOverrideColorPropertyID;
  static const int KestrinOverrideMainTexturePropertyID;
  static const int KestrinOverrideMainColorsLerpPropertyID;
  static const int KestrinSpecularColorPropertyID;
  static const int KestrinRimColorPropertyID;

  // Every helper below acts on this component's own object. A helper that raises changes nothing.

  // Colliders and activation. The getters give the component of that kind on the object, or null.
  virtual eng::Collider* GetCollider();
  virtual eng::BoxCollider* GetBoxCollider();
  virtual eng::SphereCollider* GetSphereCollider();
  virtual eng::CapsuleCollider* GetCapsuleCollider();
  /// On the collider GetCollider returns; NullReferenceException without one.
  virtual void SetColliderTrigger(bool isTrigger);
  virtual void Activate();
  virtual void Deactivate();

  // Materials; each raises NotImplementedException without a renderer.
  /// Makes `material` the renderer's own material.
  virtual void SetMaterial(eng::Material* material);
  /// Makes `material` the renderer's shared material.
  virtual void SetSharedMaterial(eng::Material* material);
  /// Sets a float of the renderer's own material (copied from the shared one on first use).
  virtual void SetMaterialFloat(float value, int propertyId);

  // Rect. Anchored-position helpers and the rect-size setters raise InvalidCastException without a rect
  // transform; the rect-size getters raise NullReferenceException.
  virtual eng::Vector2 GetAnchoredPosition();
  virtual float GetAnchoredPositionX();
  virtual float GetAnchoredPositionY();
  virtual void SetAnchoredPosition(eng::Vector2 position);
  virtual void SetAnchoredPositionX(float x);
  virtual void SetAnchoredPositionY(float y);
  /// The size delta (the size beyond the anchors).
  virtual eng::Vector2 GetRectSize();
  virtual void SetRectSize(eng::Vector2 size);
  virtual float GetRectHeight();
  virtual void SetRectHeight(float height);
  virtual float GetRectWidth();
  virtual void SetRectWidth(float width);
  /// An image's rect width, else a layout element's preferred width, else the rect width; raises
  /// NotImplementedException when there is none of these.
  virtual float GetPreferredWidth();
  /// As GetPreferredWidth, with heights.
  virtual float GetPreferredHeight();

  // Rigid body; the setters act on the body GetRigidbody returns and raise NullReferenceException
  // without one.
  virtual eng::Rigidbody* GetRigidbody();
  virtual void SetRigidbodyKinematic(bool isKinematic);
  virtual void SetRigidbodyCollisionDetection(eng::CollisionDetectionMode mode);

  // Hierarchy; the world placement is kept.
  virtual void SetParent(eng::Transform* parent);
  virtual void Unparent();
  virtual void SetSiblingIndex(int index);

  // Transform getters: world values unless named Local; scale is always the local scale. Euler angles
  // are degrees in [0, 360).
  virtual eng::Vector3 GetPosition();
  virtual float GetPositionX();
  virtual float GetPositionY();
  virtual float GetPositionZ();
  virtual eng::Vector3 GetLocalPosition();
  virtual float GetLocalPositionX();
  virtual float GetLocalPositionY();
  virtual float GetLocalPositionZ();
  virtual eng::Quaternion GetRotation();
  virtual eng::Quaternion GetLocalRotation();
  virtual eng::Vector3 GetEulerRotation();
  virtual eng::Vector3 GetLocalEulerRotation();
  virtual float GetRotationX();
  virtual float GetRotationY();
  virtual float GetRotationZ();
  virtual float GetLocalRotationX();
  virtual float GetLocalRotationY();
  virtual float GetLocalRotationZ();
  virtual eng::Vector3 GetScale();
  virtual float GetScaleX();
  virtual float GetScaleY();
  virtual float GetScaleZ();

  // Transform setters; the single-component ones keep the other two components as read.
  virtual void SetPosition(eng::Vector3 position);
  virtual void SetPositionX(float x);
  virtual void SetPositionY(float y);
  virtual void SetPositionZ(float z);
  virtual void SetLocalPosition(eng::Vector3 position);
  virtual void SetLocalPositionX(float x);
  virtual void SetLocalPositionY(float y);
  virtual void SetLocalPositionZ(float z);
  virtual void SetRotation(eng::Quaternion rotation);
  virtual void SetRotation(eng::Vector3 euler);
  virtual void SetLocalRotation(eng::Quaternion rotation);
  virtual void SetLocalRotation(eng::Vector3 euler);
  virtual void SetRotationX(float x);
  virtual void SetRotationY(float y);
  virtual void SetRotationZ(float z);
  virtual void SetLocalRotationX(float x);
  virtual void SetLocalRotationY(float y);
  virtual void SetLocalRotationZ(float z);
  virtual void SetScale(eng::Vector3 scale);
  virtual void SetScale(float factor);
  virtual void SetScale(float x, float y, float z);
  virtual void SetScaleX(float x);
  virtual void SetScaleY(float y);
  virtual void SetScaleZ(float z);

  // Sequence ownership.
  /// Kills every owned sequence without completing it. Overrides call this first.
  void OnDisabled() override;
  /// A new owned sequence of the given tweens, one after the other; it plays by itself. On an object
  /// of the layer "UI" it runs on real time. It stays owned until it is killed (by its end, by
  /// KillSequence(s) or from elsewhere).
  virtual eng::Sequence Sequence(std::initializer_list<eng::Tween> tweens);
  virtual eng::Sequence Sequence(const std::vector<eng::Tween>& tweens);
  virtual void PauseSequence(std::string_view id);
  virtual void PauseSequences();
  virtual void ResumeSequence(std::string_view id);
  virtual void ResumeSequences();
  /// Kills every owned sequence whose id equals `id`, last first; each leaves the list before its kill.
  virtual void KillSequence(std::string_view id, bool complete);
  /// Kills every owned sequence, last first, and leaves the list empty.
  virtual void KillSequences(bool complete);
  virtual bool ContainsSequence(std::string_view id) const;
  virtual bool IsAnySequenceRunning() const;
  /// A free (unowned) sequence that only waits `delay` seconds; meant to be passed to Sequence.
  virtual eng::Tween Delay(float delay);
  /// A free sequence that only calls `callback`; meant to be passed to Sequence.
  virtual eng::Tween OnFinish(std::function<void()> callback);

  // Tween makers. Each returns a new, unowned tween that dies with what it animates; pass it to Sequence.
  // None sets an ease, so the library's default applies.
  /// World position through `points` along a Catmull-Rom curve.
  virtual eng::Tween MovePath(std::vector<eng::Vector3> points, float duration);
  virtual eng::Tween Move(eng::Vector3 endValue, float duration);
  virtual eng::Tween MoveX(float endValue, float duration);
  virtual eng::Tween MoveY(float endValue, float duration);
  virtual eng::Tween MoveZ(float endValue, float duration);
  virtual eng::Tween MoveLocal(eng::Vector3 endValue, float duration);
  virtual eng::Tween MoveLocalX(float endValue, float duration);
  virtual eng::Tween MoveLocalY(float endValue, float duration);
  virtual eng::Tween MoveLocalZ(float endValue, float duration);
  /// Raises InvalidCastException without a rect transform, as do the X and Y forms.
  virtual eng::Tween MoveAnchored(eng::Vector2 endValue, float duration);
  virtual eng::Tween MoveAnchoredX(float endValue, float duration);
  virtual eng::Tween MoveAnchoredY(float endValue, float duration);
  /// World rotation along the shorter arc.
  virtual eng::Tween Rotate(eng::Quaternion endValue, float duration);
  /// World rotation to Euler angles, each axis the shortest way round.
  virtual eng::Tween Rotate(eng::Vector3 endValue, float duration);
  /// Turns one world Euler angle the shortest way; the other two stay as read when the tween is made.
  virtual eng::Tween RotateX(float endValue, float duration);
  virtual eng::Tween RotateY(float endValue, float duration);
  virtual eng::Tween RotateZ(float endValue, float duration);
  virtual eng::Tween RotateLocal(eng::Quaternion endValue, float duration);
  virtual eng::Tween RotateLocal(eng::Vector3 endValue, float duration);
  virtual eng::Tween RotateLocalX(float endValue, float duration);
  virtual eng::Tween RotateLocalY(float endValue, float duration);
  virtual eng::Tween RotateLocalZ(float endValue, float duration);
  /// Local scale.
  virtual eng::Tween Scale(eng::Vector3 endValue, float duration);
  virtual eng::Tween Scale(float endValue, float duration);
  virtual eng::Tween ScaleX(float endValue, float duration);
  virtual eng::Tween ScaleY(float endValue, float duration);
  virtual eng::Tween ScaleZ(float endValue, float duration);
  /// The UI graphic's alpha, else the own material's main-colour alpha; NotImplementedException with neither.
  virtual eng::Tween Fade(float endValue, float duration);
  /// The shared material's main-colour alpha (every renderer sharing it changes); NotImplementedException
  /// without a renderer.
  virtual eng::Tween FadeSharedMaterial(float endValue, float duration);
  /// Alpha of a colour of the own material; NullReferenceException without a renderer.
  virtual eng::Tween Fade(float endValue, float duration, int propertyId);
  /// Alpha of a colour of the shared material; NullReferenceException without a renderer.
  virtual eng::Tween FadeSharedMaterial(float endValue, float duration, int propertyId);
  /// A float of the own material; NotImplementedException without a renderer.
  virtual eng::Tween MaterialFloat(float endValue, float duration, int propertyId);
  /// The UI graphic's colour, else the own material's main colour; NotImplementedException with neither.
  virtual eng::Tween Color(eng::Color endValue, float duration);
  /// A colour of the own material; NullReferenceException without a renderer.
  virtual eng::Tween Color(eng::Color endValue, float duration, int propertyId);
  /// The size delta; NullReferenceException without a rect transform, as for the height and width forms,
  /// which keep the other dimension as read when the tween is made.
  virtual eng::Tween DoRectSizeDelta(eng::Vector2 endValue, float duration);
  virtual eng::Tween DoRectHeight(float endValue, float duration);
  virtual eng::Tween DoRectWidth(float endValue, float duration);
  /// The UI image's fill amount; NotImplementedException without an image.
  virtual eng::Tween FillAmount(float endValue, float duration);
  /// Shakes the local position around its value at start.
  virtual eng::Tween ShakePosition(float duration, eng::Vector3 strength, int vibrato = 10, float randomness = 90,
                                   bool snapping = false, bool fadeOut = true);
  virtual eng::Tween ShakePosition(float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                                   bool snapping = false, bool fadeOut = true);
  /// An owned sequence: wait `delay`, then call `onFinish` when there is one.
  virtual eng::Sequence DelaySequence(float delay, std::function<void()> onFinish = {});
  /// Fades every UI graphic of this object and its active descendants, each in an owned sequence of its
  /// own; a graphic marked CustomFadeAll goes to its cached alpha instead. `onFinish` runs after
  /// `duration` in a further owned sequence, also when there is no graphic.
  virtual eng::Sequence FadeAll(float endValue, float duration, eng::Ease ease = eng::Ease::Unset,
                                std::function<void()> onFinish = {});

  // Colour and alpha: the forms without a property id use the UI graphic, else the renderer's own
  // material's main colour, and raise NotImplementedException with neither; the property-id forms use
  // only the own material and raise NotImplementedException without a renderer.
  virtual float GetFade();
  virtual float GetFade(int propertyId);
  /// Replaces only the alpha.
  virtual void SetFade(float value);
  virtual void SetFade(float value, int propertyId);
  virtual eng::Color GetColor();
  virtual eng::Color GetColor(int propertyId);
  virtual void SetColor(eng::Color color);
  /// Replaces red, green and blue, keeping the alpha.
  virtual void SetColorRGB(eng::Color color);
  virtual void SetColor(eng::Color color, int propertyId);
  virtual void SetColorRGB(eng::Color color, int propertyId);
  /// Alpha `value` for every UI graphic here and below (inactive ones only when asked), colours kept.
  virtual void SetFadeAll(float value, bool includeInactive);
  /// As SetFadeAll with inactive graphics included, except a CustomFadeAll graphic takes its cached alpha.
  virtual void SetFadeAllWithCustomFade(float value);
  /// The UI image's fill amount; NotImplementedException without an image (other graphics do not count).
  virtual void SetFillAmount(float amount);
  virtual float GetFillAmount();

  /// Runs `action` once the frame times summed from this frame on exceed `delay` (real time when
  /// `timeIndependent`): never in the calling frame, unless `delay` is negative, when it runs at once.
  /// Ends without running when stopped through its handle or when the object is deactivated or destroyed.
  eng::RoutineHandle DelayAction(float delay, std::function<void()> action, bool timeIndependent);

  /// Whether any UI hit under the pointer lies on the layer "UI"; false without a UI event system.
  static bool IsPointerOverUIElement();
  static bool IsPointerOverUIElement(const std::vector<eng::UiRaycastResult>& results);
  /// Every UI hit at the pointer position.
  static std::vector<eng::UiRaycastResult> GetEventSystemRaycastResults();

  /// The owned sequences, in creation order.
  const std::vector<eng::Sequence>& OwnedSequences() const { return sequences; }

 protected:
  std::vector<eng::Sequence> sequences;

 private:
  static eng::Routine DelayRoutine(float delay, std::function<void()> action, bool timeIndependent);
  void Forget(const eng::Sequence& s);
  eng::Transform& Tr() const;
};

}  // namespace Kestrin::Core
