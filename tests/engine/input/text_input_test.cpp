// The typed-text channel of the input snapshot: from the scripted source and from SDL's own events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Input;
using eng::Key;

TEST(TextInput, TypedTextLastsOneFrameInTheOrderItCame) {
  eng::TestHost host;
  eng::ScriptedInput input(host.GetEngine());
  input.Type("h\xC3\xA9");  // "hé"
  input.KeyDown(Key::Backspace);
  input.Type("y");
  input.KeyDown(Key::Return);
  input.KeyDown(Key::Space);  // keys that type nothing add nothing
  EXPECT_EQ(Input::InputString(), "");  // nothing before the snapshot
  host.Step();
  EXPECT_EQ(Input::InputString(), "h\xC3\xA9\by\n");
  EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));  // the key channel still sees the key
  host.Step();
  EXPECT_EQ(Input::InputString(), "");

  input.Type("z");
  Input::Reset();
  host.Step();
  EXPECT_EQ(Input::InputString(), "");
}

// SDL's events, queued the way the window system queues them and drained by the window at the frame's
// platform-events point.
class SdlTextInput : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::SdlWindow::Options options;
    options.offscreen = true;
    try {
      window_ = &host_.GetEngine().AddModule<eng::SdlWindow>(options);
    } catch (const std::exception& e) {
      FAIL() << "no offscreen window: " << e.what();
    }
    if (before) {
      setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    input_ = std::make_unique<eng::SdlInput>(*window_, host_.GetEngine());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  static void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }

  eng::TestHost host_;
  eng::SdlWindow* window_ = nullptr;
  std::unique_ptr<eng::SdlInput> input_;
};

TEST_F(SdlTextInput, TextEventsAndEditingKeysReachTheSnapshot) {
  Text("a\xE2\x82\xAC");  // "a€"
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held: it keeps deleting
  KeyEvent(SDL_KEYUP, SDLK_BACKSPACE);
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN, true);  // held: one submit only
  KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER);
  KeyEvent(SDL_KEYDOWN, SDLK_a);  // a letter key types through its text event, not itself
  host_.Step();
  EXPECT_EQ(Input::InputString(), "a\xE2\x82\xAC\b\b\n\n");
  EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
  host_.Step();
  EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
