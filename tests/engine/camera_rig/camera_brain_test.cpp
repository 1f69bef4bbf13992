#include "engine/camera_rig/camera_brain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/testing/approx.h"
#include "engine/testing/test_host.h"

namespace {

using eng::CameraBlendDefinition;
using eng::CameraBlendStyle;
using eng::CameraBrain;
using eng::CameraUpdateClock;
using eng::Quaternion;
using eng::Vector3;
using eng::VirtualCamera;
using eng::testing::Near;
using eng::testing::SameRotation;

constexpr CameraBlendDefinition kCut{CameraBlendStyle::Cut, 0};

// The rendering camera with its brain at the origin, and camera points placed around it. The default blend is
// the cut unless a test says otherwise.
struct Rig {
  Rig() {
    cameraObject = host.GetEngine().CreateGameObject("Main Camera");
    camera = cameraObject->AddComponent<eng::Camera>();
    brain = cameraObject->AddComponent<CameraBrain>();
    brain->SetDefaultBlend(kCut);
  }

  VirtualCamera* AddPoint(const std::string& name, Vector3 position, int priority = 10, float yaw = 0,
                          float fov = 60) {
    eng::GameObject* g = host.GetEngine().CreateGameObject(name);
    g->GetTransform()->SetPosition(position);
    g->GetTransform()->SetEulerAngles({0, yaw, 0});
    auto* point = g->AddComponent<VirtualCamera>();
    point->SetPriority(priority);
    point->SetFieldOfView(fov);
    return point;
  }

  Vector3 CameraPosition() const { return cameraObject->GetTransform()->GetPosition(); }
  std::string LiveName() const {
    return brain->LiveCamera() ? brain->LiveCamera()->GetGameObject()->GetName() : "none";
  }

  eng::TestHost host;
  eng::GameObject* cameraObject = nullptr;
  eng::Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

class CameraRig : public ::testing::Test, protected Rig {};

TEST_F(CameraRig, TheLiveCameraIsTheHighestPriorityThenTheLatestActivated) {
  VirtualCamera* a = AddPoint("A", {1, 0, 0});
  VirtualCamera* b = AddPoint("B", {2, 0, 0});
  VirtualCamera* c = AddPoint("C", {3, 0, 0}, 5);
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* live;
    float x;  // where the rendering camera is after the step
  };
  const std::vector<Case> cases = {
      {"equal priorities: the one enabled last", [] {}, "B", 2},
      {"a higher priority wins over newer ones", [&] { a->SetPriority(20); }, "A", 1},
      {"disabling the live camera falls back", [&] { a->SetEnabled(false); }, "B", 2},
      {"deactivating the object falls back too", [&] { b->GetGameObject()->SetActive(false); }, "C", 3},
      {"a lower priority is taken when alone", [&] { c->GetGameObject()->GetTransform()->SetPosition({4, 0, 0}); },
       "C", 4},
      {"re-enabled, the higher priority is back", [&] { a->SetEnabled(true); }, "A", 1},
      {"a tie goes to the one activated last", [&] {
         a->SetPriority(10);
         b->GetGameObject()->SetActive(true);
       },
       "B", 2},
      {"re-enabling makes a camera the newest of its equals", [&] {
         a->SetEnabled(false);
         a->SetEnabled(true);
       },
       "A", 1},
      {"destroying the live camera falls back", [&] { eng::DestroyImmediate(a->GetGameObject()); }, "B", 2},
  };
  for (const Case& k : cases) {
    k.act();
    host.Step();
    EXPECT_EQ(LiveName(), k.live) << k.what;
    EXPECT_TRUE(Near(CameraPosition(), Vector3{k.x, 0, 0})) << k.what;
  }

  // No candidate left: the camera stays where it was, even when the last point moves on.
  b->SetEnabled(false);
  c->SetEnabled(false);
  c->GetGameObject()->GetTransform()->SetPosition({9, 9, 9});
  host.Step();
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{2, 0, 0}));
  // And the next candidate cuts in whatever the default blend, as there is nothing to blend from.
  brain->SetDefaultBlend({CameraBlendStyle::Linear, 1});
  c->SetEnabled(true);
  host.Step();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CameraPosition(), Vector3{9, 9, 9}));
}

TEST_F(CameraRig, APausedBrainWritesNothingAndCutsInWhenBack) {
  VirtualCamera* a = AddPoint("A", {1, 0, 0});
  host.Step();
  brain->SetDefaultBlend({CameraBlendStyle::Linear, 1});
  brain->SetEnabled(false);
  a->GetGameObject()->GetTransform()->SetPosition({5, 0, 0});
  host.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vector3{1, 0, 0}));
  AddPoint("B", {7, 0, 0});
  brain->SetEnabled(true);
  host.Step();
  EXPECT_EQ(LiveName(), "B");
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CameraPosition(), Vector3{7, 0, 0}));
}

// A at x 0 facing +z with a 40 degree lens, then B at x 8 turned 90 degrees with an 80 degree lens goes live.
// Frames of 1/64 s; `atTick` is where the camera is n frames after the frame that made the switch.
TEST(CameraRigBlend, ACutSwitchesAtOnceAndABlendGlidesThroughItsCurve) {
  struct Case {
    CameraBlendDefinition blend;
    float x[4];  // at 0, 8, 16 and 32 frames after the switch (0, 1/8, 1/4 and 1/2 s)
  };
  const Case cases[] = {
      {kCut, {8, 8, 8, 8}},
      {{CameraBlendStyle::Linear, 0}, {8, 8, 8, 8}},  // no time to blend over: a cut
      {{CameraBlendStyle::Linear, 0.5f}, {0, 2, 4, 8}},
      {{CameraBlendStyle::EaseInOut, 0.5f}, {0, 1.25f, 4, 8}},
      {{CameraBlendStyle::EaseIn, 0.5f}, {0, 0.875f, 3, 8}},
      {{CameraBlendStyle::HardOut, 0.5f}, {0, 3.5f, 6, 8}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(k.blend.style) << ", time " << k.blend.time);
    Rig rig;
    rig.brain->SetDefaultBlend(k.blend);
    rig.AddPoint("A", {0, 0, 0}, 10, 0, 40);
    rig.host.Step();
    rig.AddPoint("B", {8, 0, 0}, 10, 90, 80);
    const int ticks[] = {0, 8, 16, 32};
    int done = -1;
    for (int i = 0; i < 4; ++i) {
      rig.host.Step(ticks[i] - done);
      done = ticks[i];
      EXPECT_TRUE(Near(rig.CameraPosition(), Vector3{k.x[i], 0, 0})) << ticks[i] << " frames after the switch";
    }
    EXPECT_FALSE(rig.brain->IsBlending()) << "over after its time";
    EXPECT_EQ(rig.camera->GetFieldOfView(), 80);
  }
}

TEST_F(CameraRig, HalfwayThroughABlendThePoseAndLensAreHalfway) {
  brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 0.5f});
  AddPoint("A", {0, 2, 0}, 10, 0, 40);
  host.Step();
  AddPoint("B", {8, 2, 4}, 10, 90, 80);
  host.Step();
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->BlendElapsed(), 0.0f) << "the switch frame shows the blend's start";
  host.Step(16);
  EXPECT_EQ(brain->BlendElapsed(), 0.25f);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4, 2, 2}));
  EXPECT_TRUE(SameRotation(cameraObject->GetTransform()->GetRotation(), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(Near(camera->GetFieldOfView(), 60));
}

TEST_F(CameraRig, ACameraCarriesTheBlendItGoesLiveWith) {
  VirtualCamera* a = AddPoint("A", {0, 0, 0});
  host.Step();
  VirtualCamera* flyOver = AddPoint("FlyOver", {8, 0, 0}, 20);
  flyOver->SetBlendIn({CameraBlendStyle::Linear, 1});
  host.Step(33);  // the switch frame, then half a second
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4, 0, 0})) << "the fly-over glides in over the default cut";

  flyOver->SetEnabled(false);
  host.Step();
  EXPECT_FALSE(brain->IsBlending()) << "A has no blend of its own: the default cut";
  EXPECT_TRUE(Near(CameraPosition(), Vector3{0, 0, 0}));

  // The other way round: a camera that cuts in although the default blends.
  brain->SetDefaultBlend({CameraBlendStyle::Linear, 1});
  VirtualCamera* lesson = AddPoint("Lesson", {-8, 0, 0}, 30);
  lesson->SetBlendIn(kCut);
  host.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vector3{-8, 0, 0}));
  lesson->ClearBlendIn();
  lesson->SetEnabled(false);
  host.Step(33);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{-4, 0, 0})) << "back to A with the default blend";
  EXPECT_EQ(brain->LiveCamera(), a);
}

TEST_F(CameraRig, ASwitchMidBlendStartsFromThePoseOnScreen) {
  brain->SetDefaultBlend({CameraBlendStyle::Linear, 1});
  VirtualCamera* a = AddPoint("A", {0, 0, 0});
  host.Step();
  // A moves in the frame the switch happens: the blend starts where A is now, not where it was last written.
  a->GetGameObject()->GetTransform()->SetPosition({-4, 0, 0});
  VirtualCamera* b = AddPoint("B", {8, 0, 0});
  host.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vector3{-4, 0, 0}));

  // The blend aims at the incoming camera where it is at each update.
  host.Step(16);
  b->GetGameObject()->GetTransform()->SetPosition({12, 0, 0});
  host.Step(16);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4, 0, 0}));  // -4 + (12 + 4) / 2

  // Another camera now: from the blended pose on screen, over its own full time. The running blend moves on
  // by this frame first (to 33/64 of the way, x 4.25), so the switch frame still shows a moving camera.
  AddPoint("C", {100.25f, 0, 0}, 20);
  host.Step();
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4.25f, 0, 0}));
  host.Step(32);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{52.25f, 0, 0}));

  // The live camera destroyed mid-blend: back toward B from where the camera is (again a frame on, 53.75).
  eng::DestroyImmediate(brain->LiveCamera()->GetGameObject());
  host.Step();
  EXPECT_EQ(brain->LiveCamera(), b);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{53.75f, 0, 0}));
  host.Step(64);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CameraPosition(), Vector3{12, 0, 0}));
}

TEST_F(CameraRig, APriorityRaisedMidBlendTurnsBackAndAPauseHoldsTheBlend) {
  brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 5});
  brain->SetDefaultBlendStyle(CameraBlendStyle::Linear);
  EXPECT_EQ(brain->GetDefaultBlend(), (CameraBlendDefinition{CameraBlendStyle::Linear, 5}));
  brain->SetDefaultBlend({CameraBlendStyle::Linear, 1});
  VirtualCamera* a = AddPoint("A", {0, 0, 0});
  host.Step();
  AddPoint("B", {8, 0, 0});
  host.Step(33);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4, 0, 0}));

  // The game pauses (time scale 0): the blend on the frame's scaled time stands still.
  eng::Time::setTimeScale(0);
  host.Step(16);
  EXPECT_EQ(brain->BlendElapsed(), 0.5f);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4, 0, 0}));
  eng::Time::setTimeScale(1);

  // A outranks B again: back toward A from the pose on screen (the running blend a frame on, x 4.125), over
  // the full time of the blend.
  a->SetPriority(20);
  host.Step();
  EXPECT_EQ(brain->LiveCamera(), a);
  EXPECT_EQ(brain->BlendElapsed(), 0.0f);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{4.125f, 0, 0}));
  host.Step(32);
  EXPECT_TRUE(Near(CameraPosition(), Vector3{2.0625f, 0, 0}));
  host.Step(32);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CameraPosition(), Vector3{0, 0, 0}));
}

TEST_F(CameraRig, TheLiveLensIsWrittenAndValuesTheCameraCannotUseAreRefused) {
  VirtualCamera* a = AddPoint("A", {0, 0, 0});
  a->SetLens({40, 0.5f, 300});
  host.Step();
  EXPECT_EQ(camera->GetFieldOfView(), 40);
  EXPECT_EQ(camera->GetNearClipPlane(), 0.5f);
  EXPECT_EQ(camera->GetFarClipPlane(), 300);

  a->SetFieldOfView(70);  // a lens tween writes it every frame
  host.Step();
  EXPECT_EQ(camera->GetFieldOfView(), 70);

  const struct {
    const char* what;
    std::function<void()> set;
  } refused[] = {
      {"a zero field of view", [&] { a->SetFieldOfView(0); }},
      {"a negative field of view", [&] { a->SetFieldOfView(-5); }},
      {"a straight angle", [&] { a->SetFieldOfView(180); }},
      {"a NaN field of view", [&] { a->SetFieldOfView(std::nanf("")); }},
      {"a zero near plane", [&] { a->SetNearClipPlane(0); }},
      {"a negative far plane", [&] { a->SetFarClipPlane(-1); }},
      {"an infinite far plane", [&] { a->SetFarClipPlane(INFINITY); }},
  };
  for (const auto& r : refused) {
    host.Logs().Clear();
    r.set();
    host.Step();
    EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "refused"), 1) << r.what;
    EXPECT_EQ(a->GetLens(), (eng::LensSettings{70, 0.5f, 300})) << r.what;
    EXPECT_EQ(camera->GetFieldOfView(), 70) << r.what;
  }
}

TEST_F(CameraRig, ALiveCameraBelowTheBrainIsReported) {
  VirtualCamera* a = AddPoint("A", {0, 0, 1});
  a->GetTransform()->SetParent(cameraObject->GetTransform());
  host.Step();
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "sits below the camera it drives"), 1);
  host.Step();
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "sits below"), 1) << "once, when it goes live";
}

// Frames of 1/128 s against a physics step of 1/64 s: a physics step runs in every second frame.
constexpr float kFrame = 1.0f / 128;

// A follower moving its camera point in each physics step, and a reader of the rendering camera in the
// frame's per-frame hooks (after the physics steps, before the late pass).
struct Follower : eng::Component {
  ENG_COMPONENT(Follower)
  void OnPhysicsStep() override {
    Vector3 p = GetTransform()->GetPosition();
    GetTransform()->SetPosition(p + Vector3{1, 0, 0});
  }
};
struct Reader : eng::Component {
  ENG_COMPONENT(Reader)
  eng::Transform* camera = nullptr;
  float seenX = 0;
  void OnFrame() override { seenX = camera->GetPosition().x; }
};

TEST(CameraRigClock, ThePhysicsClockWritesInTheStepThatMovedThePoint) {
  for (const CameraUpdateClock clock : {CameraUpdateClock::PhysicsStep, CameraUpdateClock::LateFrame}) {
    const bool physics = clock == CameraUpdateClock::PhysicsStep;
    SCOPED_TRACE(physics ? "physics clock" : "late clock");
    eng::TestHost host;
    eng::GameObject* cameraObject = host.GetEngine().CreateGameObject("Main Camera");
    auto* brain = cameraObject->AddComponent<CameraBrain>();
    brain->SetUpdateClock(clock);
    eng::GameObject* point = host.GetEngine().CreateGameObject("Point");
    point->AddComponent<VirtualCamera>();
    point->AddComponent<Follower>();
    auto* reader = host.GetEngine().CreateGameObject("Reader")->AddComponent<Reader>();
    reader->camera = cameraObject->GetTransform();

    for (int frame = 1; frame <= 6; ++frame) {
      host.Step(1, kFrame);
      const float pointX = point->GetTransform()->GetPosition().x;  // one more in each even frame
      EXPECT_EQ(pointX, static_cast<float>(frame / 2)) << "frame " << frame;
      // The late clock wrote last frame's pose; the physics clock has written this frame's by the time the
      // per-frame hooks read it, and writes nothing in a frame without a step.
      const float lastLate = static_cast<float>((frame - 1) / 2);
      EXPECT_EQ(reader->seenX, physics ? pointX : lastLate) << "frame " << frame;
      EXPECT_EQ(cameraObject->GetTransform()->GetPosition().x, pointX) << "frame " << frame << ", after it";
    }
  }
}

TEST(CameraRigClock, TheBlendClockMovesTheBlendOnByItsOwnDelta) {
  // Seconds into the blend, in 128ths, after frames 3 to 6 (B goes live between frames 2 and 3); -1: not yet
  // blending. The blend starts at the camera update that sees B, and moves on at each pass of the blend clock
  // after it: by 2/128 at a physics step, by 1/128 at a late pass.
  using C = CameraUpdateClock;
  const struct {
    C update, blend;
    int elapsed[4];
  } cases[] = {
      {C::LateFrame, C::LateFrame, {0, 1, 2, 3}},
      {C::PhysicsStep, C::PhysicsStep, {-1, 0, 0, 2}},
      {C::LateFrame, C::PhysicsStep, {0, 2, 2, 4}},
      {C::PhysicsStep, C::LateFrame, {-1, 1, 2, 3}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "update clock " << static_cast<int>(k.update) << ", blend clock "
                                      << static_cast<int>(k.blend));
    eng::TestHost host;
    eng::GameObject* cameraObject = host.GetEngine().CreateGameObject("Main Camera");
    auto* brain = cameraObject->AddComponent<CameraBrain>();
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1});
    brain->SetUpdateClock(k.update);
    brain->SetBlendClock(k.blend);
    host.GetEngine().CreateGameObject("A")->AddComponent<VirtualCamera>();
    host.Step(2, kFrame);
    eng::GameObject* b = host.GetEngine().CreateGameObject("B");
    b->GetTransform()->SetPosition({128, 0, 0});
    b->AddComponent<VirtualCamera>();
    for (int i = 0; i < 4; ++i) {
      host.Step(1, kFrame);
      const int want = k.elapsed[i];
      const float x = cameraObject->GetTransform()->GetPosition().x;
      if (want < 0) {
        EXPECT_FALSE(brain->IsBlending()) << "frame " << i + 3;
        EXPECT_EQ(x, 0) << "frame " << i + 3;
      } else {
        EXPECT_TRUE(brain->IsBlending()) << "frame " << i + 3;
        EXPECT_EQ(brain->BlendElapsed() * 128, static_cast<float>(want)) << "frame " << i + 3;
        EXPECT_TRUE(Near(x, static_cast<float>(want))) << "frame " << i + 3 << ": the pose follows the blend";
      }
    }
  }
}

TEST(CameraRigModule, BrainsRunAfterThePhysicsWorldAndLateInTheFrame) {
  eng::TestHost host;
  host.GetEngine().CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
  std::vector<std::string> plan;
  for (const auto& e : host.GetEngine().StagePlan())
    plan.push_back(std::string(eng::StageName(e.stage)) + " " + std::to_string(e.order) + " " + std::string(e.module));
  EXPECT_EQ(plan, (std::vector<std::string>{"Physics 200 CameraRigModule", "LateFrame 100 CameraRigModule"}));
}

TEST(CameraRigFields, ContentNamesStylesAndClocks) {
  eng::TestHost host;  // registers the rig's types
  CameraBrain brain;
  eng::FromJson(eng::ParseJson(R"({"defaultBlend": {"style": "cut"}, "updateClock": "physicsStep",
                                   "blendClock": "lateFrame"})",
                               "brain.json"),
                brain);
  EXPECT_EQ(brain.GetDefaultBlend().style, CameraBlendStyle::Cut);
  EXPECT_EQ(brain.GetUpdateClock(), CameraUpdateClock::PhysicsStep);
  EXPECT_EQ(brain.GetBlendClock(), CameraUpdateClock::LateFrame);
  EXPECT_EQ(eng::ToJson(brain)["updateClock"], "physicsStep");

  VirtualCamera point;
  eng::FromJson(eng::ParseJson(R"({"priority": 30, "lens": {"fieldOfView": 45, "farClipPlane": 200},
                                   "useBlendIn": true, "blendIn": {"style": "hardOut", "time": 1.5}})",
                               "point.json"),
                point);
  EXPECT_EQ(point.GetPriority(), 30);
  EXPECT_EQ(point.GetLens(), (eng::LensSettings{45, 0.3f, 200}));
  EXPECT_TRUE(point.HasBlendIn());
  EXPECT_EQ(point.GetBlendIn(), (CameraBlendDefinition{CameraBlendStyle::HardOut, 1.5f}));

  const char* refused[] = {
      R"({"lens": {"fieldOfView": 0}})",
      R"({"lens": {"farClipPlane": -1}})",
      R"({"blendIn": {"style": "smooth"}})",
      R"({"blendIn": {"time": -1}})",
  };
  for (const char* json : refused)
    EXPECT_THROW(eng::FromJson(eng::ParseJson(json, "point.json"), point), eng::ContentError) << json;
  EXPECT_THROW(eng::FromJson(eng::ParseJson(R"({"updateClock": "fixedUpdate"})", "brain.json"), brain),
               eng::ContentError);
}

}  // namespace
