// Level notices through the analytics singleton: the level read at the call, widened with its sign, and
// the caller's flow going on only in the completion.
#include "framework/analytics/ombrel_analytics_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/core/base.h"
#include "framework/core/i_levels_manager.h"
#include "framework/events/callback.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Analytics::OmbrelAnalyticsManager;

// A levels manager whose answer is a public field, so a test can change the level between sending
// a notice and its completion.
class FakeLevels : public Kestrin::ILevelsManager {
 public:
  ENG_COMPONENT(FakeLevels)
  int GetLevel() override { return level; }
  int level = 1;
};

// Plays the caller that waits for a notice. It counts completions, so a missing one and a repeated
// one both show up.
class Screen : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Screen)
  void OnNoticeDone() { ++done; }
  int done = 0;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // Makes the simulated SDK and the fake levels manager current, since the analytics component is
  // handed neither of them directly.
  AnalyticsTest() {
    eng::PublisherSdk::SetCurrent(&sdk);
    levels = eng::CreateGameObject("LevelsManager")->AddComponent<FakeLevels>();
    Kestrin::ILevelsManager::SetCurrent(levels);
    analytics = eng::CreateGameObject("Analytics")->AddComponent<OmbrelAnalyticsManager>();
  }

  // Declared first, so the framework is already running when the constructor body creates its
  // objects.
  Kestrin::FrameworkHost host;
  eng::SimulatedPublisherSdk sdk;
  FakeLevels* levels = nullptr;
  OmbrelAnalyticsManager* analytics = nullptr;
};

TEST_F(AnalyticsTest, EachNoticeCarriesTheLevelOfTheMomentAndCompletesOnALaterFrame) {
  using Send = std::function<void(OmbrelAnalyticsManager&, Kestrin::SdkCallback<>)>;
  const Send started = [](OmbrelAnalyticsManager& a, Kestrin::SdkCallback<> cb) { a.SendLevelStartedEvent(cb); };
  const Send completed = [](OmbrelAnalyticsManager& a, Kestrin::SdkCallback<> cb) { a.SendLevelCompletedEvent(cb); };
  const Send failed = [](OmbrelAnalyticsManager& a, Kestrin::SdkCallback<> cb) { a.SendLevelFailedEvent(cb); };
  struct Case {
    // Refers to one of the named functions above, which live as long as the table.
    const Send& send;
    const char* event;
    int level;
  };
  const Case cases[] = {
      {started, "level_started", 1},
      {completed, "level_completed", 12},
      {failed, "level_failed", INT_MAX},
      {failed, "level_failed", -4},  // the sign survives the widening
  };
  Screen* screen = eng::CreateGameObject("Lobby")->AddComponent<Screen>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event + std::string(" ") + std::to_string(c.level));
    levels->level = c.level;
    // The same screen serves every case and its count keeps growing, so each case compares with
    // the count just before it.
    const int before = screen->done;
    c.send(*analytics, Kestrin::Bind<&Screen::OnNoticeDone>(screen));
    levels->level = 99;  // read at the call, not at the completion
    EXPECT_EQ(screen->done, before) << "the caller's flow goes on only in the completion";
    host.Step();
    EXPECT_EQ(screen->done, before + 1);
    // The SDK keeps the notices of earlier cases, so the newest one is at the back.
    const auto& notice = sdk.Notices().back();
    EXPECT_EQ(notice.event, c.event);
    // For -4 this tells a signed widening from an unsigned one, which would arrive as 4294967292.
    EXPECT_EQ(notice.level, static_cast<std::int64_t>(c.level));
    EXPECT_FALSE(notice.levelName.has_value()) << "no level name is sent";
  }
}

TEST_F(AnalyticsTest, AnEmptyCompletionStillSendsAndAGoneCallerGetsNothing) {
  // A null completion is allowed: the notice is still sent and there is simply nothing to call
  // afterwards.
  analytics->SendLevelCompletedEvent(nullptr);
  Screen* screen = eng::CreateGameObject("SuccessScreen")->AddComponent<Screen>();
  int shown = 0;
  analytics->SendLevelCompletedEvent(Kestrin::Bind<&Screen::OnNoticeDone>(screen));
  // This form pairs an owner with a free function. The counter is a local variable because the
  // screen's own count cannot be read once the screen is destroyed.
  analytics->SendLevelCompletedEvent({screen, [&shown] { ++shown; }});
  // Must happen before the next step, while both completions are still pending.
  eng::DestroyImmediate(screen->GetGameObject());
  host.Step(2);
  // All three notices went out; losing the caller cancels only its completion, not the sending.
  EXPECT_EQ(sdk.Notices().size(), 3u);
  EXPECT_EQ(shown, 0) << "the success screen was gone by the completion";
}

// A missing manager does not stop the notice: level 1 is used in its place.
TEST_F(AnalyticsTest, WithoutALevelsManagerTheErrorIsLoggedAndLevelOneSent) {
  eng::DestroyImmediate(levels->GetGameObject());  // a destroyed manager leaves the slot empty
  EXPECT_EQ(Kestrin::ILevelsManager::GetCurrent(), nullptr);
  analytics->SendLevelStartedEvent(nullptr);
  EXPECT_EQ(sdk.Notices().back().level, 1);
  // The level alone would prove little, as the fake also starts at 1; the logged error shows that
  // the fallback was taken.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "no levels manager"), 1);
}

}  // namespace
