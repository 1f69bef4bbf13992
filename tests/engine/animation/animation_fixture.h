#pragma once
// What the animator tests share: a test host with a resources index to put clips and controllers in
// (read from JSON text the way content is), the twelve-bone test figure, and a component that records
// the clip events it is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/testing/test_figure.h"
#include "engine/testing/test_host.h"

namespace anim_test {

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(GAME_FIXTURES_DIR) / "animation" / name;
}

/// Receives the racer's two clip events and records when each came (frame and the animator's state time).
class Hands : public eng::Component {
 public:
  ENG_COMPONENT(Hands)
  struct Call {
    std::string operation;
    std::int64_t frame;
    float stateTime;
  };
  std::vector<Call> calls;

  void OnHandPush() { Record("OnHandPush"); }
  void OnThrowBomb() { Record("OnThrowBomb"); }
  int Count(std::string_view operation) const {
    int n = 0;
    for (const auto& c : calls) n += c.operation == operation;
    return n;
  }
  static void DescribeOperations(eng::Operations<Hands>& o) {
    o("OnHandPush", &Hands::OnHandPush)("OnThrowBomb", &Hands::OnThrowBomb);
  }
  std::vector<std::int64_t> Frames(std::string_view operation) const {
    std::vector<std::int64_t> out;
    for (const auto& c : calls)
      if (c.operation == operation) out.push_back(c.frame);
    return out;
  }

 private:
  void Record(const char* operation) {
    const auto* animator = GetComponent<eng::Animator>();
    calls.push_back(
        {operation, eng::Time::frameCount(), animator ? animator->GetCurrentStateInfo().normalizedTime : -1.0f});
  }
};

/// Offers the operations the fixtures' clips name; before any clip is read.
inline void RegisterHands() { ENG_REGISTER_COMPONENT(Hands); }

/// Degrees between a bone's local rotation and `expected`.
inline float AngleTo(const eng::Transform* bone, eng::Quaternion expected) {
  return eng::Quaternion::Angle(bone->GetLocalRotation(), expected);
}

class AnimatorFixture : public ::testing::Test {
 protected:
  AnimatorFixture() { RegisterHands(); }

  /// Reads a clip from JSON as a resource file would be, at `path`.
  const eng::AnimationClip* AddClip(const std::string& path, const std::string& json) {
    auto clip = std::make_unique<eng::AnimationClip>();
    eng::ReadContext ctx(path + ".json");
    eng::FieldsOf<eng::AnimationClip>().Read(eng::ParseJson(json, path), clip.get(), ctx, {"$type"});
    return resources.AddForTests(path, std::move(clip));
  }
  const eng::AnimatorController* AddController(const std::string& path, const std::string& json) {
    auto controller = eng::AnimatorController::FromJson(eng::ParseJson(json, path), path + ".json", &resources);
    return resources.AddForTests(path, std::move(controller));
  }
  /// An animator with `controller` on a new figure, and the event recorder beside it.
  eng::Animator* MakeAnimated(const eng::AnimatorController* controller, const std::string& name = "Figure") {
    eng::GameObject* figure = eng::MakeTestFigure(name);
    figure->AddComponent<Hands>();
    auto* animator = figure->AddComponent<eng::Animator>();
    animator->SetController(controller);
    return animator;
  }
  static Hands& HandsOf(eng::Animator* animator) { return *animator->GetComponent<Hands>(); }
  static eng::Transform* Bone(eng::Animator* animator, const std::string& path) {
    return animator->GetTransform()->Find(path);
  }

  eng::TestHost host;
  eng::Resources resources;
};

}  // namespace anim_test
