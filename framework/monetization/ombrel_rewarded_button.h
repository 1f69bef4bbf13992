#pragma once
// A tinting button whose looks follow whether a rewarded video can be shown now. The look never blocks a
// click: the click handler asks for availability itself and refuses (shakes) when there is none.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "framework/buttons/base_button.h"

namespace eng {
class GameObject;
class Graphic;
class Image;
class Sprite;
}  // namespace eng

namespace Kestrin::Monetization {

/// A graphic coloured by availability.
struct StateDependableGraphic {
  eng::Ref<eng::Graphic> graphic;
  eng::Color adsAvailableColor = eng::Color::White();
  eng::Color adsUnavailableColor = eng::Color::White();

  static void DescribeFields(eng::Fields<StateDependableGraphic>& f);
};

/// An image whose sprite follows availability.
struct StateDependableImageGraphic {
  eng::Ref<eng::Image> image;
  const eng::Sprite* adsAvailableSprite = nullptr;
  const eng::Sprite* adsUnavailableSprite = nullptr;

  static void DescribeFields(eng::Fields<StateDependableImageGraphic>& f);
};

/// Two objects of which the one matching availability is shown.
struct StateDependableObject {
  eng::Ref<eng::GameObject> adsAvailableSceneObject;
  eng::Ref<eng::GameObject> adsUnavailableSceneObject;

  static void DescribeFields(eng::Fields<StateDependableObject>& f);
};

class OmbrelRewardedButton : public UI::ButtonColor {
 public:
  ENG_COMPONENT(OmbrelRewardedButton)

  std::vector<StateDependableGraphic> colorGraphics;
  std::vector<StateDependableImageGraphic> imageGraphics;
  std::vector<StateDependableObject> activeInactiveObjects;

  /// Applies the look of `available`: colours, then sprites, then objects.
  void SetIsRewardedAdsAvailable(bool available);
  /// Applies the look of the monetization singleton's answer.
  void UpdateRewardedAdsAvailableStatus();
  /// The monetization singleton's IsRewardedReady; false without the singleton.
  bool IsRewardedAdsAvailable();
  /// Availability listeners; they change the look only while the button's object is active in the
  /// hierarchy (enabling it applies the current availability anyway).
  void OnRewardedAvailable(const eng::AdInfo& info);
  void OnRewardedUnavailable();

  /// The colour button's reset, then the look of the current availability.
  void ResetButton() override;

  static void DescribeFields(eng::Fields<OmbrelRewardedButton>& f);

 protected:
  /// The colour button's start-up, then four availability listeners: the SDK's available and unavailable
  /// listeners, then the ad network's "ad available" and "ad unavailable".
  void OnCreated() override;
  /// Removes the same four, in the same order.
  void OnDestroyed() override;

 private:
  eng::SdkListenerId sdkAvailableId_ = 0;
  eng::SdkListenerId sdkUnavailableId_ = 0;
  eng::SdkListenerId networkAvailableId_ = 0;
  eng::SdkListenerId networkUnavailableId_ = 0;
};

}  // namespace Kestrin::Monetization
