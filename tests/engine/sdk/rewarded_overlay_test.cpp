// The stand-in's window face: a shown video is a full-screen overlay with a real-time countdown and a close
// button, driven here through real clicks.
#include "engine/platform/sdk/rewarded_video_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/testing/test_host.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace {

using eng::SimulatedPublisherSdk;
using Strings = std::vector<std::string>;

// Holds an SDK that shows its videos as an overlay with a five-second countdown, and records the
// reward and closed notices in order. The host is declared first, so it is destroyed last and the
// engine still runs while the SDK goes away.
class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() {
    eng::Screen::SetSize(1080, 1920);
    SimulatedPublisherSdk::Options o;
    o.face = SimulatedPublisherSdk::Face::Overlay;
    o.countdownSeconds = 5;
    sdk = std::make_unique<SimulatedPublisherSdk>(o);
    sdk->AddRewardedVideoRewardListener(
        [this](const eng::AdPlacement& p) { heard.push_back("reward " + p.placementName); });
    sdk->AddRewardedVideoClosedListener([this] { heard.push_back("closed"); });
    sdk->SetRewardedAvailable(true);
    // Delivers the availability notice and runs the first frame before a test starts to count
    // time.
    host.Step();
  }

  // Works only while a video is showing, since the overlay object is null otherwise and is not
  // checked here.
  std::string CountdownText() {
    auto* overlay = sdk->OverlayObject()->GetComponent<eng::RewardedVideoOverlay>();
    return overlay->CountdownText()->GetText();
  }

  eng::TestHost host;
  eng::UiDriver ui{host};
  std::unique_ptr<SimulatedPublisherSdk> sdk;
  Strings heard;
};

TEST_F(OverlayTest, ClosingBeforeTheCountdownEndsForfeitsTheReward) {
  sdk->ShowRewardedVideo("Store_Cash");
  eng::GameObject* overlay = sdk->OverlayObject();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->GetComponent<eng::Canvas>()->IsRootCanvas());
  EXPECT_EQ(overlay->GetComponent<eng::Canvas>()->sortingOrder, eng::RewardedVideoOverlay::kSortingOrder);
  EXPECT_EQ(CountdownText(), "Reward in 5");
  // With 3.5 seconds left the text reads 4, so the countdown rounds up.
  host.AdvanceSeconds(1.5f);
  EXPECT_EQ(CountdownText(), "Reward in 4");

  ui.Click("RewardedVideoOverlay/Close");
  host.Step();
  EXPECT_FALSE(sdk->IsShowingVideo());
  EXPECT_EQ(sdk->OverlayObject(), nullptr);
  EXPECT_EQ(host.GetEngine().FindByName("RewardedVideoOverlay"), nullptr) << "the overlay is taken down";
  // Runs well past the moment the countdown would have ended, to show that a closed video does not
  // pay out late.
  host.AdvanceSeconds(6);
  EXPECT_EQ(heard, (Strings{"closed"}));
}

TEST_F(OverlayTest, TheRewardComesAtTheEndOfTheCountdownOnRealTimeAndCloseTakesItDown) {
  eng::Time::setTimeScale(0);  // a paused game does not hold the video up
  sdk->ShowRewardedVideo("Skip_Level_RV");
  // Stops one frame short of five seconds. The frame after it must still bring no reward, and the
  // two frames after that must deliver it.
  host.AdvanceSeconds(5 - eng::TestHost::kDefaultDelta);
  host.Step();  // the reward's delivery frame
  EXPECT_EQ(heard, Strings{}) << "no reward before five seconds";
  host.Step(2);
  EXPECT_EQ(heard, (Strings{"reward Skip_Level_RV"}));
  EXPECT_EQ(CountdownText(), "Reward granted");
  EXPECT_TRUE(sdk->IsShowingVideo()) << "the overlay stays until it is closed";

  ui.Click("RewardedVideoOverlay/Close");
  host.Step(2);
  EXPECT_EQ(heard, (Strings{"reward Skip_Level_RV", "closed"}));
  EXPECT_EQ(sdk->OverlayObject(), nullptr);
}

TEST_F(OverlayTest, TheOverlayGoesWithTheSdk) {
  sdk->ShowRewardedVideo("Store_Cash");
  // Destroys the SDK in the middle of a video. The overlay must go too, and neither a reward nor a
  // closed notice may follow, even after the countdown's time has passed.
  sdk.reset();
  host.AdvanceSeconds(6);
  EXPECT_EQ(host.GetEngine().FindByName("RewardedVideoOverlay"), nullptr);
  EXPECT_EQ(heard, Strings{});
}

}  // namespace
