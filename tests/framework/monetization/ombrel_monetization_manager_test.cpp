// Rewarded flows through the monetization singleton against the scripted SDK stand-in: one reward per
// request, none for a closed video, none for a screen that is gone.
#include "framework/monetization/ombrel_monetization_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/core/base.h"
#include "framework/events/callback.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Monetization::OmbrelMonetizationManager;
using Kestrin::Monetization::RewardCallback;

// A screen whose reward handler counts, as a lose screen's skip would.
class RewardScreen : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(RewardScreen)
  void OnRewarded(const eng::AdPlacement& placement) { rewards.push_back(placement.placementName); }
  void OnFinished() { ++finished; }
  std::vector<std::string> rewards;
  int finished = 0;
};

int g_staticFinishes = 0;
void OnStaticFinish() { ++g_staticFinishes; }

class MonetizationTest : public ::testing::Test {
 protected:
  MonetizationTest() {
    eng::PublisherSdk::SetCurrent(&sdk);
    sdk.SetRewardedAvailable(true);
    manager = eng::CreateGameObject("Monetization")->AddComponent<OmbrelMonetizationManager>();
    host.Step();
  }

  RewardScreen* MakeScreen(const std::string& name) {
    return eng::CreateGameObject(name)->AddComponent<RewardScreen>();
  }

  Kestrin::FrameworkHost host;
  eng::SimulatedPublisherSdk sdk;
  OmbrelMonetizationManager* manager = nullptr;
};

TEST_F(MonetizationTest, TheSingletonIsTheOneRoadToTheSdk) {
  EXPECT_EQ(OmbrelMonetizationManager::GetInstance(), manager);
  EXPECT_TRUE(manager->IsRewardedReady());
  sdk.SetRewardedAvailable(false);
  EXPECT_FALSE(manager->IsRewardedReady());
  // The request goes out whatever the availability: asking first is the flow's job.
  manager->ShowRewarded(OmbrelMonetizationManager::SkipLevelOnLoseRewardedPlacementName, nullptr);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "no rewarded video is available for Skip_Level_RV"), 1);
}

TEST_F(MonetizationTest, EachRequestPaysOnceAndOnlyTheLatestRequestPays) {
  RewardScreen* lose = MakeScreen("LoseScreen");
  RewardScreen* store = MakeScreen("Store");

  // Two requests before any reward: the second replaces the first.
  manager->ShowRewarded("Skip_Level_RV", Kestrin::Bind<&RewardScreen::OnRewarded>(lose));
  manager->ShowRewarded("Store_Cash", Kestrin::Bind<&RewardScreen::OnRewarded>(store));
  sdk.GrantReward();
  host.Step();
  EXPECT_EQ(lose->rewards.size(), 0u);
  EXPECT_EQ(store->rewards, (std::vector<std::string>{"Skip_Level_RV"})) << "the record of the video shown";

  // A late or repeated report after the flow ended pays nothing more.
  sdk.GrantReward();
  sdk.GrantReward();
  host.Step();
  EXPECT_EQ(store->rewards.size(), 1u);

  // A video closed without a reward runs nothing, and the pending reward does not leak to a later report.
  manager->ShowRewarded("Store_Cash", Kestrin::Bind<&RewardScreen::OnRewarded>(store));
  sdk.CloseWithoutReward();
  host.Step();
  EXPECT_EQ(store->rewards.size(), 1u);

  // The next request pays again.
  manager->ShowRewarded("Store_Cash", RewardCallback(lose, [lose](const eng::AdPlacement&) { lose->finished += 10; }));
  sdk.GrantReward();
  host.Step();
  EXPECT_EQ(lose->finished, 10);
}

TEST_F(MonetizationTest, AScreenDestroyedWhileItsVideoPlaysGetsNothing) {
  for (bool bound : {true, false}) {
    SCOPED_TRACE(bound ? "bound method" : "function with an owner");
    RewardScreen* screen = MakeScreen("LoseScreen");
    bool ran = false;
    RewardCallback callback = bound ? RewardCallback(Kestrin::Bind<&RewardScreen::OnRewarded>(screen))
                                    : RewardCallback(screen, [&ran](const eng::AdPlacement&) { ran = true; });
    manager->ShowRewarded("Skip_Level_RV", callback);
    eng::DestroyImmediate(screen->GetGameObject());
    sdk.GrantReward();
    host.Step(2);
    EXPECT_FALSE(ran);
  }
}

TEST_F(MonetizationTest, TheMissedRewardNoticeCompletesOnceOnALaterFrame) {
  RewardScreen* lose = MakeScreen("LoseScreen");
  manager->MissRewardOpportunityAfterLevelEnd(Kestrin::Bind<&RewardScreen::OnFinished>(lose));
  manager->MissRewardOpportunityAfterLevelEnd(nullptr);  // empty: still sent, nothing runs
  g_staticFinishes = 0;
  manager->MissRewardOpportunityAfterLevelEnd(Kestrin::Bind<&OnStaticFinish>());  // static code has no owner
  EXPECT_EQ(lose->finished, 0);
  host.Step(3);
  EXPECT_EQ(lose->finished, 1);
  EXPECT_EQ(g_staticFinishes, 1);
  ASSERT_EQ(sdk.Notices().size(), 3u);
  EXPECT_EQ(sdk.Notices()[1].event, "missed_reward");

  int retried = 0;
  manager->MissRewardOpportunityAfterLevelEnd(Kestrin::Bind<&RewardScreen::OnFinished>(lose));
  manager->MissRewardOpportunityAfterLevelEnd({lose, [&retried] { ++retried; }});
  eng::DestroyImmediate(lose->GetGameObject());
  host.Step(2);
  EXPECT_EQ(retried, 0) << "the completion finds the screen gone and does nothing";
}

TEST_F(MonetizationTest, ADestroyedManagerHearsNoMoreRewards) {
  RewardScreen* screen = MakeScreen("Store");
  manager->ShowRewarded("Store_Cash", Kestrin::Bind<&RewardScreen::OnRewarded>(screen));
  eng::DestroyImmediate(manager->GetGameObject());
  sdk.GrantReward();
  host.Step(2);
  EXPECT_EQ(screen->rewards.size(), 0u);
  EXPECT_EQ(OmbrelMonetizationManager::GetInstance(), nullptr);
}

TEST(MonetizationWithoutSdk, EveryCallIsReportedAndAnswersNo) {
  Kestrin::FrameworkHost host;
  auto* manager = eng::CreateGameObject("Monetization")->AddComponent<OmbrelMonetizationManager>();
  EXPECT_FALSE(manager->IsRewardedReady());
  manager->ShowRewarded("Store_Cash", nullptr);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "no publisher SDK"), 3);
}

}  // namespace
