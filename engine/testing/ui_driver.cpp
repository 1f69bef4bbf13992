/*
 * Turns object paths and screen positions into scripted mouse and touch input, stepping the host
 * one frame after each event so that the engine runs with every state in turn. Click resolves its
 * path through Find and CenterOf before it presses anything, so a bad path throws with no input
 * sent. The drags share one pattern: press, interpolated moves, release.
 */
#include "engine/testing/ui_driver.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/testing/test_host.h"
#include "engine/ui/rect_transform.h"

namespace eng {

UiDriver::UiDriver(TestHost& host) : host_(host), input_(host.GetEngine()) {}

GameObject* UiDriver::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  // With no slash, find returns npos and substr takes the whole path as the first name.
  const std::string_view first = path.substr(0, slash);
  GameObject* object = host_.GetEngine().FindByName(first);
  if (object && slash != std::string_view::npos) {
    Transform* child = object->GetTransform()->Find(path.substr(slash + 1));
    object = child ? child->GetGameObject() : nullptr;
  }
  if (!object) throw std::runtime_error("UiDriver: no object at \"" + std::string(path) + "\"");
  return object;
}

Vector2 UiDriver::CenterOf(std::string_view path) const {
  const RectTransform* rect = GetRectTransform(Find(path));
  if (!rect) throw std::runtime_error("UiDriver: \"" + std::string(path) + "\" has no rect transform");
  const auto corners = rect->GetWorldCorners();
  // The mean of two opposite corners is the centre: (100, 200) and (300, 260) give (200, 230).
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void UiDriver::Click(std::string_view path) { ClickAt(CenterOf(path)); }

void UiDriver::ClickAt(Vector2 position) {
  input_.PressMouse(position);
  host_.Step();
  input_.ReleaseMouse(position);
  host_.Step();
}

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
}  // namespace

void UiDriver::Drag(Vector2 from, Vector2 to, int frames) {
  // At least one move, which also keeps the division below from dividing by 0.
  frames = std::max(frames, 1);
  input_.PressMouse(from);
  host_.Step();
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 puts the last move exactly at the end point: four frames move to 0.25, 0.5,
    // 0.75 and 1 of the way. The whole drag takes frames + 2 steps.
    input_.MoveMouse(Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    host_.Step();
  }
  input_.ReleaseMouse(to);
  host_.Step();
}

void UiDriver::TouchDrag(int fingerId, Vector2 from, Vector2 to, int frames) {
  frames = std::max(frames, 1);
  // The same finger id must run from touch down to touch up.
  input_.TouchDown(fingerId, from);
  host_.Step();
  for (int i = 1; i <= frames; ++i) {
    input_.TouchMove(fingerId, Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    host_.Step();
  }
  input_.TouchUp(fingerId, to);
  host_.Step();
}

}  // namespace eng
