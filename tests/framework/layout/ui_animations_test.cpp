// The looping UI animations: their passes, rests and loops, and starting afresh on every enable.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/layout/ui_animations.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::ScaleAnimationOnEnable;
using Kestrin::UI::Blick;
using Kestrin::UI::FadeInOut;
using Kestrin::UI::MoveLeftRight;

// One frame of the host moves a linear tween by 1/64 of a second, so samples allow a frame of slack.
constexpr float kFrame = eng::TestHost::kDefaultDelta;

class UiAnimationsTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;  // linear default ease
    return o;
  }()};

  // Components are configured on an inactive object so the first enable sees their fields.
  eng::GameObject* object = [] {
    eng::GameObject* g = eng::CreateUiObject("animated");
    g->SetActive(false);
    return g;
  }();

  // Steps to `seconds` after the object was enabled.
  void At(float seconds) {
    // Times are rounded to whole frames: 0.9 s is 57.6 frames, so that sample is taken at frame
    // 58.
    const int frame = static_cast<int>(std::lround(seconds / kFrame));
    // Only the frames since the previous call are run, so sample times must not go backwards
    // within one enable. Steps made directly on the host are not counted here.
    host.Step(frame - framesSinceEnable);
    framesSinceEnable = frame;
  }
  // Zeroing the counter makes the next At measure from this enable, however many frames ran before
  // it.
  void Enable() {
    object->SetActive(true);
    framesSinceEnable = 0;
  }

  int framesSinceEnable = 0;
};

struct Sample {
  float seconds;
  float value;
};

// With a start delay of 0.25 s, passes begin at 0.25, 1.0 and 1.75 s. At 1.25 s the second pass is
// half way through its 0.5 s move, giving 50; at 1.7 s it rests at 100; at 1.85 s the third pass
// is 0.1 s in, giving 20.
TEST_F(UiAnimationsTest, BlickJumpsBackEveryPassAndRestsAtTheEnd) {
  auto* blick = object->AddComponent<Blick>();
  blick->fromX = 0;
  blick->toX = 100;
  blick->time = 0.5f;
  blick->startDelay = 0.25f;
  blick->delay = 0.25f;
  // The x of 40 must give way to fromX at the enable itself, while the y of 3 must survive every
  // pass.
  eng::GetRectTransform(object)->SetAnchoredPosition({40, 3});
  Enable();
  EXPECT_FLOAT_EQ(blick->GetAnchoredPositionX(), 0);
  // Passes are 0.75 s long (move and rest) and start after the start delay.
  const Sample samples[] = {{0.2f, 0},   {0.5f, 50},  {0.9f, 100}, {0.98f, 100},
                            {1.25f, 50}, {1.7f, 100}, {1.85f, 20}, {2.0f, 50}, {2.4f, 100}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.seconds);
    At(s.seconds);
    // Two frames of travel are allowed: 100 units over 0.5 s is 3.125 units a frame, so the
    // tolerance is 6.25.
    EXPECT_NEAR(blick->GetAnchoredPositionX(), s.value, 100 * 2 * kFrame / 0.5f);
    EXPECT_FLOAT_EQ(blick->GetAnchoredPositionY(), 3);
  }
}

TEST_F(UiAnimationsTest, MoveLeftRightGoesThereAndBackForEver) {
  auto* mover = object->AddComponent<MoveLeftRight>();
  EXPECT_FLOAT_EQ(mover->time, 1.2f);
  EXPECT_EQ(mover->ease, eng::Ease::InOutSine);
  mover->leftX = -10;
  mover->rightX = 10;
  mover->time = 0.5f;
  mover->ease = eng::Ease::Linear;
  Enable();
  EXPECT_FLOAT_EQ(mover->GetAnchoredPositionX(), -10);
  // A round trip takes 1 s, so 3.5 s is three trips and one way, at 10. These times fall on whole
  // frames, which is why the tolerance can be tight.
  const Sample samples[] = {{0.25f, 0}, {0.5f, 10}, {0.75f, 0}, {1.0f, -10}, {1.25f, 0}, {3.5f, 10}, {4.25f, 0}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.seconds);
    At(s.seconds);
    EXPECT_NEAR(mover->GetAnchoredPositionX(), s.value, 1e-3f);
  }
}

TEST_F(UiAnimationsTest, DisablingStopsWhereItIsAndEnablingStartsFromTheFirstValue) {
  auto* mover = object->AddComponent<MoveLeftRight>();
  mover->leftX = -10;
  mover->rightX = 10;
  mover->time = 0.5f;
  mover->ease = eng::Ease::Linear;
  Enable();
  At(0.25f);
  object->SetActive(false);
  // Disabling drops the sequence rather than pausing it, so the 20 frames below must leave the
  // object at the middle.
  EXPECT_TRUE(mover->OwnedSequences().empty());
  host.Step(20);
  EXPECT_NEAR(mover->GetAnchoredPositionX(), 0, 1e-3f);
  Enable();
  EXPECT_FLOAT_EQ(mover->GetAnchoredPositionX(), -10);
  At(0.25f);
  EXPECT_NEAR(mover->GetAnchoredPositionX(), 0, 1e-3f);
  EXPECT_EQ(mover->OwnedSequences().size(), 1u);
}

TEST_F(UiAnimationsTest, FadeInOutPulsesFromFullAlpha) {
  auto* image = object->AddComponent<eng::Image>();
  // An alpha other than 1 makes the jump at the enable visible. One pulse lasts 0.75 s, 0.5 s out
  // and 0.25 s in, so 0.625 s is half way back up.
  image->color.a = 0.3f;
  auto* fader = object->AddComponent<FadeInOut>();
  fader->fadeOutSettings = {0.5f, eng::Ease::Linear};
  fader->fadeInSettings = {0.25f, eng::Ease::Linear};
  Enable();
  EXPECT_FLOAT_EQ(image->color.a, 1);
  const Sample samples[] = {{0.25f, 0.5f}, {0.5f, 0}, {0.625f, 0.5f}, {0.75f, 1}, {1.0f, 0.5f}, {1.5f, 1}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.seconds);
    At(s.seconds);
    EXPECT_NEAR(image->color.a, s.value, 1e-3f);
  }
  // Animating again replaces the pulse rather than adding a second one.
  fader->Animate();
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_EQ(fader->OwnedSequences().size(), 1u);
}

TEST_F(UiAnimationsTest, FadeInOutWithoutGraphicOrRendererIsNotImplemented) {
  eng::GameObject* bare = eng::CreateGameObject("bare");
  bare->SetActive(false);
  auto* fader = bare->AddComponent<FadeInOut>();
  // Animate is called directly on an inactive object, so the exception comes out of this call and
  // not out of an enable.
  EXPECT_THROW(fader->Animate(), Kestrin::NotImplementedException);
}

// In the restart case the delay belongs to the loop: a pass takes 0.75 s, so the scale waits at 1
// from 0.75 s to 1.0 s and is half way again at 1.25 s.
TEST_F(UiAnimationsTest, ScaleAnimationWaitsThenScalesOnceOrLoops) {
  struct Case {
    const char* name;
    bool isLoop;
    eng::LoopType loopType;
    // Each case fills all seven entries; one left out would be zero-initialised and send At back
    // to time 0.
    Sample samples[7];
  };
  // Delay 0.25 s, then 1 to 2 over 0.5 s. There-and-back rests at 1 from 1.25 s to 1.75 s: the end of
  // the backward pass and the start of the next forward pass.
  const Case cases[] = {
      {"once", false, eng::LoopType::Restart, {{0.2f, 1}, {0.5f, 1.5f}, {0.75f, 2}, {1.0f, 2}, {1.6f, 2}, {2.0f, 2}, {3, 2}}},
      {"restart", true, eng::LoopType::Restart,
       {{0.2f, 1}, {0.5f, 1.5f}, {0.875f, 1}, {1.0f, 1}, {1.25f, 1.5f}, {1.375f, 1.75f}, {1.7f, 1}}},
      {"there and back", true, eng::LoopType::Yoyo,
       {{0.2f, 1}, {0.5f, 1.5f}, {1.0f, 1.5f}, {1.35f, 1}, {1.65f, 1}, {2.0f, 1.5f}, {2.25f, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* g = eng::CreateGameObject(c.name);
    g->SetActive(false);
    auto* scaler = g->AddComponent<ScaleAnimationOnEnable>();
    scaler->fromScale = {1, 1, 1};
    scaler->toScale = {2, 2, 2};
    scaler->delay = 0.25f;
    scaler->duration = 0.5f;
    scaler->ease = eng::Ease::Linear;
    scaler->isLoop = c.isLoop;
    scaler->loopType = c.loopType;
    // A scale that is neither end value shows that fromScale is applied at the enable, before the
    // delay has run.
    g->GetTransform()->SetLocalScale({5, 5, 5});
    // Enable acts on the fixture's object, so it is pointed at this case's object first.
    object = g;
    Enable();
    EXPECT_EQ(scaler->GetScale(), (eng::Vector3{1, 1, 1}));
    for (const Sample& s : c.samples) {
      SCOPED_TRACE(s.seconds);
      At(s.seconds);
      EXPECT_NEAR(scaler->GetScaleX(), s.value, 1e-3f);
    }
    EXPECT_EQ(scaler->IsAnySequenceRunning(), c.isLoop);
    g->SetActive(false);
  }
}

TEST_F(UiAnimationsTest, ScaleAnimationRestartsOnEveryEnable) {
  auto* scaler = object->AddComponent<ScaleAnimationOnEnable>();
  scaler->fromScale = {0, 0, 0};
  scaler->toScale = {1, 1, 1};
  scaler->duration = 0.5f;
  scaler->ease = eng::Ease::Linear;
  Enable();
  At(1);
  EXPECT_FLOAT_EQ(scaler->GetScaleY(), 1);
  object->SetActive(false);
  Enable();
  EXPECT_FLOAT_EQ(scaler->GetScaleY(), 0);
  At(0.25f);
  EXPECT_NEAR(scaler->GetScaleY(), 0.5f, 1e-3f);
  // Cut short, it stays where it was until the next enable.
  object->SetActive(false);
  // 40 frames are 0.625 s, longer than the whole 0.5 s scaling, so a tween still running would
  // have reached 1.
  host.Step(40);
  EXPECT_NEAR(scaler->GetScaleY(), 0.5f, 1e-3f);
  Enable();
  EXPECT_FLOAT_EQ(scaler->GetScaleY(), 0);
}

TEST_F(UiAnimationsTest, AnchoredPositionYResetorZeroesOnlyY) {
  auto* resetor = object->AddComponent<AnchoredPositionYResetor>();
  eng::GetRectTransform(object)->SetAnchoredPosition({5, 9});
  Enable();
  EXPECT_EQ(resetor->GetAnchoredPosition(), (eng::Vector2{5, 0}));
  resetor->SetAnchoredPositionY(12);
  object->SetActive(false);
  Enable();
  EXPECT_EQ(resetor->GetAnchoredPosition(), (eng::Vector2{5, 0}));
}

}  // namespace
