/*
 * Drives the button kinds directly, through their pointer handlers, animation calls and enable
 * switch, and then checks colour, scale, position, sprite and the sequences still held. The
 * fixture hands out inactive buttons, so a test fills in the fields that creation reads and
 * activates the object afterwards. Simulated time is then stepped by hand: a check right after a
 * call sees what that call did at once, and a check after a wait sees where the tween went. Tests
 * that loop over a case table build a new button in each round and destroy it at the end of the
 * round.
 */
#include "framework/buttons/base_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/framework/buttons/buttons_test_helpers.h"

namespace {

using buttons_test::ButtonsFixture;
using buttons_test::Near;
using Kestrin::UI::BaseButton;
using Kestrin::UI::ButtonColor;
using Kestrin::UI::ButtonImage;
using Kestrin::UI::ButtonPress;
using Kestrin::UI::ButtonScale;
using Kestrin::UI::InactiveButtonColor;

// The case tables can build buttons and reach the sprites through a ButtonsTest reference because
// the fixture's members are public.
class ButtonsTest : public ButtonsFixture {};

// The two colours differ by at least 0.2 in red, green and blue, so a close match with one cannot
// also be a match with the other.
const eng::Color kNormal{0.9f, 0.5f, 0.1f, 1.0f};
const eng::Color kPressed{0.2f, 0.3f, 0.4f, 1.0f};

TEST_F(ButtonsTest, EveryKindPressesUnpressesAndClicks) {
  struct Case {
    const char* name;
    // Returns the button still inactive; the loop activates it, so the fields set here are in
    // place when creation runs.
    std::function<BaseButton*(ButtonsTest&)> make;
    bool usesSequence;  // false: the look changes in the same call
    std::function<bool(BaseButton&)> looksPressed;
    std::function<bool(BaseButton&)> looksNormal;
  };
  // Generic because pressedColor is set through the concrete button type; the result becomes a
  // BaseButton pointer only when the table's function returns it.
  auto colorMake = [](auto* b) {
    b->pressedColor = kPressed;
    ButtonsTest::ImageOf(b->target.Get())->color = kNormal;  // taken as the normal colour at creation
    return b;
  };
  // The inner lambda copies the colour, since it is called long after this one has returned.
  auto colorIs = [](eng::Color c) { return [c](BaseButton& b) { return Near(b.target->GetColor(), c); }; };
  auto scaleIs = [](float s) { return [s](BaseButton& b) { return Near(b.target->GetScaleX(), s); }; };
  const Case cases[] = {
      {"colour", [&](ButtonsTest& t) { return colorMake(t.MakeButton<ButtonColor>()); }, true, colorIs(kPressed),
       colorIs(kNormal)},
      {"inactive colour", [&](ButtonsTest& t) { return colorMake(t.MakeButton<InactiveButtonColor>()); }, true,
       colorIs(kPressed), colorIs(kNormal)},
      {"image",
       [](ButtonsTest& t) {
         auto* b = t.MakeButton<ButtonImage>();
         b->normalImage = &t.spriteA;
         b->pressedImage = &t.spriteB;
         return b;
       },
       false, [this](BaseButton& b) { return ImageOf(b.target.Get())->sprite == &spriteB; },
       [this](BaseButton& b) { return ImageOf(b.target.Get())->sprite == &spriteA; }},
      {"press",
       [](ButtonsTest& t) {
         auto* b = t.MakeButton<ButtonPress>();
         // The offset is the resting place and a press moves the target to zero: at rest y is 12,
         // held down it is 0.
         b->offset = {0, 12};
         return b;
       },
       true, [](BaseButton& b) { return Near(b.target->GetAnchoredPosition(), {0, 0}); },
       [](BaseButton& b) { return Near(b.target->GetAnchoredPosition(), {0, 12}); }},
      {"scale",
       [](ButtonsTest& t) {
         auto* b = t.MakeButton<ButtonScale>();
         b->scaleOnPress = 0.7f;
         return b;
       },
       true, scaleIs(0.7f), scaleIs(1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseButton* b = c.make(*this);
    int clicks = 0;
    // The handler refers to this round's counter, so the button must be gone before the round
    // ends; the destroy call at the bottom sees to that.
    b->onClick.push_back([&] { ++clicks; });
    b->onClick.push_back({});  // an empty entry is skipped
    b->GetGameObject()->SetActive(true);
    EXPECT_TRUE(c.looksNormal(*b)) << "enabling shows the resting look";

    b->OnPointerDown(pointer);
    // A tweened kind has a "press" sequence right after the pointer goes down and an unchanged
    // look; the image kind has no sequence and has already changed. The next check is the same
    // fact seen from the look.
    EXPECT_EQ(b->ContainsSequence("press"), c.usesSequence);
    EXPECT_EQ(c.looksPressed(*b), !c.usesSequence);
    // Long enough for the press tween to end. A finished sequence is also dropped from the button,
    // so its name is no longer found.
    Seconds(0.25f);
    EXPECT_TRUE(c.looksPressed(*b));
    EXPECT_FALSE(b->ContainsSequence("press"));

    b->OnPointerUp(pointer);
    // The release follows the same pattern: tweened kinds still look other than normal here, and
    // the image kind is back already.
    EXPECT_EQ(c.looksNormal(*b), !c.usesSequence);
    Seconds(0.25f);
    EXPECT_TRUE(c.looksNormal(*b));
    EXPECT_EQ(clicks, 0) << "down and up alone do not click";

    b->OnPointerClick(pointer);
    EXPECT_EQ(clicks, 1);
    eng::DestroyImmediate(b->GetGameObject());
  }
}

TEST_F(ButtonsTest, PressTweensUseTheDefaultEaseAndAReleaseTintsBackFromWhereThePressStood) {
  auto* b = MakeButton<ButtonColor>();
  b->pressedColor = {0, 0, 0, 1};
  // Going from white to black makes the red channel a direct reading of the tween: 1 at the start,
  // 0 at the end.
  ImageOf(b->target.Get())->color = {1, 1, 1, 1};
  b->GetGameObject()->SetActive(true);
  b->OnPointerDown(pointer);
  Seconds(0.1f);
  const float mid = b->target->GetColor().r;
  // A quadratic ease would stand at 0.75 or 0.25 after half the time, outside this band, so the
  // check tells a linear ease from a curved one.
  EXPECT_GT(mid, 0.3f);  // linear: about half way after half the time
  EXPECT_LT(mid, 0.7f);
  b->OnPointerUp(pointer);
  EXPECT_EQ(b->OwnedSequences().size(), 1u) << "the press was killed, not kept";
  // Completing the press instead of killing it would have put red at 0 here, and the release would
  // visibly jump.
  EXPECT_TRUE(Near(b->target->GetColor().r, mid)) << "not completed";
  Seconds(0.25f);
  EXPECT_TRUE(Near(b->target->GetColor(), {1, 1, 1, 1}));
}

TEST_F(ButtonsTest, CreationMakesOnlyTheOwnImageARaycastTargetAndTheFlagGatesHits) {
  auto* b = MakeButton<ButtonScale>();
  // Both flags start as the opposite of what creation should leave, so the checks below fail if
  // either one is not written.
  b->image()->raycastTarget = false;
  ImageOf(b->target.Get())->raycastTarget = true;
  b->GetGameObject()->SetActive(true);
  EXPECT_TRUE(b->IsInteractable());
  EXPECT_FALSE(ImageOf(b->target.Get())->raycastTarget);
  EXPECT_EQ(b->image(), b->GetComponent<eng::Image>());

  // The centre of the 1080 x 1920 canvas, where the button and its target overlap, so the target
  // could take the hit if its flag were on.
  const eng::Vector2 middle{540, 960};
  EXPECT_TRUE(b->image()->IsRaycastHit(middle));
  b->SetIsInteractable(false);
  EXPECT_FALSE(b->image()->raycastTarget);
  EXPECT_FALSE(b->IsInteractable());
  EXPECT_FALSE(b->image()->IsRaycastHit(middle)) << "a non-interactable button is never under the pointer";
  EXPECT_FALSE(ImageOf(b->target.Get())->IsRaycastHit(middle)) << "nor is its target";
  b->SetIsInteractable(true);
  EXPECT_TRUE(b->image()->IsRaycastHit(middle));
}

TEST_F(ButtonsTest, ShakeSettlesAtTheXBeforeTheFirstShake) {
  auto* b = MakeButton<ButtonScale>();
  b->GetGameObject()->SetActive(true);
  // Set after activation but before the first shake, which shows that the base X is taken at the
  // first shake and not at creation.
  b->SetAnchoredPositionX(50);
  b->Shake();
  EXPECT_TRUE(b->ContainsSequence("shake"));
  Seconds(0.05f);
  EXPECT_LT(b->GetAnchoredPositionX(), 50.0f);
  // The first swing goes left by at most 20 units, so X stays between 30 and 50; the small margin
  // absorbs float rounding.
  EXPECT_GE(b->GetAnchoredPositionX(), 30.0f - 1e-3f);

  // A second shake completes the first at once: the button jumps to its base and starts again.
  b->Shake();
  EXPECT_TRUE(Near(b->GetAnchoredPositionX(), 50));
  EXPECT_EQ(b->OwnedSequences().size(), 1u);
  Seconds(0.4f);
  EXPECT_TRUE(Near(b->GetAnchoredPositionX(), 50));
  EXPECT_FALSE(b->ContainsSequence("shake"));

  // Moved by its layout: it still shakes about, and settles at, the first X.
  b->SetAnchoredPositionX(120);
  b->Shake();
  Seconds(0.05f);
  // A shake about the new place would still be near 100 to 120 at this moment. Being under 50
  // proves that the stored base is used.
  EXPECT_LT(b->GetAnchoredPositionX(), 50.0f);
  Seconds(0.4f);
  EXPECT_TRUE(Near(b->GetAnchoredPositionX(), 50));
}

TEST_F(ButtonsTest, ShakeSwingsTwentyUnitsEachSideInThreeTenths) {
  auto* b = MakeButton<ButtonScale>();
  b->GetGameObject()->SetActive(true);
  b->Shake();
  float lo = 0, hi = 0;
  float t = 0;
  // The time limit ends the loop if the shake never finishes; the duration check below then fails
  // instead of the test hanging.
  while (b->ContainsSequence("shake") && t < 1.0f) {
    // A step of 1/256 is exact in binary, so t adds up without rounding. 0.3 seconds is 76.8
    // steps, so the end is seen at about step 77, well inside the 0.01 tolerance.
    host.Step(1, 1.0f / 256.0f);
    t += 1.0f / 256.0f;
    lo = std::min(lo, b->GetAnchoredPositionX());
    hi = std::max(hi, b->GetAnchoredPositionX());
  }
  // The samples can fall on either side of the peak of a swing, hence the wide tolerance of half a
  // unit.
  EXPECT_TRUE(Near(lo, -20, 0.5f));
  EXPECT_TRUE(Near(hi, 20, 0.5f));
  EXPECT_TRUE(Near(t, 0.3f, 0.01f));
  EXPECT_TRUE(Near(b->GetAnchoredPositionX(), 0));
}

TEST_F(ButtonsTest, PulseLoopsRestartsFromOneAndStops) {
  auto* b = MakeButton<ButtonScale>();
  b->GetGameObject()->SetActive(true);
  b->Pulse(1.5f, 0.25f);
  // Half of the 0.25 seconds the scale takes to go up, so it must lie strictly between 1 and the
  // peak.
  Seconds(0.125f);
  const float rising = b->target->GetScaleX();
  EXPECT_GT(rising, 1.0f);
  EXPECT_LT(rising, 1.5f);

  b->Pulse(1.5f, 0.25f);
  EXPECT_TRUE(Near(b->target->GetScaleX(), 1)) << "a new pulse starts from scale 1";
  EXPECT_EQ(b->OwnedSequences().size(), 1u);

  // Up and down take 0.25 seconds each, so two loops are 1.0 second and the rest is half way up
  // the third. A wait of whole loops would end at scale 1 and fail the check below.
  Seconds(1.125f);  // past two whole loops: still pulsing
  EXPECT_TRUE(b->ContainsSequence("pulse"));
  EXPECT_GT(b->target->GetScaleX(), 1.0f);

  b->StopPulse();
  EXPECT_FALSE(b->ContainsSequence("pulse"));
  EXPECT_TRUE(Near(b->target->GetScaleX(), 1));
  // Time runs on to show that no leftover tween moves the scale again.
  Seconds(0.25f);
  EXPECT_TRUE(Near(b->target->GetScaleX(), 1));
}

TEST_F(ButtonsTest, ShowAndHideAnimationsStopEverythingBlockClicksAndEndInTheirStates) {
  struct Case {
    const char* name;
    // The counter is passed in so that a row with a finish callback can raise it; the other rows
    // ignore it.
    std::function<void(BaseButton&, int&)> start;
    float presetAlpha;  // < 0: not checked
    float presetScale;
    float endAlpha;
    float endScale;
    int finishes;
  };
  // A negative number switches off that check, for scale as well as alpha. Only the row that
  // passes a callback expects one finish.
  const Case cases[] = {
      {"fade show", [](BaseButton& b, int&) { b.AnimateFadeShow(0.25f, 0.25f); }, 0, -1, 1, -1, 0},
      {"scale show",
       [](BaseButton& b, int& n) { b.AnimateScaleShow(0.25f, 0.25f, eng::Ease::OutBack, [&n] { ++n; }); }, -1, 0, -1,
       1, 1},
      {"scale show without a callback", [](BaseButton& b, int&) { b.AnimateScaleShow(0.25f, 0.25f, eng::Ease::Linear); },
       -1, 0, -1, 1, 0},
      {"scale hide", [](BaseButton& b, int&) { b.AnimateScaleHide(0.25f, 0.25f, eng::Ease::InSine); }, -1, 1, -1, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = MakeButton<ButtonColor>();
    // The alpha of 0.75 is neither the preset 0 nor the final 1, so the fade row shows that the
    // fade ends fully opaque and does not return to the alpha the target had.
    ImageOf(b->target.Get())->color = {0.5f, 0.25f, 1, 0.75f};
    b->GetGameObject()->SetActive(true);
    b->Pulse(1.5f, 0.5f);
    b->Shake();
    b->OnPointerDown(pointer);
    // Stops in the middle of the pulse, the shake and the press, so all three are still running
    // when the animation starts.
    Seconds(0.125f);
    const float pulseScale = b->target->GetScaleX();
    const float shakeX = b->GetAnchoredPositionX();
    const eng::Color pressColor = b->target->GetColor();

    int finishes = 0;
    c.start(*b, finishes);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_FALSE(b->ContainsSequence("pulse"));
    EXPECT_FALSE(b->ContainsSequence("shake"));
    EXPECT_FALSE(b->ContainsSequence("press"));
    EXPECT_TRUE(Near(b->GetAnchoredPositionX(), shakeX)) << "the shake was not completed";
    if (c.presetAlpha >= 0) {
      EXPECT_TRUE(Near(b->target->GetFade(), c.presetAlpha));
      EXPECT_TRUE(Near(b->target->GetScaleX(), pulseScale)) << "the fade leaves the scale as the pulse left it";
      const eng::Color now = b->target->GetColor();
      EXPECT_TRUE(Near(now.r, pressColor.r) && Near(now.g, pressColor.g) && Near(now.b, pressColor.b));
    }
    if (c.presetScale >= 0) {
      EXPECT_TRUE(Near(b->target->GetScaleX(), c.presetScale));
    }

    Seconds(0.125f);  // still waiting
    EXPECT_FALSE(b->IsInteractable());
    if (c.presetScale >= 0) {
      EXPECT_TRUE(Near(b->target->GetScaleX(), c.presetScale));
    }
    if (c.presetAlpha >= 0) {
      EXPECT_TRUE(Near(b->target->GetFade(), c.presetAlpha));
    }

    // 0.625 seconds in total, past the 0.25 of waiting plus the 0.25 of animating. Only then do
    // clicks come back.
    Seconds(0.5f);
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_EQ(finishes, c.finishes);
    EXPECT_FALSE(b->IsAnySequenceRunning());
    if (c.endAlpha >= 0) {
      EXPECT_TRUE(Near(b->target->GetFade(), c.endAlpha));
    }
    if (c.endScale >= 0) {
      EXPECT_TRUE(Near(b->target->GetScaleX(), c.endScale));
    }
    eng::DestroyImmediate(b->GetGameObject());
  }
}

TEST_F(ButtonsTest, DisablingStopsThePressAndEnablingRestoresTheRestingLook) {
  auto* b = MakeButton<ButtonPress>();
  b->offset = {4, 8};
  b->GetGameObject()->SetActive(true);
  // This kind moves its target and does not scale it, so the scale of 1 at the end must come from
  // the reset on enabling.
  b->target->SetScale(0.5f);
  b->OnPointerDown(pointer);
  Seconds(0.05f);
  b->SetEnabled(false);
  EXPECT_FALSE(b->IsAnySequenceRunning());
  const eng::Vector2 stopped = b->target->GetAnchoredPosition();
  Seconds(0.25f);
  EXPECT_TRUE(Near(b->target->GetAnchoredPosition(), stopped));
  b->SetEnabled(true);
  EXPECT_TRUE(Near(b->target->GetAnchoredPosition(), {4, 8}));
  EXPECT_TRUE(Near(b->target->GetScaleX(), 1));
}

TEST_F(ButtonsTest, ImageButtonShowsTheNormalSpriteFromCreation) {
  auto* b = MakeButton<ButtonImage>();
  b->normalImage = &spriteA;
  b->pressedImage = &spriteB;
  // Starts on the pressed sprite, so the check after activation passes only if creation writes the
  // normal one.
  ImageOf(b->target.Get())->sprite = &spriteB;
  b->GetGameObject()->SetActive(true);
  EXPECT_EQ(ImageOf(b->target.Get())->sprite, &spriteA);
  b->OnPointerDown(pointer);
  EXPECT_FALSE(b->IsAnySequenceRunning());
  // No pointer-up is sent: the enable alone has to replace the pressed sprite.
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(ImageOf(b->target.Get())->sprite, &spriteA);
}

TEST_F(ButtonsTest, InactiveButtonShowsItsStoredLookOnEveryEnableAndSwitchesEveryEntry) {
  auto* b = MakeButton<InactiveButtonColor>();
  eng::GameObject* label = AddImageObject("Label", b->GetTransform());
  eng::GameObject* icon = AddImageObject("Icon", b->GetTransform());
  eng::GameObject* onObject = AddImageObject("On", b->GetTransform());
  eng::GameObject* offObject = AddImageObject("Off", b->GetTransform());
  const eng::Color active{0, 1, 0, 1}, inactive{0.5f, 0.5f, 0.5f, 1};
  b->colorGraphics.push_back({label->GetComponent<eng::Image>(), active, inactive});
  b->imageGraphics.push_back({icon->GetComponent<eng::Image>(), &spriteA, &spriteB});
  b->activeInactiveObjects.push_back({onObject, offObject});
  ImageOf(b->target.Get())->color = kNormal;

  // Shared by all the steps, so a failure would point at the same line each time; the trace set by
  // the caller tells which step it was.
  auto expectLook = [&](bool on) {
    EXPECT_EQ(b->IsButtonActivated(), on);
    EXPECT_TRUE(Near(label->GetComponent<eng::Image>()->color, on ? active : inactive));
    EXPECT_EQ(icon->GetComponent<eng::Image>()->sprite, on ? &spriteA : &spriteB);
    EXPECT_EQ(onObject->IsActiveSelf(), on);
    EXPECT_EQ(offObject->IsActiveSelf(), !on);
  };
  // The inactive look needs this object off and its partner on. Both start the other way round, so
  // each has to be switched.
  onObject->SetActive(true);
  b->GetGameObject()->SetActive(true);
  {
    SCOPED_TRACE("enabled with the flag off");
    expectLook(false);
    // The inactive look changes the listed entries only; the button's own target keeps its normal
    // colour.
    EXPECT_TRUE(Near(b->target->GetColor(), kNormal));
  }
  b->SetIsButtonActivated(true);
  {
    SCOPED_TRACE("activated");
    expectLook(true);
  }
  int clicks = 0;
  b->onClick.push_back([&] { ++clicks; });
  b->SetIsButtonActivated(false);
  b->OnPointerClick(pointer);
  EXPECT_EQ(clicks, 1) << "the inactive look does not block clicks";
  b->SetIsButtonActivated(true);
  b->target->SetScale(0.25f);
  b->SetEnabled(false);
  b->SetEnabled(true);
  {
    SCOPED_TRACE("re-enabled keeps the stored flag and resets the colour look");
    expectLook(true);
    EXPECT_TRUE(Near(b->target->GetScaleX(), 1));
  }
}

}  // namespace
