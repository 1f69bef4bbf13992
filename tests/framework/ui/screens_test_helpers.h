#pragma once
// A canvas root built in code and screens that write every hook they receive into one shared log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/testing/framework_host.h"
#include "framework/ui/canvas_element.h"
#include "framework/ui/canvas_manager.h"

namespace screens_test {

using Kestrin::UI::CanvasElement;
using Kestrin::UI::CanvasManager;

/// Entries read "<object name>:<hook>".
using HookLog = std::vector<std::string>;

class RecordingScreen : public CanvasElement {
 public:
  ENG_COMPONENT(RecordingScreen)

  HookLog* log = nullptr;
  int created = 0;
  /// The object's own flag as each show or hide hook saw it, in call order.
  std::vector<bool> activeInHooks;

  void Subscribe() override { Note("Subscribe"); }
  void Unsubscribe() override { Note("Unsubscribe"); }

 protected:
  void OnCreated() override {
    CanvasElement::OnCreated();
    ++created;
    Note("OnCreated");
  }
  void OnStartShowing() override { NoteWithFlag("OnStartShowing"); }
  void OnFinishShowing() override { NoteWithFlag("OnFinishShowing"); }
  void OnStartHiding() override { NoteWithFlag("OnStartHiding"); }
  void OnFinishHiding() override { NoteWithFlag("OnFinishHiding"); }

  void Note(const char* hook) {
    if (log) log->push_back(GetGameObject()->GetName() + ":" + hook);
  }

 private:
  void NoteWithFlag(const char* hook) {
    activeInHooks.push_back(GetGameObject()->IsActiveSelf());
    Note(hook);
  }
};

/// A game screen with its own switching on and off; it notes each call, then lets the base switch.
class SwitchingScreen : public RecordingScreen {
 public:
  ENG_COMPONENT(SwitchingScreen)

  void Activate() override {
    Note("Activate");
    RecordingScreen::Activate();
  }
  void Deactivate() override {
    Note("Deactivate");
    RecordingScreen::Deactivate();
  }
};

class ScreensFixture : public ::testing::Test {
 protected:
  HookLog log;  // before the host: screens still write to it while the host tears the scene down
  Kestrin::FrameworkHost host;
  /// Built inactive so that the whole tree exists before the root's creation hook runs.
  eng::GameObject* root = [] {
    eng::GameObject* g = eng::CreateUiObject("canvas");
    g->SetActive(false);
    return g;
  }();
  eng::Canvas* canvas = [this] {
    auto* c = root->AddComponent<eng::Canvas>();
    c->renderMode = eng::CanvasRenderMode::WorldSpace;  // keeps the size and scale set by the test
    return c;
  }();
  CanvasManager* manager = root->AddComponent<CanvasManager>();

  template <class Screen = RecordingScreen>
  Screen* AddScreen(const std::string& name, eng::GameObject* parent = nullptr, bool savedActive = true) {
    eng::GameObject* g = eng::CreateUiObject(name, (parent ? parent : root)->GetTransform());
    g->SetActive(savedActive);
    auto* s = g->AddComponent<Screen>();
    s->log = &log;
    return s;
  }
  void CreateCanvas() { root->SetActive(true); }
};

}  // namespace screens_test
