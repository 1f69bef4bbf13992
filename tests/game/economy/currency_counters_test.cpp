// The counters: what a reset shows, the pulse, the count-up on the wall clock and its re-timing when the
// balance changes under it, two count-ups side by side, the hiding and showing handlers, the bricks counter
// outside the meta branch, and single icons flying in from the course.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "meta/orlesk_sdk.h"
#include "tests/game/economy/currency_ui_world.h"

namespace {

using currency_test::CurrencyUiOptions;
using currency_test::CurrencyUiWorld;
using Zarvik::Global::GlobalEvents;

// The lobby event drives the first reset and AfterGenerationReset the second, which lands 0.2 s
// into a one-second count-up. The second reset must put the box scale back to 1 and still leave
// the count-up's sequence alive, or the number would never get from -1234 to 50.
TEST(CurrencyCounters, AResetShowsTheStoredBalanceInABoxAsWideAsTheNumberAndLeavesACountUpRunning) {
  CurrencyUiWorld world;
  EXPECT_FALSE(world.gems->IsShown()) << "hidden until the first reset";
  world.Store().SetInt("gems", -1234);
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_TRUE(world.gems->IsShown());
  EXPECT_EQ(world.Text(world.gems), "-1234") << "plain digits, no grouping";
  // 80 is the extendSize that MakeCounter gives the holder; the rest is the width of the text as
  // it stands now, so the box has to be measured after the new number is written.
  EXPECT_FLOAT_EQ(world.gems->holder.holder->GetRectWidth(), 80 + world.gems->text->GetPreferredWidth());
  EXPECT_EQ(world.gems->GetCoinsCountInText(), -1234);

  // Put off 1 by hand, so a reset that never touched the scale could not pass the check for 1
  // below.
  world.gems->holder.holder->SetScale(1.1f);
  world.Store().SetInt("gems", 50);
  GlobalEvents::RequestGemsUpdateToActual.Call(1.0f);
  world.Seconds(0.2f);
  Zarvik::Game::GameEvents::AfterGenerationReset.Call();
  EXPECT_FLOAT_EQ(world.gems->holder.holder->GetScaleX(), 1) << "the box settles";
  EXPECT_EQ(CurrencyUiWorld::CountUps(world.gems), 1) << "the count-up goes on";
  // With the 0.2 s before the reset this makes 1.2 s, past the end of the one-second count-up.
  world.Seconds(1.0f);
  EXPECT_EQ(world.Text(world.gems), "50");
}

// Samples the counter after each frame of a half-second count-up, for a rising balance, a negative
// one and an unchanged one. The 7 to 7 case must pulse and ask for the sound as often as the
// others, so neither may depend on the number changing.
TEST(CurrencyCounters, ACountUpShowsTruncatedValuesAndPulsesAndAsksForTheSoundOnEveryStep) {
  struct Case {
    int from;
    int to;
  };
  for (const Case& c : {Case{0, 10}, Case{-10, -2}, Case{7, 7}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    CurrencyUiWorld world;
    world.Store().SetInt("gems", c.from);
    Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
    world.Store().SetInt("gems", c.to);
    Kestrin::Testing::EventWatcher watch;
    // Watched only after the lobby reset, so the count below holds nothing but requests made from
    // the count-up on.
    watch.Watch(GlobalEvents::RequestCoinCountChangedSound);
    GlobalEvents::RequestGemsUpdateToActual.Call(0.5f);
    std::vector<int> shown;
    bool pulsed = false;
    // 40 frames are about 0.67 s, so the last samples come after the half second is over and must
    // stay on the target.
    for (int frame = 0; frame < 40; ++frame) {
      world.Frame();
      shown.push_back(world.gems->GetCoinsCountInText());
      // Latched, because the scale is back at 1 once the pulse is over and a single late look
      // would miss it. The margin of 0.001 keeps float noise from counting as a pulse.
      pulsed = pulsed || world.gems->holder.holder->GetScaleX() > 1.001f;
    }
    EXPECT_EQ(shown.back(), c.to);
    EXPECT_EQ(world.Text(world.gems), std::to_string(c.to));
    // The distance to the target may stay the same but never grow, which covers both directions:
    // from -10 to -2, showing -9 and then -8 gives distances 7 and 6.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(std::abs(shown[i] - c.to), std::abs(shown[i - 1] - c.to));
    // A value moving from -10 toward -2 truncates toward zero: -9.5 shows -9, never -10 after the start.
    if (c.from < 0) {
      // One frame is enough, since a value just above -10, such as -9.7, already shows as -9.
      EXPECT_NE(shown.front(), c.from);
    }
    EXPECT_TRUE(pulsed);
    // Thirty frames of a 60 Hz loop make the half second; each moved the count and asked for the sound.
    EXPECT_GE(watch.Count(GlobalEvents::RequestCoinCountChangedSound), 29u);
    // The bounds of 29 and 31 allow one frame of float drift around 0.5 x 60 = 30. As 40 frames
    // ran, the upper one also shows that the requests stop with the count-up.
    EXPECT_LE(watch.Count(GlobalEvents::RequestCoinCountChangedSound), 31u);
    EXPECT_EQ(CurrencyUiWorld::CountUps(world.gems), 0);
  }
}

// A one-second count-up from 0 to 100 is interrupted halfway by a balance of 300. The time left
// comes from the wall clock, which a player can change, so each case moves that clock differently
// and checks when the count-up ends.
TEST(CurrencyCounters, ABalanceChangeDuringACountUpContinuesFromTheNumberShownInTheTimeLeftWhateverTheClockDid) {
  struct Case {
    const char* name;
    double clockJump;  // seconds the wall clock moves at the change, beyond the frames
    float finishesAfter;  // seconds after the change until the count-up has ended
  };
  // At the change the wall clock reads 0.5, -3599.5 or 3600.5 s since the start. Against a
  // duration of 1 s that leaves 0.5 s, a capped 1 s instead of 3600.5 s, and nothing.
  const Case cases[] = {{"clock steady: half a second left", 0, 0.5f},
                        {"clock moved back: at most the whole duration", -3600, 1.0f},
                        {"clock moved forward: ends at once", 3600, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrencyUiWorld world;
    world.Store().SetInt("coins", 0);
    Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
    world.Store().SetInt("coins", 100);
    GlobalEvents::RequestCoinsUpdateToActual.Call(1.0f);
    world.Seconds(0.5f);
    const int shownAtChange = world.coins->GetCoinsCountInText();
    // A wide window around the middle, so the test does not depend on the exact curve. It must be
    // clear of 0, or continuing from the number shown could not be told from starting over.
    ASSERT_GT(shownAtChange, 20);
    ASSERT_LT(shownAtChange, 80);

    // Moves the wall clock alone; no frame is stepped, so the frame loop sees none of this jump.
    world.host.GetClock().AdvanceSeconds(c.clockJump);
    world.Store().SetInt("coins", 300);  // a purchase refunded, say
    GlobalEvents::CoinsCountChanged.Call();
    EXPECT_EQ(CurrencyUiWorld::CountUps(world.coins), 1) << "re-run, not added";
    // In the forward case this single frame has to finish the count-up, as no further time passes
    // before the final checks.
    world.Frame();
    EXPECT_GE(world.coins->GetCoinsCountInText(), shownAtChange) << "from the number shown, not from the start";
    if (c.finishesAfter > 0) {
      // Looks once shortly before the expected end and once shortly after. For 0.5 s, the frame
      // above plus 0.4 s is about 0.42 s and still counting; 0.15 s more makes about 0.57 s and it
      // is over.
      world.Seconds(c.finishesAfter - 0.1f);
      EXPECT_LT(world.coins->GetCoinsCountInText(), 300) << "still counting";
      EXPECT_EQ(CurrencyUiWorld::CountUps(world.coins), 1);
      world.Seconds(0.15f);
    }
    EXPECT_EQ(world.coins->GetCoinsCountInText(), 300);
    EXPECT_EQ(CurrencyUiWorld::CountUps(world.coins), 0);
  }
}

// The same CoinsCountChanged event that re-times a running count-up must, with none running, write
// the number straight away: the text is read before any frame is stepped. The pulse is above 1 at
// 0.1 s and exactly back at 1 by 0.3 s.
TEST(CurrencyCounters, ACountChangeWithoutACountUpShowsAtOnceWithAPulse) {
  CurrencyUiWorld world;
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  world.Store().SetInt("coins", 42);
  GlobalEvents::CoinsCountChanged.Call();
  EXPECT_EQ(world.Text(world.coins), "42");
  world.Seconds(0.1f);
  EXPECT_GT(world.coins->holder.holder->GetScaleX(), 1.0f);
  world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(world.coins->holder.holder->GetScaleX(), 1.0f);
}

// An update request adds a count-up, unlike CoinsCountChanged, which re-runs the one there. The
// first lasts from 0 to 1.0 s and the second from 0.2 to 0.5 s, so the looks at 0.6 and 1.1 s find
// one and then none.
TEST(CurrencyCounters, ASecondUpdateRequestRunsBesideTheFirst) {
  CurrencyUiWorld world;
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  world.Store().SetInt("gems", 60);
  GlobalEvents::RequestGemsUpdateToActual.Call(1.0f);
  world.Seconds(0.2f);
  GlobalEvents::RequestGemsUpdateToActual.Call(0.3f);
  EXPECT_EQ(CurrencyUiWorld::CountUps(world.gems), 2);
  world.Seconds(0.4f);
  EXPECT_EQ(CurrencyUiWorld::CountUps(world.gems), 1) << "the short one ended, the long one goes on";
  world.Seconds(0.5f);
  EXPECT_EQ(CurrencyUiWorld::CountUps(world.gems), 0);
  EXPECT_EQ(world.Text(world.gems), "60");
}

// Hiding takes the world's hideTime of 0.3 s, while showing counts at once, with no frame stepped
// before the check.
TEST(CurrencyCounters, TheSettingsPopUpHidesTheCountersAndItsClosingShowsThemEvenWhenToggledQuickly) {
  CurrencyUiWorld world;
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  world.Seconds(0.1f);
  GlobalEvents::SettingsPopUpShown.Call();
  EXPECT_TRUE(world.gems->IsHiding());
  world.Seconds(0.4f);
  EXPECT_FALSE(world.gems->IsShown());
  EXPECT_FALSE(world.coins->IsShown());
  GlobalEvents::SettingsPopUpHidden.Call();
  EXPECT_TRUE(world.gems->IsShown());

  // Opened and closed again before the hide has finished: the counters end shown.
  GlobalEvents::SettingsPopUpShown.Call();
  // Only 0.1 s of the 0.3 s hide has run. The 0.5 s waited after the closing goes past the moment
  // the old hide would have ended, so one left running would show up as a hidden counter.
  world.Seconds(0.1f);
  GlobalEvents::SettingsPopUpHidden.Call();
  world.Seconds(0.5f);
  EXPECT_TRUE(world.gems->IsShown());
  EXPECT_TRUE(world.coins->IsShown());

  // A lost game hides them; closing the pop-up shows them again.
  Zarvik::Game::GameEvents::GameLosed.Call();
  world.Seconds(0.4f);
  EXPECT_FALSE(world.coins->IsShown());
  GlobalEvents::SettingsPopUpShown.Call();
  GlobalEvents::SettingsPopUpHidden.Call();
  EXPECT_TRUE(world.coins->IsShown());
}

// Each world has its own block, so the control world is gone before the next constructor sets the
// static branch to metaBranch.
TEST(CurrencyCounters, TheBricksCounterShowsOnlyInTheMetaBranchAndResetsWhenThePlayerLeavesTheRooms) {
  {
    CurrencyUiWorld world;  // control
    world.Store().SetInt("bricks", 9);
    Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
    Zarvik::Game::GameEvents::AfterGenerationReset.Call();
    GlobalEvents::SettingsPopUpHidden.Call();
    GlobalEvents::RequestBricksUpdateToActual.Call(0.5f);
    world.Seconds(0.6f);
    // The gem counter being shown proves that the events did go out; the bricks counter stays
    // hidden and at 0 although the store holds 9.
    EXPECT_FALSE(world.bricks->IsShown());
    EXPECT_EQ(world.bricks->GetCoinsCountInText(), 0) << "it hears nothing";
    EXPECT_TRUE(world.gems->IsShown());
  }
  {
    CurrencyUiWorld world({.branch = Zarvik::Global::ABBranch::metaBranch});
    world.Store().SetInt("bricks", 9);
    Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
    EXPECT_TRUE(world.bricks->IsShown());
    EXPECT_EQ(world.Text(world.bricks), "9");
    Orlesk::Meta::OrleskSDK::Api.OpenMeta();
    // Written straight to the store with no count event, so the new numbers can reach the texts
    // only through the reset that CloseMeta brings about.
    world.Store().SetInt("bricks", 4);  // spent in the rooms
    world.Store().SetInt("coins", 70);
    Orlesk::Meta::OrleskSDK::Api.CloseMeta();
    EXPECT_EQ(world.Text(world.bricks), "4");
    EXPECT_EQ(world.Text(world.coins), "70") << "the coin counter listens too in the meta branch";
    EXPECT_EQ(world.gems->GetCoinsCountInText(), 0) << "the gem counter does not";
    EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error), 0);
  }
}

// Follows one pooled icon from the request to its landing: it hangs under the counter while
// flying, the text changes only on arrival, between 0.4 and 0.45 s, and the icon then goes back to
// its pool.
TEST(CurrencyCounters, ASingleIconFliesFromTheCourseIntoTheCounterAndWritesTheBalanceItCarries) {
  CurrencyUiWorld world;
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  world.Store().SetInt("gems", 7);
  GlobalEvents::RequestInGameGemPickUpAnimation.Call({0, 0, 10}, 7);
  auto active = Kestrin::PoolsManager::GetActiveElements<Zarvik::Game::InGameGemImage>();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->GetTransform()->GetParent(), world.gems->GetTransform());
  EXPECT_EQ(world.Text(world.gems), "0") << "written on arrival";
  world.Seconds(0.4f);
  EXPECT_EQ(world.Text(world.gems), "0");
  world.Seconds(0.05f);
  EXPECT_EQ(world.Text(world.gems), "7");
  EXPECT_TRUE(Kestrin::PoolsManager::GetActiveElements<Zarvik::Game::InGameGemImage>().empty());
  EXPECT_EQ(Kestrin::PoolsManager::FindPool<Zarvik::Game::InGameGemImage>()->InactiveElements().size(), 1u);
  EXPECT_GT(world.gems->holder.holder->GetScaleX(), 1.0f) << "it lands with a pulse";

  // A second pick-up reuses the same icon.
  GlobalEvents::RequestInGameGemPickUpAnimation.Call({1, 0, 10}, 8);
  world.Seconds(0.5f);
  // The store still holds 7, so an 8 can only be the number passed with the request.
  EXPECT_EQ(world.Text(world.gems), "8");
  // Still one idle icon after two flights; a second one made for the second pick-up would leave
  // two here.
  EXPECT_EQ(Kestrin::PoolsManager::FindPool<Zarvik::Game::InGameGemImage>()->InactiveElements().size(), 1u);
  // Coins have no single in-game icon, so asking for its type must throw instead of returning
  // something a pool could be searched with.
  EXPECT_THROW((void)world.coins->GetInGameCoinImageType(), Kestrin::NotImplementedException);
}

}  // namespace
