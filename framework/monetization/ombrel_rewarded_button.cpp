/*
 * Switches a button's colours, sprites and objects between an available and an unavailable look.
 * The state arrives by two paths: ResetButton pulls it from the monetization manager, while SDK
 * and ad network events push it through the listeners added in OnCreated. Both paths end in
 * SetIsRewardedAdsAvailable, which keeps no state of its own, so the latest call decides the look.
 * The listener ids are held from OnCreated until OnDestroyed removes the listeners.
 */
#include "framework/monetization/ombrel_rewarded_button.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "framework/monetization/ombrel_monetization_manager.h"

namespace Kestrin::Monetization {

void OmbrelRewardedButton::OnCreated() {
  ButtonColor::OnCreated();
  if (auto* sdk = eng::PublisherSdk::Current()) {
    // The ids are kept because removal in OnDestroyed goes by id.
    sdkAvailableId_ =
        sdk->AddRewardedVideoAvailableListener([this](const eng::AdInfo& info) { OnRewardedAvailable(info); }, this);
    sdkUnavailableId_ = sdk->AddRewardedVideoUnavailableListener([this] { OnRewardedUnavailable(); }, this);
  } else {
    eng::Log::Error("OmbrelRewardedButton: no publisher SDK to follow the rewarded availability of", this);
  }
  // Outside the SDK check, so the button still follows the ad network when there is no publisher
  // SDK.
  networkAvailableId_ = eng::AdNetworkEvents::AddAdAvailableListener(
      [this](const eng::AdInfo& info) { OnRewardedAvailable(info); }, this);
  networkUnavailableId_ = eng::AdNetworkEvents::AddAdUnavailableListener([this] { OnRewardedUnavailable(); }, this);
}

void OmbrelRewardedButton::OnDestroyed() {
  ButtonColor::OnDestroyed();
  // Looked up again rather than kept from OnCreated, so no stale pointer is used if the SDK is
  // gone by teardown.
  if (auto* sdk = eng::PublisherSdk::Current()) {
    sdk->RemoveRewardedVideoAvailableListener(sdkAvailableId_);
    sdk->RemoveRewardedVideoUnavailableListener(sdkUnavailableId_);
  }
  eng::AdNetworkEvents::RemoveAdAvailableListener(networkAvailableId_);
  eng::AdNetworkEvents::RemoveAdUnavailableListener(networkUnavailableId_);
}

// The base reset goes first, so the availability look is written last and wins where both touch
// the same graphic.
void OmbrelRewardedButton::ResetButton() {
  ButtonColor::ResetButton();
  UpdateRewardedAdsAvailableStatus();
}

bool OmbrelRewardedButton::IsRewardedAdsAvailable() {
  auto* monetization = OmbrelMonetizationManager::GetInstance();
  if (!monetization) {
    eng::Log::Error("OmbrelRewardedButton: no OmbrelMonetizationManager; showing the unavailable look", this);
    return false;
  }
  return monetization->IsRewardedReady();
}

void OmbrelRewardedButton::UpdateRewardedAdsAvailableStatus() { SetIsRewardedAdsAvailable(IsRewardedAdsAvailable()); }

// The report itself is taken as the answer: the manager is not asked again and the ad info is
// ignored.
void OmbrelRewardedButton::OnRewardedAvailable(const eng::AdInfo& /*info*/) {
  if (GetGameObject()->IsActiveInHierarchy()) SetIsRewardedAdsAvailable(true);
}

void OmbrelRewardedButton::OnRewardedUnavailable() {
  if (GetGameObject()->IsActiveInHierarchy()) SetIsRewardedAdsAvailable(false);
}

// Applies the whole look on every call, without comparing it with the previous one. A missing
// target is logged and the loop goes on, so one bad entry does not stop the others.
void OmbrelRewardedButton::SetIsRewardedAdsAvailable(bool available) {
  // An entry left empty in content is named instead of crashing the screen.
  auto missing = [this](const char* list, std::size_t i, const char* field) {
    // The index counts from zero, so an empty first colour entry is reported as
    // "colorGraphics[0].graphic is not set".
    eng::Log::Error("OmbrelRewardedButton " + GetGameObject()->GetName() + ": " + list + "[" + std::to_string(i) +
                        "]." + field + " is not set",
                    this);
  };
  for (std::size_t i = 0; i < colorGraphics.size(); ++i) {
    auto& e = colorGraphics[i];
    if (e.graphic) e.graphic->color = available ? e.adsAvailableColor : e.adsUnavailableColor;
    else missing("colorGraphics", i, "graphic");
  }
  for (std::size_t i = 0; i < imageGraphics.size(); ++i) {
    auto& e = imageGraphics[i];
    // Only the image reference is tested; the chosen sprite is assigned as it is, null included.
    if (e.image) e.image->sprite = available ? e.adsAvailableSprite : e.adsUnavailableSprite;
    else missing("imageGraphics", i, "image");
  }
  for (std::size_t i = 0; i < activeInactiveObjects.size(); ++i) {
    auto& e = activeInactiveObjects[i];
    // Each half is tested on its own, so an entry with one object set still switches that one.
    // With available false, this object is deactivated and the other activated.
    if (e.adsAvailableSceneObject) e.adsAvailableSceneObject->SetActive(available);
    else missing("activeInactiveObjects", i, "adsAvailableSceneObject");
    if (e.adsUnavailableSceneObject) e.adsUnavailableSceneObject->SetActive(!available);
    else missing("activeInactiveObjects", i, "adsUnavailableSceneObject");
  }
}

void StateDependableGraphic::DescribeFields(eng::Fields<StateDependableGraphic>& f) {
  f("graphic", &StateDependableGraphic::graphic)("adsAvailableColor", &StateDependableGraphic::adsAvailableColor)(
      "adsUnavailableColor", &StateDependableGraphic::adsUnavailableColor);
}

void StateDependableImageGraphic::DescribeFields(eng::Fields<StateDependableImageGraphic>& f) {
  f("image", &StateDependableImageGraphic::image)(
      "adsAvailableSprite", &StateDependableImageGraphic::adsAvailableSprite)(
      "adsUnavailableSprite", &StateDependableImageGraphic::adsUnavailableSprite);
}

void StateDependableObject::DescribeFields(eng::Fields<StateDependableObject>& f) {
  f("adsAvailableSceneObject", &StateDependableObject::adsAvailableSceneObject)(
      "adsUnavailableSceneObject", &StateDependableObject::adsUnavailableSceneObject);
}

// Inherit brings in the fields of ButtonColor, so the three lists add to them instead of replacing
// them.
void OmbrelRewardedButton::DescribeFields(eng::Fields<OmbrelRewardedButton>& f) {
  f.Inherit<ButtonColor>()("colorGraphics", &OmbrelRewardedButton::colorGraphics)(
      "imageGraphics", &OmbrelRewardedButton::imageGraphics)(
      "activeInactiveObjects", &OmbrelRewardedButton::activeInactiveObjects);
}

}  // namespace Kestrin::Monetization
