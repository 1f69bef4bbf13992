// The rewarded button's looks follow the availability of a video while the button is shown, and catch up
// when it is enabled again.
#include "framework/monetization/ombrel_rewarded_button.h"

#include <gtest/gtest.h>

#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/buttons/buttons_test_helpers.h"
#include "framework/monetization/ombrel_monetization_manager.h"

namespace {

using buttons_test::Near;
using Kestrin::Monetization::OmbrelMonetizationManager;
using Kestrin::Monetization::OmbrelRewardedButton;

// The on and off colours differ clearly, so a label matches at most one of the two looks; kNormal
// belongs to the button's own target and must not change with availability.
const eng::Color kOn{0.1f, 0.9f, 0.2f, 1};
const eng::Color kOff{0.5f, 0.5f, 0.5f, 1};
const eng::Color kNormal{0.9f, 0.5f, 0.1f, 1};

class RewardedButtonTest : public buttons_test::ButtonsFixture {
 protected:
  RewardedButtonTest() {
    // The SDK is made current before the manager is added, so it is in place from the manager's
    // first call on.
    eng::PublisherSdk::SetCurrent(&sdk);
    eng::CreateGameObject("Monetization")->AddComponent<OmbrelMonetizationManager>();
  }
  // This body runs before the sdk member is destroyed and before the base fixture is torn down, so
  // nothing in that teardown can reach a dead SDK through the current pointer.
  ~RewardedButtonTest() override { eng::PublisherSdk::SetCurrent(nullptr); }

  // A button with one entry of each list: a coloured label, an icon whose sprite swaps and a pair of
  // "watch ad" / "no ad" badges.
  OmbrelRewardedButton* MakeRewardedButton() {
    // The tests activate the button only after this returns, so its lists are already filled when
    // the enable applies the look.
    auto* b = MakeButton<OmbrelRewardedButton>("Rewarded");
    ImageOf(b->target.Get())->color = kNormal;
    label = AddImageObject("Label", b->GetTransform())->GetComponent<eng::Image>();
    icon = AddImageObject("Icon", b->GetTransform())->GetComponent<eng::Image>();
    adBadge = AddImageObject("AdBadge", b->GetTransform());
    noAdBadge = AddImageObject("NoAdBadge", b->GetTransform());
    b->colorGraphics.push_back({label, kOn, kOff});
    b->imageGraphics.push_back({icon, &spriteA, &spriteB});
    b->activeInactiveObjects.push_back({adBadge, noAdBadge});
    return b;
  }

  ::testing::AssertionResult Looks(bool available) {
    // All three lists must agree, and the two badges must be opposite. A half-updated button, say
    // with the label on but the old sprite, fails both Looks(true) and Looks(false).
    const bool ok = Near(label->color, available ? kOn : kOff) && icon->sprite == (available ? &spriteA : &spriteB) &&
                    adBadge->IsActiveSelf() == available && noAdBadge->IsActiveSelf() == !available;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the button does not look " << (available ? "available" : "unavailable");
  }

  eng::SimulatedPublisherSdk sdk;
  eng::Image* label = nullptr;
  eng::Image* icon = nullptr;
  eng::GameObject* adBadge = nullptr;
  eng::GameObject* noAdBadge = nullptr;
};

TEST_F(RewardedButtonTest, EnablingAppliesTheCurrentAvailabilityAndEventsFollowIt) {
  auto* b = MakeRewardedButton();
  b->GetGameObject()->SetActive(true);
  EXPECT_TRUE(Looks(false)) << "no video at start";
  EXPECT_TRUE(Near(b->target->GetColor(), kNormal)) << "the colour button's reset ran too";

  sdk.SetRewardedAvailable(true);
  EXPECT_TRUE(Looks(false)) << "the event comes on the next frame";
  host.Step();
  EXPECT_TRUE(Looks(true));
  sdk.SetRewardedAvailable(false);
  host.Step();
  EXPECT_TRUE(Looks(false));
  // The ad network's own event alone is enough.
  eng::AdNetworkEvents::RaiseAdAvailable({});
  // The SDK was last set to unavailable, so the look below can only come from this event and not
  // from asking the SDK again.
  host.Step();
  EXPECT_TRUE(Looks(true));
}

TEST_F(RewardedButtonTest, AChangeWhileHiddenIsAppliedWhenTheButtonIsShownAgain) {
  auto* b = MakeRewardedButton();
  b->GetGameObject()->SetActive(true);
  b->GetGameObject()->SetActive(false);
  sdk.SetRewardedAvailable(true);
  host.Step();
  EXPECT_TRUE(Looks(false)) << "a hidden button keeps its look";
  b->GetGameObject()->SetActive(true);
  // No frame is stepped after the enable: the button must ask for the current state itself, since
  // the event went by while it was hidden.
  EXPECT_TRUE(Looks(true));
}

TEST_F(RewardedButtonTest, ListenersComeAndGoWithTheButtonAndClicksAreNotBlocked) {
  // The counts are taken before the button exists, so listeners that others have added do not
  // matter to the comparisons.
  const auto available = eng::AdNetworkEvents::AvailableListenerCount();
  const auto unavailable = eng::AdNetworkEvents::UnavailableListenerCount();
  auto* b = MakeRewardedButton();
  b->GetGameObject()->SetActive(true);
  EXPECT_EQ(eng::AdNetworkEvents::AvailableListenerCount(), available + 1);
  EXPECT_EQ(eng::AdNetworkEvents::UnavailableListenerCount(), unavailable + 1);
  int clicks = 0;
  b->onClick.push_back([&] { ++clicks; });
  b->OnPointerClick(pointer);
  EXPECT_EQ(clicks, 1) << "an unavailable look still takes the click; the handler refuses";

  sdk.SetRewardedAvailable(true);  // delivered after the button is gone
  eng::DestroyImmediate(b->GetGameObject());
  // The listeners must be gone straight after the destruction, before the pending event is
  // delivered by the steps below.
  EXPECT_EQ(eng::AdNetworkEvents::AvailableListenerCount(), available);
  EXPECT_EQ(eng::AdNetworkEvents::UnavailableListenerCount(), unavailable);
  host.Step(2);
}

TEST_F(RewardedButtonTest, EmptyListsLeaveAColourButtonAndAnEmptyEntryIsNamed) {
  auto* plain = MakeButton<OmbrelRewardedButton>("Plain");
  ImageOf(plain->target.Get())->color = kNormal;
  plain->GetGameObject()->SetActive(true);
  plain->target->SetScale(0.5f);
  plain->ResetButton();
  EXPECT_TRUE(Near(plain->target->GetScaleX(), 1.0f));
  EXPECT_TRUE(Near(plain->target->GetColor(), kNormal));
  // This zero has to be checked before the broken button is enabled, because that one logs an
  // error on purpose.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);

  auto* broken = MakeButton<OmbrelRewardedButton>("Broken");
  broken->colorGraphics.push_back({nullptr, kOn, kOff});
  broken->GetGameObject()->SetActive(true);
  // The message gives the object, the list, the index and the field, which is enough to find the
  // empty entry among many buttons.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "OmbrelRewardedButton Broken: colorGraphics[0].graphic is not set"),
            1);
}

}  // namespace
