#pragma once
// A 1080 x 1920 overlay canvas with a button object (own image, 200 x 100 in the middle) and a target
// object under it, both made inactive so that fields are set before the button's creation hook runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/testing/approx.h"
#include "engine/testing/ui_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/buttons/toggle_buttons.h"
#include "framework/core/base.h"
#include "framework/sound/i_sound_manager.h"
#include "framework/testing/framework_host.h"

namespace buttons_test {

using eng::testing::Near;

inline Kestrin::FrameworkHost::Options LinearEases() {
  Kestrin::FrameworkHost::Options o;
  o.bootFramework = true;  // the framework's start-up makes the default ease linear
  return o;
}

class ButtonsFixture : public ::testing::Test {
 public:  // the case tables build buttons through the fixture
  Kestrin::FrameworkHost host{LinearEases()};
  eng::testing::UiScene ui{1080, 1920};
  eng::GameObject* canvasObject = ui.CanvasObject();

  /// An inactive object under the canvas with a centred 200 x 100 rectangle and an image.
  eng::GameObject* AddImageObject(const std::string& name, eng::Transform* parent = nullptr) {
    return ui.Image(name, {.size = {200, 100}}, parent ? parent->GetGameObject() : nullptr, false);
  }

  /// A button of kind B with a target child (image plus Base); still inactive.
  template <class B>
  B* MakeButton(const std::string& name = "Button") {
    eng::GameObject* g = AddImageObject(name);
    auto* b = g->AddComponent<B>();
    eng::GameObject* t = AddImageObject(name + "Target", g->GetTransform());
    t->SetActive(true);  // active itself, inactive through the button
    b->target = t->AddComponent<Kestrin::Core::Base>();
    return b;
  }

  /// A switch of kind T on its own inactive image object; a knob switch gets a holder child with the knob
  /// under it, both active themselves, with the knob's off and on places at x -30 and 30.
  template <class T>
  T* MakeToggle() {
    eng::GameObject* g = AddImageObject("Toggle");
    auto* t = g->AddComponent<T>();
    if constexpr (std::is_base_of_v<Kestrin::UI::KnobLook, T>) {
      eng::GameObject* holder = AddImageObject("Holder", g->GetTransform());
      eng::GameObject* knob = AddImageObject("Knob", holder->GetTransform());
      holder->SetActive(true);
      knob->SetActive(true);
      t->holder = holder->AddComponent<Kestrin::Core::Base>();
      t->kob = knob->AddComponent<Kestrin::Core::Base>();
      t->kobToogleOffPosition = {-30, 0};
      t->kobToogleOnPosition = {30, 0};
    }
    return t;
  }

  /// Whether the knob and holder show the on or off look exactly.
  static bool ShowsKnobLook(const Kestrin::UI::KnobLook& t, bool on) {
    return Near(t.kob->GetColor(), on ? t.kobToogleOnColor : t.kobToogleOffColor) &&
           Near(t.kob->GetAnchoredPosition(), on ? t.kobToogleOnPosition : t.kobToogleOffPosition) &&
           Near(t.holder->GetColor(), on ? t.holderToogleOnColor : t.holderToogleOffColor);
  }

  static eng::Image* ImageOf(Kestrin::Core::Base* c) { return c->GetComponent<eng::Image>(); }

  void Seconds(float s) { host.AdvanceSeconds(s); }

  const eng::PointerEventData pointer{};
  eng::Sprite spriteA;
  eng::Sprite spriteB;
};

/// A plain switch over a setting of its own.
class SimpleSettingToggle : public Kestrin::UI::Deprecated::SimpleToogleButton_Deprecated {
 public:
  ENG_COMPONENT(SimpleSettingToggle)
  bool setting = false;
  void OnToogle() override { setting = !setting; }
  bool IsToogleOn() override { return setting; }
};

/// The same setting behind a sprite switch.
class ImageSettingToggle : public Kestrin::UI::Deprecated::ImageToogleButton_Deprecated {
 public:
  ENG_COMPONENT(ImageSettingToggle)
  bool setting = false;
  void OnToogle() override { setting = !setting; }
  bool IsToogleOn() override { return setting; }
};

/// The stored sound switch and nothing else, for the sound toggle to read and flip.
class TestSoundManager : public Kestrin::ISoundManager {
 public:
  ENG_COMPONENT(TestSoundManager)
};

}  // namespace buttons_test
