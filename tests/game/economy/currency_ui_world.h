/*
 * Builds a small currency scene in code and gives tests direct pointers into it. A test writes a
 * balance to the store, calls a global event, lets time pass with Frame or Seconds and then reads
 * the counters. Time runs on two tracks, the frame loop and the wall clock, which the helpers move
 * together; a test that wants them apart moves the host's clock itself. The A/B branch and the
 * pools are static state, set anew by each constructor, so a test should work with one world at a
 * time.
 */
#pragma once
// The three counters and the gems' burst screen under one canvas, the three managers, a main camera and the
// pools of the single in-game icons; built in code so each test sets only what it looks at.
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/pools/pools_manager.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/economy/soft_currency_screens.h"
#include "game/flow/ab_version.h"
#include "game/testing/game_host.h"
#include "meta/orlesk_sdk.h"

namespace currency_test {

// Template JSON for one pooled icon. The type name serves as both the object's name and its last
// component's $type, so it must be a registered component name; it is pasted in without escaping.
inline std::string PooledIconJson(const char* type) {
  return std::string(R"({"name": ")") + type + R"(", "layer": "UI", "components": [{"$type": "RectTransform"},
      {"$type": "Image"}, {"$type": ")" + type + R"("}]})";
}

// What a test may vary. hideTime goes to the three counters and the burst screen alike, and
// canvasScale is a constant pixel factor, so the size of the window plays no part.
struct CurrencyUiOptions {
  Zarvik::Global::ABBranch branch = Zarvik::Global::ABBranch::control;
  int burstIcons = 5;
  float canvasScale = 1;
  float hideTime = 0.3f;
};

// The raw pointers belong to their game objects and are never deleted here. host is the first
// member, so it is built before the others and destroyed after them.
class CurrencyUiWorld {
 public:
  Zarvik::Testing::GameHost host;
  eng::Resources resources;
  Zarvik::Game::CoinsManager* coinsManager = nullptr;
  Zarvik::Game::GemsManager* gemsManager = nullptr;
  Zarvik::Game::BricksManager* bricksManager = nullptr;
  eng::GameObject* canvasRoot = nullptr;
  Zarvik::Global::UI::Coins* coins = nullptr;
  Zarvik::Global::UI::GemsScreen* gems = nullptr;
  Zarvik::Global::UI::BricksScreen* bricks = nullptr;
  Zarvik::Global::UI::GemsPickUpAnimationScreen* gemsBurst = nullptr;
  // The same components as in gemsBurst->coins and in the same order, kept so that tests can reach
  // them directly.
  std::vector<Kestrin::Core::Base*> icons;

  explicit CurrencyUiWorld(CurrencyUiOptions options = {}) {
    // Set before any component exists, so the counters see this world's branch and not one left by
    // an earlier test.
    Zarvik::Global::ABVersion::branch = options.branch;
    // The loader starts the meta rooms before the main scene in the meta branch.
    if (options.branch == Zarvik::Global::ABBranch::metaBranch) Orlesk::Meta::OrleskSDK::Api.Initialize();
    for (const char* type : {"InGameGemImage", "InGameBrickImage"})
      resources.AddForTests(std::string("Pools/") + type,
                            eng::Template::FromJson(eng::ParseJson(PooledIconJson(type), type), std::string(type) + ".tpl.json"));
    // Comes after the templates are registered under "Pools/", as the pools make their icons from
    // them.
    Kestrin::PoolsManager::StaticSetUp();
    eng::GameObject* managers = host.GetEngine().CreateGameObject("Managers");
    coinsManager = managers->AddComponent<Zarvik::Game::CoinsManager>();
    gemsManager = managers->AddComponent<Zarvik::Game::GemsManager>();
    bricksManager = managers->AddComponent<Zarvik::Game::BricksManager>();
    eng::GameObject* cam = host.GetEngine().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();

    canvasRoot = eng::CreateUiObject("Canvas");
    // Inactive while it is wired: MakeCounter adds each screen first and fills in its holder, text
    // and icon afterwards, so an active canvas would hold half-built counters.
    canvasRoot->SetActive(false);
    auto* canvas = canvasRoot->AddComponent<eng::Canvas>();
    canvas->scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = options.canvasScale;
    // Called by hand so the scale factor already applies while the children are placed, before the
    // first frame.
    canvas->UpdateScaling();
    coins = MakeCounter<Zarvik::Global::UI::Coins>("Coins", {-300, 800, 0}, options.hideTime);
    gems = MakeCounter<Zarvik::Global::UI::GemsScreen>("Gems", {0, 800, 0}, options.hideTime);
    bricks = MakeCounter<Zarvik::Global::UI::BricksScreen>("Bricks", {300, 800, 0}, options.hideTime);

    eng::GameObject* burst = eng::CreateUiObject("GemsPickUpAnimation", canvasRoot->GetTransform());
    gemsBurst = burst->AddComponent<Zarvik::Global::UI::GemsPickUpAnimationScreen>();
    gemsBurst->hideTime = options.hideTime;
    gemsBurst->coinHolder = eng::Ref<Kestrin::Core::Base>(
        eng::CreateUiObject("From", burst->GetTransform())->AddComponent<Kestrin::Core::Base>());
    for (int i = 0; i < options.burstIcons; ++i) {
      eng::GameObject* icon = eng::CreateUiObject("Gem " + std::to_string(i), burst->GetTransform());
      icon->AddComponent<eng::Image>();
      icons.push_back(icon->AddComponent<Kestrin::Core::Base>());
      gemsBurst->coins.emplace_back(icons.back());
    }
    // Needs the gem counter and its icon, so this has to stay below the MakeCounter calls.
    gemsBurst->coinsMoveTo = eng::Ref<eng::Transform>(gems->coinImage->GetTransform());

    canvasRoot->AddComponent<Kestrin::UI::CanvasManager>();
    canvasRoot->SetActive(true);
  }

  eng::KeyValueStore& Store() { return host.Store(); }
  std::string Text(const Zarvik::Global::UI::ISoftCurrencyScreen* s) { return s->text->GetText(); }
  /// How many count-ups the counter runs now.
  static int CountUps(const Zarvik::Global::UI::ISoftCurrencyScreen* s) {
    int n = 0;
    // Only sequences with the id "c.p" are count-ups; whatever else the counter runs, such as a
    // pulse, is left out. If that id changes, this must follow, or each count reads 0.
    for (const auto& seq : s->OwnedSequences()) n += seq.Id() == "c.p" ? 1 : 0;
    return n;
  }
  /// Steps one frame of real time on the frame loop and on the wall clock together.
  void Frame(float delta = 1.0f / 60) {
    // The clock moves first, so code run in the step already reads the time at the end of this
    // frame.
    host.GetClock().AdvanceSeconds(delta);
    host.Step(1, delta);
  }
  void Seconds(float seconds, float delta = 1.0f / 60) {
    // The small margin absorbs the rounding of the summed deltas: 0.1 s at 60 Hz gives 6 frames,
    // not a stray seventh. A time that is no multiple of delta is rounded up to a whole frame.
    for (float t = 0; t + 1e-4f < seconds; t += delta) Frame(delta);
  }

 private:
  // Builds one counter as Box with Text and Icon inside, the layout the shipped template uses too.
  // Of the position only x and y count.
  template <class Screen>
  Screen* MakeCounter(const std::string& name, eng::Vector3 at, float hideTime) {
    eng::GameObject* o = eng::CreateUiObject(name, canvasRoot->GetTransform());
    eng::GetRectTransform(o)->SetAnchoredPosition({at.x, at.y});
    auto* screen = o->AddComponent<Screen>();
    screen->hideTime = hideTime;
    eng::GameObject* box = eng::CreateUiObject("Box", o->GetTransform());
    screen->holder.holder = eng::Ref<Kestrin::Core::Base>(box->AddComponent<Kestrin::Core::Base>());
    // The reset test adds this same 80 to the text's width, so the two must change together.
    screen->holder.extendSize = 80;
    screen->text = eng::Ref<eng::Text>(eng::CreateUiObject("Text", box->GetTransform())->AddComponent<eng::Text>());
    eng::GameObject* icon = eng::CreateUiObject("Icon", box->GetTransform());
    eng::GetRectTransform(icon)->SetAnchoredPosition({-60, 0});
    screen->coinImage = eng::Ref<eng::Image>(icon->AddComponent<eng::Image>());
    return screen;
  }
};

}  // namespace currency_test
