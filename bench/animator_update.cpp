// Eight racers' animators: a twelve-bone figure each, its two clips (every bone rotating through five keys)
// cross-fading back and forth for ever, so every update samples both clips and blends every bone.
// per_animator is one animator's update (times, transitions, sampling, blend, writing the bones).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/testing/test_figure.h"
#include "engine/testing/test_host.h"

namespace {

constexpr int kAnimators = 8;
constexpr float kDt = 1.0f / 60.0f;

// Every bone swings about x (and the hips bob) through five keys; `phase` tells the two clips apart.
std::string ClipJson(float length, float phase) {
  std::string json = "{\"length\":" + std::to_string(length) + ",\"bones\":[";
  for (std::size_t b = 0; b < eng::TestFigureBonePaths().size(); ++b) {
    if (b) json += ',';
    json += "{\"path\":\"" + eng::TestFigureBonePaths()[b] + "\",\"rotation\":[";
    for (int k = 0; k <= 4; ++k) {
      const float angle = (k % 2 == 0 ? 1.0f : -1.0f) * (10.0f + phase + static_cast<float>(b));
      if (k) json += ',';
      json += "{\"time\":" + std::to_string(k * 0.25f) + ",\"euler\":{\"x\":" + std::to_string(angle) +
              ",\"y\":" + std::to_string(phase) + ",\"z\":0}}";
    }
    json += ']';
    if (b == 0)
      json +=
          ",\"position\":[{\"time\":0,\"value\":{\"x\":0,\"y\":1,\"z\":0}},"
          "{\"time\":0.5,\"value\":{\"x\":0,\"y\":1.1,\"z\":0}},{\"time\":1,\"value\":{\"x\":0,\"y\":1,\"z\":0}}]";
    json += '}';
  }
  return json + "]}";
}

struct Scene {
  eng::TestHost host;
  eng::Resources resources;
  std::vector<eng::Animator*> animators;

  Scene() {
    AddClip("Run", ClipJson(0.6f, 0));
    AddClip("Pose", ClipJson(1.3f, 20));
    // The exit time of 0 lets the next fade start as soon as one ends: the animators are always fading.
    auto controller = eng::AnimatorController::FromJson(eng::ParseJson(R"({"baseLayer": {"states": [
        {"name": "Run", "clip": "Run", "transitions": [{"to": "Pose", "hasExitTime": true, "exitTime": 0, "duration": 0.4}]},
        {"name": "Pose", "clip": "Pose", "transitions": [{"to": "Run", "hasExitTime": true, "exitTime": 0, "duration": 0.4}]}]}})",
                                                                       "bench"),
                                                        "bench", &resources);
    const auto* added = resources.AddForTests("Racer", std::move(controller));
    for (int i = 0; i < kAnimators; ++i) {
      auto* animator = eng::MakeTestFigure("Racer" + std::to_string(i))->AddComponent<eng::Animator>();
      animator->SetController(added);
      animator->SetSpeed(1.0f + 0.05f * static_cast<float>(i));
      animators.push_back(animator);
    }
  }
  void AddClip(const std::string& path, const std::string& json) {
    auto clip = std::make_unique<eng::AnimationClip>();
    eng::ReadContext ctx(path);
    eng::FieldsOf<eng::AnimationClip>().Read(eng::ParseJson(json, path), clip.get(), ctx, {"$type"});
    resources.AddForTests(path, std::move(clip));
  }
};

void SetCounters(benchmark::State& state) {
  // Seconds of one animator's update, printed with its SI prefix ("1.9u" is 1.9 µs).
  state.counters["per_animator"] =
      benchmark::Counter(kAnimators, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The animators' own work: what the AnimationModule does for them each frame.
void BM_AnimatorUpdate(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 120; ++i)
    for (auto* a : scene.animators) a->Update(kDt);
  int fading = 0;
  for (auto _ : state) {
    for (auto* a : scene.animators) a->Update(kDt);
    fading += scene.animators.front()->IsInTransition();
  }
  benchmark::DoNotOptimize(fading);
  if (fading * 10 < state.iterations() * 9) state.SkipWithError("the animators were not cross-fading");
  SetCounters(state);
}

// A whole engine frame of that scene (the module, and what else an empty frame costs).
void BM_AnimatorFrame(benchmark::State& state) {
  Scene scene;
  scene.host.Step(120, kDt);
  for (auto _ : state) scene.host.Step(1, kDt);
  SetCounters(state);
}

BENCHMARK(BM_AnimatorUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
