/*
 * Connects widgets to text read-outs: creation attaches the callbacks, the first frame shows the
 * starting states and starts the SDK if needed, and from then on clicks and sound events rewrite
 * the texts through Show. The marker alone is updated every frame.
 */
#include "tools/samples/widgets_screen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "framework/events/events.h"
#include "framework/input/input_manager.h"
#include "framework/monetization/ombrel_monetization_manager.h"

namespace Samples {

void WidgetsScreen::OnCreated() {
  MakeSoundLooks();
  for (const auto& button : buttons) {
    if (!button) continue;
    // Copied now, so the callback needs nothing from the button later.
    const std::string name = button->GetGameObject()->GetName();
    // The callback is stored in the button, which may outlive this screen, so the guard is tested
    // before any member is touched.
    button->onClick.push_back([guard = eng::AliveGuard(this), this, name] {
      if (guard.Passes()) Show(pressedText, "Pressed: " + name);
    });
  }
  if (videoButton)
    videoButton->onClick.push_back([guard = eng::AliveGuard(this), this] {
      if (guard.Passes()) ClickVideo();
    });
  if (toggle)
    toggle->toggleEvent.push_back([guard = eng::AliveGuard(this), this](bool on) {
      if (guard.Passes()) ShowToggle(on);
    });
  Kestrin::Events::SoundEnabled += Kestrin::Bind<&WidgetsScreen::OnSoundEnabled>(this);
  Kestrin::Events::SoundDisabled += Kestrin::Bind<&WidgetsScreen::OnSoundDisabled>(this);
  Show(pressedText, "Pressed: none");
}

void WidgetsScreen::OnDestroyed() {
  // Removal must name the same method and object as the matching += in OnCreated.
  Kestrin::Events::SoundEnabled -= Kestrin::Bind<&WidgetsScreen::OnSoundEnabled>(this);
  Kestrin::Events::SoundDisabled -= Kestrin::Bind<&WidgetsScreen::OnSoundDisabled>(this);
}

void WidgetsScreen::OnFirstFrame() {
  if (toggle) {
    // Sets the switch to the value it already has, to make it show its look.
    toggle->SetIsOn(toggle->IsOn());
    ShowToggle(toggle->IsOn());
  }
  if (auto* sound = Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance()) ShowSound(sound->IsEnabled());
  if (auto* sdk = eng::PublisherSdk::Current(); sdk && !sdk->IsReady()) sdk->Initialize();
}

void WidgetsScreen::ClickVideo() {
  using Kestrin::Monetization::OmbrelMonetizationManager;
  auto* ads = OmbrelMonetizationManager::GetInstance();
  if (!ads || !ads->IsRewardedReady()) {
    Show(pressedText, "Video: not ready");
    return;
  }
  // Written before the request, so a reward granted during the call is not overwritten by
  // "playing".
  Show(pressedText, "Video: playing");
  ads->ShowRewarded(OmbrelMonetizationManager::AddSoftCurrencyInStorePlacementName,
                    {this, [this](const eng::AdPlacement&) { Show(pressedText, "Video: reward granted"); }});
}

void WidgetsScreen::OnLateFrame() {
  if (!marker) return;
  // With home x 0, range 300 and the stick at 0.5, the marker sits at 150.
  marker->SetAnchoredPosition({markerHome.x + Kestrin::InputManager::GetHorizontal() * markerRange.x,
                               markerHome.y + Kestrin::InputManager::GetVertical() * markerRange.y});
}

void WidgetsScreen::MakeSoundLooks() {
  if (!soundToggle) return;
  auto solid = [](std::unique_ptr<eng::Texture2D>& texture, std::unique_ptr<eng::Sprite>& sprite, eng::Color c) {
    texture = std::make_unique<eng::Texture2D>(2, 2);
    const eng::Color32 c32 = eng::ToColor32(c);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, c32);
    // The sprite keeps a plain pointer to the texture. The texture members are declared before the
    // sprites, so they are destroyed after them.
    sprite = std::make_unique<eng::Sprite>(texture.get(), eng::Rect{});
  };
  solid(onTexture_, onSprite_, soundOnColor);
  solid(offTexture_, offSprite_, soundOffColor);
  // The switch only borrows these sprites; this screen owns them.
  soundToggle->turnOnSprite = onSprite_.get();
  soundToggle->turnOffSprite = offSprite_.get();
}

void WidgetsScreen::Show(const eng::Ref<eng::Text>& text, const std::string& value) {
  // Read-outs are optional: an empty reference is skipped.
  if (text) text->SetText(value);
}

void SampleSoundManager::DescribeFields(eng::Fields<SampleSoundManager>& f) { f.Inherit<Kestrin::ISoundManager>(); }

// The generated textures and sprites are left out because OnCreated builds them anew.
void WidgetsScreen::DescribeFields(eng::Fields<WidgetsScreen>& f) {
  f("buttons", &WidgetsScreen::buttons)("toggle", &WidgetsScreen::toggle)("videoButton", &WidgetsScreen::videoButton)(
      "soundToggle", &WidgetsScreen::soundToggle)("soundOnColor", &WidgetsScreen::soundOnColor)(
      "soundOffColor", &WidgetsScreen::soundOffColor)("pressedText", &WidgetsScreen::pressedText)(
      "toggleText", &WidgetsScreen::toggleText)("soundText", &WidgetsScreen::soundText)(
      "marker", &WidgetsScreen::marker)("markerHome", &WidgetsScreen::markerHome)(
      "markerRange", &WidgetsScreen::markerRange);
}

}  // namespace Samples
