#pragma once
// The widget test screen's glue (content/scenes/widgets.scene.json): it names the button that was clicked
// and the state of each switch, and moves a marker by the joystick's readings in InputManager's shared
// state. Its video button runs the rewarded flow against the publisher SDK, which it starts itself, as
// the loading screen will in the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/buttons/toggle_buttons.h"
#include "framework/monetization/ombrel_rewarded_button.h"
#include "framework/sound/i_sound_manager.h"
#include "game/flow/settings/settings_toggles.h"

namespace Samples {

/// The sound service of the test screen: the framework's stored switch with nothing of the game's on top,
/// so the sound switch has a service to read and flip.
class SampleSoundManager : public Kestrin::ISoundManager {
 public:
  ENG_COMPONENT(SampleSoundManager)

  static void DescribeFields(eng::Fields<SampleSoundManager>& f);
};

/// Wires the screen's widgets to its read-outs. Place it on a root before the canvas: the sound switch
/// gets its two looks here before it is first shown.
class WidgetsScreen : public eng::Component {
 public:
  ENG_COMPONENT(WidgetsScreen)

  /// Each click writes "Pressed: <button's object name>" into `pressedText`.
  std::vector<eng::Ref<Kestrin::UI::BaseButton>> buttons;
  eng::Ref<Kestrin::UI::IBaseToggleButton> toggle;
  /// Asks for a rewarded video under the store's placement; `pressedText` says what came of it.
  eng::Ref<Kestrin::Monetization::OmbrelRewardedButton> videoButton;
  /// Its on and off looks are plain colour sprites made here, as the screen ships no images.
  eng::Ref<Zarvik::Global::UI::SoundImageToogleButton> soundToggle;
  eng::Color soundOnColor{0.3f, 0.85f, 0.35f, 1.0f};
  eng::Color soundOffColor{0.85f, 0.25f, 0.25f, 1.0f};
  eng::Ref<eng::Text> pressedText;
  eng::Ref<eng::Text> toggleText;
  eng::Ref<eng::Text> soundText;
  /// Sits at `markerHome` while the stick rests and moves by the axes times `markerRange`.
  eng::Ref<eng::RectTransform> marker;
  eng::Vector2 markerHome{};
  eng::Vector2 markerRange{300, 100};

  static void DescribeFields(eng::Fields<WidgetsScreen>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  /// The switch shows nothing by itself until its owner sets it; by now every widget has been created.
  void OnFirstFrame() override;
  /// Late, so the marker follows the readings the joystick wrote this very frame.
  void OnLateFrame() override;

 private:
  void MakeSoundLooks();
  void ClickVideo();
  void OnSoundEnabled() { ShowSound(true); }
  void OnSoundDisabled() { ShowSound(false); }
  void ShowToggle(bool on) { Show(toggleText, on ? "Toggle: on" : "Toggle: off"); }
  void ShowSound(bool on) { Show(soundText, on ? "Sound: on" : "Sound: off"); }
  static void Show(const eng::Ref<eng::Text>& text, const std::string& value);

  std::unique_ptr<eng::Texture2D> onTexture_;
  std::unique_ptr<eng::Texture2D> offTexture_;
  std::unique_ptr<eng::Sprite> onSprite_;
  std::unique_ptr<eng::Sprite> offSprite_;
};

}  // namespace Samples
