// The publisher SDK stand-in in its scripted face: every answer comes on a later frame through the
// engine's queue, rewarded videos follow the script, and notices land in the analytics sink.
#include "engine/platform/sdk/simulated_publisher_sdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/testing/test_host.h"

namespace {

using eng::SimulatedPublisherSdk;

// Gives each test a running engine, whose frames deliver the SDK's notices, and a record of those
// notices. A test that calls Listen makes its SDK as a local, so the SDK is gone before the record
// its listeners write to.
class SdkTest : public ::testing::Test {
 protected:
  eng::TestHost host;

  static SimulatedPublisherSdk::Options Scripted() { return {}; }

  // Records every rewarded-video notice of `sdk` as text, in arrival order.
  void Listen(SimulatedPublisherSdk& sdk) {
    sdk.AddRewardedVideoRewardListener(
        [this](const eng::AdPlacement& p) { heard.push_back("reward " + p.placementName); });
    sdk.AddRewardedVideoClosedListener([this] { heard.push_back("closed"); });
    sdk.AddRewardedVideoAvailableListener([this](const eng::AdInfo&) { heard.push_back("available"); });
    sdk.AddRewardedVideoUnavailableListener([this] { heard.push_back("unavailable"); });
    // These listeners are registered through static calls and not on `sdk`, so one change of
    // availability is recorded twice, first as "available" and then as "network available".
    eng::AdNetworkEvents::AddAdAvailableListener([this](const eng::AdInfo&) { heard.push_back("network available"); });
    eng::AdNetworkEvents::AddAdUnavailableListener([this] { heard.push_back("network unavailable"); });
  }

  std::vector<std::string> heard;
};

using Strings = std::vector<std::string>;

// Callers may rely on a callback not running before their own call has returned. Each case starts
// one kind of answer and passes a counter as its callback.
TEST_F(SdkTest, EveryAnswerArrivesOnTheNextFrameNeverInsideTheCall) {
  struct Case {
    const char* name;
    std::function<void(SimulatedPublisherSdk&, std::function<void()>)> act;
  };
  const Case cases[] = {
      {"ready", [](SimulatedPublisherSdk& s, auto cb) { s.AddReadyCallback(cb); s.SetReady(); }},
      {"ready callback added after ready",
       [](SimulatedPublisherSdk& s, auto cb) {
         s.SetReady();
         s.AddReadyCallback(cb);
       }},
      {"level started", [](SimulatedPublisherSdk& s, auto cb) { s.SendLevelStarted(1, cb); }},
      {"level completed", [](SimulatedPublisherSdk& s, auto cb) { s.SendLevelCompleted(1, std::nullopt, cb); }},
      {"level failed", [](SimulatedPublisherSdk& s, auto cb) { s.SendLevelFailed(1, std::nullopt, cb); }},
      {"missed reward", [](SimulatedPublisherSdk& s, auto cb) { s.SendMissedRewardOpportunity(cb); }},
      {"privacy page", [](SimulatedPublisherSdk& s, auto cb) { s.OpenPrivacyPage(cb); }},
      {"available", [](SimulatedPublisherSdk& s, auto cb) {
         s.AddRewardedVideoAvailableListener([cb](const eng::AdInfo&) { cb(); });
         s.SetRewardedAvailable(true);
       }},
      {"reward", [](SimulatedPublisherSdk& s, auto cb) {
         // A reward needs the whole sequence: a video is made available, shown and then granted.
         // The listener is wrapped because the counter takes no placement.
         s.AddRewardedVideoRewardListener([cb](const eng::AdPlacement&) { cb(); });
         s.SetRewardedAvailable(true);
         s.ShowRewardedVideo("Store_Cash");
         s.GrantReward();
       }},
      {"closed without reward", [](SimulatedPublisherSdk& s, auto cb) {
         s.AddRewardedVideoClosedListener(cb);
         s.SetRewardedAvailable(true);
         s.ShowRewardedVideo("Store_Cash");
         s.CloseWithoutReward();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new SDK for each case, so that listeners and state from the case before cannot add to the
    // count.
    SimulatedPublisherSdk sdk;
    int calls = 0;
    c.act(sdk, [&calls] { ++calls; });
    EXPECT_EQ(calls, 0) << "answered inside the call";
    host.Step();
    EXPECT_EQ(calls, 1);
    // Three more frames catch an answer that stays queued and is delivered again.
    host.Step(3);
    EXPECT_EQ(calls, 1) << "answered twice";
  }
}

// The ready timer runs on real time, so a time scale of 0 must not hold it back. Becoming ready
// also makes a video available here, through rewardedAvailableWhenReady.
TEST_F(SdkTest, ReadyComesAfterTheDelayOnRealTimeEvenWhenTheGameIsPaused) {
  SimulatedPublisherSdk::Options o;
  o.readyDelaySeconds = 0.5f;
  o.rewardedAvailableWhenReady = true;
  SimulatedPublisherSdk sdk(o);
  Listen(sdk);
  int ready = 0;
  sdk.AddReadyCallback([&] { ++ready; });
  eng::Time::setTimeScale(0);
  host.Step();  // time starts with the first frame
  sdk.Initialize();
  sdk.Initialize();  // a second initialisation starts no second timer
  // Stops one frame short of the delay, so the next step is the one that reaches 0.5 s.
  host.AdvanceSeconds(0.5f - eng::TestHost::kDefaultDelta);
  EXPECT_FALSE(sdk.IsReady());
  EXPECT_EQ(ready, 0);
  host.Step();
  EXPECT_TRUE(sdk.IsReady()) << "ready on the frame 0.5 s of real time after Initialize";
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
  // Forty more frames leave room for a second timer to fire, if the second Initialize had started
  // one. Both calls are still counted.
  host.Step(40);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(sdk.InitializeCount(), 2);
  EXPECT_EQ(heard, (Strings{"available", "network available"}));
}

TEST_F(SdkTest, WithoutADelayTheSdkWaitsForTheScript) {
  SimulatedPublisherSdk sdk;
  sdk.Initialize();
  host.AdvanceSeconds(10);
  EXPECT_FALSE(sdk.IsReady());
  sdk.SetReady();
  // The state changes at once, inside SetReady. It is the callbacks that wait for a frame.
  EXPECT_TRUE(sdk.IsReady());
}

TEST_F(SdkTest, AWatchedVideoRewardsThenClosesAndAClosedOneOnlyCloses) {
  SimulatedPublisherSdk sdk;
  Listen(sdk);
  eng::AdPlacement record;
  // A second reward listener beside the one from Listen. Both are called, and this one keeps the
  // whole placement so that the amount can be checked too.
  sdk.AddRewardedVideoRewardListener([&](const eng::AdPlacement& p) { record = p; });

  sdk.ShowRewardedVideo("Store_Cash");
  EXPECT_FALSE(sdk.IsShowingVideo()) << "nothing to show before a video is available";
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "no rewarded video is available for Store_Cash"), 1);
  sdk.SetRewardedAvailable(true);
  sdk.SetRewardedAvailable(true);  // no change, no second event
  host.Step();

  sdk.ShowRewardedVideo("Skip_Level_RV");
  sdk.ShowRewardedVideo("Store_Cash");  // refused while one is showing
  EXPECT_EQ(sdk.ShowingPlacement(), "Skip_Level_RV");
  sdk.GrantReward();
  // The video stops showing inside GrantReward, before the reward and closed notices have been
  // delivered.
  EXPECT_FALSE(sdk.IsShowingVideo());
  host.Step();
  EXPECT_EQ(record.placementName, "Skip_Level_RV");
  EXPECT_EQ(record.rewardAmount, 1);

  // The video is still available after the last one was watched, so it can be shown without
  // another SetRewardedAvailable.
  sdk.ShowRewardedVideo("Store_Cash");
  sdk.CloseWithoutReward();
  sdk.CloseWithoutReward();  // nothing showing any more
  host.Step();
  // The ad network reports the last reward again, as a late duplicate would come.
  sdk.GrantReward();
  sdk.SetRewardedAvailable(false);
  host.Step();

  // The grant gives "reward" and "closed", the early close gives one "closed" although it was
  // called twice, and the late grant gives a reward for the last placement with no "closed" after
  // it. Game code therefore has to cope with a reward that comes after the close.
  EXPECT_EQ(heard, (Strings{"available", "network available", "reward Skip_Level_RV", "closed", "closed",
                            "reward Store_Cash", "unavailable", "network unavailable"}));
  // Of the four calls to show a video two were refused, and those are not recorded as shown.
  EXPECT_EQ(sdk.ShownPlacements(), (Strings{"Skip_Level_RV", "Store_Cash"}));
}

// A listener can be tied to a game object and then goes with it. The others stay until they are
// removed by the id they were given.
TEST_F(SdkTest, RemovedListenersAndListenersOfDestroyedOwnersHearNothing) {
  SimulatedPublisherSdk sdk;
  eng::GameObject* owner = eng::CreateGameObject("Screen");
  int owned = 0, removed = 0, kept = 0, network = 0;
  sdk.AddRewardedVideoAvailableListener([&](const eng::AdInfo&) { ++owned; }, owner);
  const auto id = sdk.AddRewardedVideoAvailableListener([&](const eng::AdInfo&) { ++removed; });
  sdk.AddRewardedVideoAvailableListener([&](const eng::AdInfo&) { ++kept; });
  eng::AdNetworkEvents::AddAdAvailableListener([&](const eng::AdInfo&) { ++network; }, owner);
  // Also shows that no listener from an earlier test is left in the static list.
  EXPECT_EQ(eng::AdNetworkEvents::AvailableListenerCount(), 1u);

  sdk.SetRewardedAvailable(true);
  // Gone between the event and its delivery: a listener removed or destroyed by then is not called.
  sdk.RemoveRewardedVideoAvailableListener(id);
  eng::DestroyImmediate(owner);
  host.Step();
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(network, 0);
  EXPECT_EQ(eng::AdNetworkEvents::AvailableListenerCount(), 0u);
}

TEST_F(SdkTest, AutoGrantRewardsAndClosesAfterTheCountdownOnly) {
  SimulatedPublisherSdk::Options o;
  o.autoGrant = true;
  o.countdownSeconds = 2;
  SimulatedPublisherSdk sdk(o);
  Listen(sdk);
  sdk.SetRewardedAvailable(true);
  host.Step();
  // Drops the availability notices, so that the list at the end holds just what the two videos
  // caused.
  heard.clear();

  // A video closed early does not pay out when its countdown would have ended.
  sdk.ShowRewardedVideo("Store_Cash");
  host.AdvanceSeconds(1);
  sdk.CloseWithoutReward();
  sdk.ShowRewardedVideo("Booster_Upgrade");
  // The first video's countdown would have ended one second into this one. If closing had not
  // cancelled it, the second video would be rewarded early and would no longer be showing here.
  host.AdvanceSeconds(2 - eng::TestHost::kDefaultDelta);
  EXPECT_TRUE(sdk.IsShowingVideo());
  host.Step(2);
  EXPECT_FALSE(sdk.IsShowingVideo());
  // Three more seconds show that neither countdown fires again.
  host.AdvanceSeconds(3);
  EXPECT_EQ(heard, (Strings{"closed", "reward Booster_Upgrade", "closed"}));
}

TEST_F(SdkTest, NoticesAreRecordedAndWrittenAsJsonLines) {
  // The test shares the sink with the SDK, so it can read the written lines itself.
  auto sink = std::make_shared<eng::MemoryAnalyticsSink>();
  SimulatedPublisherSdk::Options o;
  o.analytics = sink;
  SimulatedPublisherSdk sdk(o);
  // 5000000000 is above 4294967296, the first value that does not fit in 32 bits, so a narrower
  // type on the way would change it.
  sdk.SendLevelStarted(5000000000LL, {});  // the level travels as 64 bits
  sdk.SendLevelCompleted(3, std::nullopt, {});
  sdk.SendLevelFailed(-2, std::string("Trellon"), {});
  sdk.SendMissedRewardOpportunity({});
  sdk.OpenPrivacyPage();
  // Opening the privacy page is not a notice. It has its own count and a log line, so five calls
  // leave four notices.
  ASSERT_EQ(sdk.Notices().size(), 4u);
  EXPECT_EQ(sdk.Notices()[0].level, 5000000000LL);
  EXPECT_FALSE(sdk.Notices()[1].levelName.has_value());
  EXPECT_EQ(sdk.PrivacyPageOpenCount(), 1);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Log, "privacy page"), 1);
  // A field without a value is left out and not written as null: the completed level has no
  // levelName, and the missed reward has no level either. All four lines share one fixed
  // utcMillis, so the time comes from a clock the test controls.
  const Strings want = {
      R"({"event":"level_started","level":5000000000,"utcMillis":1767225600000})",
      R"({"event":"level_completed","level":3,"utcMillis":1767225600000})",
      R"({"event":"level_failed","level":-2,"levelName":"Trellon","utcMillis":1767225600000})",
      R"({"event":"missed_reward","utcMillis":1767225600000})",
  };
  EXPECT_EQ(sink->Lines(), want);
}

TEST_F(SdkTest, WorkPostedBeforeTheSdkWentAwayDoesNothing) {
  int calls = 0;
  {
    SimulatedPublisherSdk::Options o;
    // A delay of 0 still sets the timer going, unlike the default options, which wait for
    // SetReady.
    o.readyDelaySeconds = 0;
    SimulatedPublisherSdk sdk(o);
    sdk.AddReadyCallback([&] { ++calls; });
    sdk.Initialize();
    sdk.SendLevelStarted(1, [&] { ++calls; });
    eng::PublisherSdk::SetCurrent(&sdk);
  }
  EXPECT_EQ(eng::PublisherSdk::Current(), nullptr) << "a destroyed SDK is no longer current";
  // The engine's queue outlives the SDK, so work posted earlier must notice that the SDK is gone.
  // Otherwise it would use a destroyed object.
  host.Step(5);
  EXPECT_EQ(calls, 0);
}

// A plain TEST without the fixture, so no engine is running. The answer is dropped with one error
// in the log, and the callback is not run on the spot as a substitute.
TEST(SdkWithoutEngine, AnswersThatCannotBeDeliveredAreReportedAndDropped) {
  eng::LogCapture logs;
  SimulatedPublisherSdk sdk;
  sdk.SendLevelStarted(1, [] { FAIL() << "no engine runs it"; });
  EXPECT_EQ(logs.Count(eng::LogType::Error, "no running engine"), 1);
}

}  // namespace
