/*
 * Turns raw button, key, text and touch reports into the per-frame state that the getters read.
 * Reports write the raw half of one process-wide State; Update() carries it into the frame half
 * and empties the counters, so what the getters return holds still until the next Update() or
 * Reset(). The pointer position skips this split and changes as soon as it is set. InputModule
 * runs Update() at the platform-events stage once Attach() has put it on an engine.
 */
#include "engine/input/input.h"

#include <array>
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/input/input_module.h"

namespace eng {
namespace {

// Counting presses and releases between snapshots keeps a tap that starts and ends within one frame
// visible as both a down and an up.
struct ButtonRaw {
  bool held = false;
  int presses = 0;
  int releases = 0;
};
struct ButtonFrame {
  bool held = false;
  bool down = false;
  bool up = false;
};

// A tracked finger, kept from its down report until the snapshot that lists it as Ended.
// `snapshotPosition` is where the last snapshot left it, the baseline for the next delta.
struct FingerRaw {
  int id = 0;
  Vector2 position{};
  Vector2 pressPosition{};
  Vector2 snapshotPosition{};
  bool began = true;
  bool ended = false;
};

struct State {
  Vector2 mouse{};
  ButtonRaw mouseRaw;
  ButtonFrame mouseFrame;
  Vector2 mousePressRaw{};
  Vector2 mousePressFrame{};
  std::array<ButtonRaw, static_cast<std::size_t>(Key::Count)> keysRaw{};
  std::array<ButtonFrame, static_cast<std::size_t>(Key::Count)> keysFrame{};
  std::vector<FingerRaw> fingers;
  std::vector<Touch> touches;
  std::string textRaw;
  std::string textFrame;
};

State& S() {
  static State s;
  return s;
}
const bool kReset = StaticResets::Add([] { Input::Reset(); });

// Zeroes the counters but leaves `held`, so a button kept down reads held with down false on the
// next frame. Press, release, press between two snapshots gives held, down and up all true.
ButtonFrame Snapshot(ButtonRaw& raw) {
  ButtonFrame f{raw.held, raw.presses > 0, raw.releases > 0};
  raw.presses = raw.releases = 0;
  return f;
}
void Report(ButtonRaw& raw, bool pressed) {
  (void)kReset;
  if (pressed == raw.held) return;  // repeats from the platform are not new presses
  raw.held = pressed;
  ++(pressed ? raw.presses : raw.releases);
}
FingerRaw* FindFinger(int id) {
  for (auto& f : S().fingers)
    if (f.id == id) return &f;
  return nullptr;
}

// Indexed by the Key value, so the names must stay in enum order; a key added without a name here
// still compiles and leaves an empty entry.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown", "Escape", "Return", "Space", "Backspace", "Tab", "Left", "Right",
    "Up",      "Down",   "A",      "D",     "S",         "W",   "P",    "R",
    "G",       "B",      "F",      "J",         "K"};

bool ValidKey(Key key) { return key > Key::Unknown && key < Key::Count; }

}  // namespace

std::string_view KeyName(Key key) {
  return key >= Key::Unknown && key < Key::Count ? kKeyNames[static_cast<std::size_t>(key)] : kKeyNames[0];
}
Key KeyFromName(std::string_view name) {
  for (std::size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Unknown;
}

Vector2 Input::MousePosition() { return S().mouse; }
void Input::SetMousePosition(Vector2 p) {
  (void)kReset;
  S().mouse = p;
}
// A button held across a reset reads as up until its next press report, and its late release is
// ignored because `held` is already false.
void Input::Reset() { S() = State{}; }

bool Input::GetMouseButton() { return S().mouseFrame.held; }
bool Input::GetMouseButtonDown() { return S().mouseFrame.down; }
bool Input::GetMouseButtonUp() { return S().mouseFrame.up; }
Vector2 Input::MousePressPosition() { return S().mousePressFrame; }

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// Throws std::out_of_range for a bad index; a negative one becomes a huge size_t and fails the
// same check.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return S().touches; }

bool Input::GetKey(Key key) { return ValidKey(key) && S().keysFrame[static_cast<std::size_t>(key)].held; }
bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().keysFrame[static_cast<std::size_t>(key)].down; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().keysFrame[static_cast<std::size_t>(key)].up; }

const std::string& Input::InputString() { return S().textFrame; }

void Input::ReportMouseButton(bool pressed) {
  State& s = S();
  // Takes the position already set, so a source must call SetMousePosition() first. This has to
  // precede Report(), which sets `held` and would hide that the press is new.
  if (pressed && !s.mouseRaw.held) s.mousePressRaw = s.mouse;
  Report(s.mouseRaw, pressed);
}
void Input::ReportKey(Key key, bool pressed) {
  if (ValidKey(key)) Report(S().keysRaw[static_cast<std::size_t>(key)], pressed);
}

void Input::ReportText(std::string_view utf8) {
  (void)kReset;
  S().textRaw += utf8;
}

void Input::ReportTouchDown(int fingerId, Vector2 position) {
  (void)kReset;
  if (FingerRaw* f = FindFinger(fingerId); f && !f->ended) {
    f->position = position;  // a second down without an up: treat as a move
    return;
  }
  S().fingers.push_back(FingerRaw{fingerId, position, position, position, true, false});
}
void Input::ReportTouchMove(int fingerId, Vector2 position) {
  if (FingerRaw* f = FindFinger(fingerId); f && !f->ended) f->position = position;
}
void Input::ReportTouchUp(int fingerId, Vector2 position) {
  if (FingerRaw* f = FindFinger(fingerId); f && !f->ended) {
    f->position = position;
    f->ended = true;
  }
}

void Input::Update() {
  State& s = S();
  s.mouseFrame = Snapshot(s.mouseRaw);
  s.mousePressFrame = s.mousePressRaw;
  for (std::size_t i = 0; i < s.keysRaw.size(); ++i) s.keysFrame[i] = Snapshot(s.keysRaw[i]);
  s.textFrame = std::move(s.textRaw);
  // A moved-from string has unspecified contents, so it is emptied explicitly.
  s.textRaw.clear();

  s.touches.clear();
  std::vector<FingerRaw> kept;
  for (auto& f : s.fingers) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.pressPosition = f.pressPosition;
    // With the last snapshot at (100, 50) and a move to (110, 50), delta is (10, 0) and the phase
    // Moved.
    t.delta = f.position - f.snapshotPosition;
    if (f.began) {
      // A finger that lifts in the frame it landed still gets its Began; the Ended follows next frame.
      t.phase = TouchPhase::Began;
      t.delta = {};
      // Cleared before the copy below, or the finger would report Began again next frame.
      f.began = false;
      kept.push_back(f);
    } else if (f.ended) {
      t.phase = TouchPhase::Ended;
    } else {
      t.phase = (t.delta.x != 0 || t.delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
      kept.push_back(f);
    }
    if (!kept.empty() && kept.back().id == f.id) kept.back().snapshotPosition = f.position;
    s.touches.push_back(t);
  }
  s.fingers = std::move(kept);
}

void Input::Attach(Engine& engine) { engine.EnsureModule<InputModule>(); }

std::vector<StageEntry> InputModule::StageEntries() {
  return {{EngineStage::PlatformEvents, module_order::kInputSnapshot, [] { Input::Update(); }}};
}

}  // namespace eng
