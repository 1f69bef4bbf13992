// The lobby's rewards of the control branch: the flying gem (its level schedule, its rewards and its one
// payment per grant) and the offline earnings (the reward curve, the stored time, the screen's claims).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "framework/buttons/base_button.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "framework/testing/event_watcher.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/flying_soft_currency.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/offline_earnings.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_events.h"
#include "game/testing/game_host.h"

namespace lobby_rewards_test {
namespace {

using Zarvik::FlyingSoftCurrencyConfig;
using Zarvik::FlyingSoftCurrencyEvents;
using Zarvik::FlyingSoftCurrencyManager;
using Zarvik::OfflineEarningsConfig;
using Zarvik::OfflineEarningsEvents;
using Zarvik::OfflineEarningsManager;
using Zarvik::OfflineEarningsScreen;
using Zarvik::Global::GlobalEvents;

/// The managers a lobby reward needs, on the fake clock, with a rewarded video ready.
struct RewardWorld {
  // The branch is static state that outlives a world, so every construction writes it again and a
  // metaBranch test cannot leak into the next one. It is set before any manager exists. The last
  // statement runs one frame, so a derived world adds its own manager to a scene whose shared
  // managers have already been stepped.
  explicit RewardWorld(Zarvik::Global::ABBranch branch = Zarvik::Global::ABBranch::control) {
    Zarvik::Global::ABVersion::branch = branch;
    eng::PublisherSdk::SetCurrent(&sdk);
    eng::GameObject* managers = eng::CreateGameObject("Managers");
    monetization = managers->AddComponent<Kestrin::Monetization::OmbrelMonetizationManager>();
    coins = managers->AddComponent<Zarvik::Game::CoinsManager>();
    gems = managers->AddComponent<Zarvik::Game::GemsManager>();
    managers->AddComponent<Zarvik::Game::LevelsManager>();
    sdk.SetRewardedAvailable(true);
    host.Step();
  }
  // Runs before the members are destroyed, so the static SDK pointer is cleared while sdk is still
  // alive.
  ~RewardWorld() { eng::PublisherSdk::SetCurrent(nullptr); }
  // The stored level is zero-based while the tests speak in one-based levels: AtLevel(10) stores
  // 9.
  void AtLevel(int level) { host.Store().SetInt("level", level - 1); }
  // Reports a reward and then runs a frame, so work left to the next step is done on return.
  // Nothing here checks that a video is showing, which lets the tests call it again for repeated
  // and late grants.
  void Grant() {
    sdk.GrantReward();
    host.Step();
  }
  // A frame of 1/64 s is an exact binary fraction, so adding frames up brings no rounding error.
  // The duration itself need not fall on a frame boundary: 0.35 s is 22.4 frames.
  void Seconds(float s) { host.AdvanceSeconds(s, 1.0f / 64); }

  Zarvik::Testing::GameHost host;
  eng::SimulatedPublisherSdk sdk;
  Kestrin::Monetization::OmbrelMonetizationManager* monetization = nullptr;
  Zarvik::Game::CoinsManager* coins = nullptr;
  Zarvik::Game::GemsManager* gems = nullptr;
  Kestrin::Testing::EventWatcher watch;
};

// ---- the flying gem ----

struct GemWorld : RewardWorld {
  explicit GemWorld(Zarvik::Global::ABBranch branch = Zarvik::Global::ABBranch::control) : RewardWorld(branch) {
    config.availableFromLevel = 10;
    config.showEachNLevels = 3;
    config.rewards = {10, 20};
    eng::GameObject* object = eng::CreateGameObject("FlyingGems");
    // The object stays inactive while the component is added, so config is already set when
    // activation starts the manager. Activating first would start it with no config.
    object->SetActive(false);
    manager = object->AddComponent<FlyingSoftCurrencyManager>();
    manager->config = &config;
    object->SetActive(true);
    // Raises() then holds just these three events in the order they were raised, which is why the
    // tests can compare the whole list or an index in it.
    watch.Watch(FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyShow)
        .Watch(FlyingSoftCurrencyEvents::RequestFlyingSoftCurrencyHide)
        .Watch(GlobalEvents::RequestGemsPickUpAnimationFrom);
  }
  FlyingSoftCurrencyConfig config;
  FlyingSoftCurrencyManager* manager = nullptr;
};

TEST(FlyingGem, ShowsFromTheFirstLevelAndAgainEveryNLevelsAfterAClaim) {
  GemWorld w;
  // Nothing stored: the first eligible visit shows it.
  for (const auto& [level, due] : std::vector<std::pair<int, bool>>{{9, false}, {10, true}, {12, true}}) {
    w.AtLevel(level);
    EXPECT_EQ(w.manager->IsNeedToBeShown(), due) << level;
  }
  // Claims at level 12, the last level of the loop above. The claim stores that one-based level,
  // moves the reward index from 0 to 1 and pays the first reward, 10.
  w.manager->ClaimReward({5, 6, 0});
  EXPECT_EQ(w.host.Store().GetInt("fl.sft.cur.rew", -1), 12);
  EXPECT_EQ(w.host.Store().GetInt("fl.sft.rew.in", -1), 1);
  EXPECT_EQ(w.gems->GetCoinsCount(), 10);
  // Two raises with the hide at index 1 mean that the pick-up burst went out first, while the gem
  // was still on screen.
  ASSERT_EQ(w.watch.Raises().size(), 2u);
  EXPECT_EQ(w.watch.Raises()[1], "RequestFlyingSoftCurrencyHide");
  const auto bursts = w.watch.Arguments(GlobalEvents::RequestGemsPickUpAnimationFrom);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(std::get<0>(bursts[0]), (eng::Vector3{5, 6, 0}));
  EXPECT_EQ(std::get<1>(bursts[0]), 10);
  // The gap counts from the level of the claim, not from availableFromLevel: 12 + 3 = 15, so 12 to
  // 14 are not due.
  for (const auto& [level, due] : std::vector<std::pair<int, bool>>{{12, false}, {13, false}, {14, false}, {15, true}}) {
    w.AtLevel(level);
    EXPECT_EQ(w.manager->IsNeedToBeShown(), due) << level;
  }
}

TEST(FlyingGem, RewardsFollowTheListThenRepeatTheLastAndAGemNotDuePaysNothing) {
  GemWorld w;
  std::vector<int> paid;
  int level = 10;
  // Steps through levels 10, 13, 16 and 19. Each is exactly showEachNLevels after the previous
  // claim, so every first claim of a round is due.
  for (int claim = 0; claim < 4; ++claim, level += 3) {
    w.AtLevel(level);
    const int before = w.gems->GetCoinsCount();
    w.manager->ClaimReward({});
    paid.push_back(w.gems->GetCoinsCount() - before);
    // A repeated or late grant for the same showing.
    w.manager->ClaimReward({});
    // The first claim stored this level, so the gem is no longer due and the second call adds
    // nothing: the difference is still the one payment.
    EXPECT_EQ(w.gems->GetCoinsCount() - before, paid.back());
  }
  EXPECT_EQ(paid, (std::vector<int>{10, 20, 20, 20}));
  // The stored index keeps counting past the two rewards. It is the lookup that holds to the last
  // entry, so index 2 and 3 both pay 20.
  EXPECT_EQ(w.host.Store().GetInt("fl.sft.rew.in", -1), 4);
}

TEST(FlyingGem, TheLobbyScreenShowsAndHidesItOnlyInTheControlBranchAndWhileDue) {
  // A fresh world for each branch, since the branch has to be set before the managers start and
  // the watched events must begin empty.
  for (auto branch : {Zarvik::Global::ABBranch::control, Zarvik::Global::ABBranch::metaBranch}) {
    GemWorld w(branch);
    w.AtLevel(10);
    Zarvik::Lobby::LobbyEvents::StartLobbyScreenShown.Call();
    Zarvik::Lobby::LobbyEvents::StartLobbyScreenHidden.Call();
    // Level 5 is below availableFromLevel, so the second lobby visit must add no show request. The
    // expected list therefore ends with the hide of the first visit.
    w.AtLevel(5);
    Zarvik::Lobby::LobbyEvents::StartLobbyScreenShown.Call();
    if (branch == Zarvik::Global::ABBranch::control) {
      EXPECT_EQ(w.watch.Raises(), (std::vector<std::string>{"RequestFlyingSoftCurrencyShow", "RequestFlyingSoftCurrencyHide"}));
    } else {
      EXPECT_TRUE(w.watch.Raises().empty());
    }
  }
}

TEST(FlyingGem, ATapShowsTheVideoAndOnlyItsGrantPays) {
  GemWorld w;
  w.AtLevel(10);
  eng::GameObject* object = eng::CreateUiObject("Gem");
  object->SetActive(false);
  auto* gem = object->AddComponent<Zarvik::FlyingSoftCurrency>();
  auto* button = object->AddComponent<Kestrin::UI::ButtonScale>();
  object->AddComponent<eng::Image>();
  button->target = eng::Ref<Kestrin::Core::Base>(eng::CreateUiObject("Look", object->GetTransform())->AddComponent<Kestrin::Core::Base>());
  gem->rewardedButton = button;
  gem->rewardText = eng::CreateUiObject("Label", object->GetTransform())->AddComponent<eng::Text>();
  gem->flySpeed = 10;
  gem->flightPathPoints = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  object->SetActive(true);
  gem->UpdateRewardView();
  // The label takes its amount from the manager's next reward, here the first of the list.
  EXPECT_EQ(gem->rewardText->GetText(), "+10");
  // Back and forth along the path.
  gem->pathDistanceTravelled = 25;
  w.host.Step(32, 1.0f / 32);  // 10 units on
  EXPECT_NEAR(gem->GetPosition().x, 25.0f, 1e-3f);
  EXPECT_NEAR(gem->pathDistanceTravelled, 35.0f, 1e-3f);

  // The click only asks for the video, which may take some frames to appear, hence the wait. The
  // gems are credited by the grant and not by the click.
  gem->Click_ClaimReward();
  w.host.StepUntil([&] { return w.sdk.IsShowingVideo(); }, 100, "the video");
  EXPECT_EQ(w.sdk.ShowingPlacement(), "Floating_Gems");
  w.Grant();
  EXPECT_EQ(w.gems->GetCoinsCount(), 10);
  w.Grant();  // a repeated report of the ad network
  EXPECT_EQ(w.gems->GetCoinsCount(), 10);
}

// ---- offline earnings ----

void Fill(OfflineEarningsConfig& c) {
  c.availableFromLevel = 3;
  c.minTimeInSeconds = 60;
  c.maxTimeInSeconds = 3600;
  c.minReward = 10;
  c.maxReward = 100;
  c.rewardCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
}

TEST(OfflineEarnings, TheRewardFollowsTheCurveHeldToItsRangeRoundedHalfToEven) {
  struct Case {
    float seconds;
    int reward;
  };
  OfflineEarningsConfig linear;
  Fill(linear);
  // Below the minimum time the reward is 0, not minReward, and exactly 60 s already pays 10. Past
  // the maximum time it stays at 100.
  for (const Case c : {Case{-5, 0}, Case{59, 0}, Case{60, 10}, Case{1830, 55}, Case{3600, 100}, Case{7200, 100}})
    EXPECT_EQ(linear.CalculateRewardForSeconds(c.seconds), c.reward) << c.seconds;
  OfflineEarningsConfig wild;
  Fill(wild);
  // This curve leaves 0..1 at both ends, -1 at 60 s and 2 at 3600 s, yet the reward must stay
  // within 10 to 100. In the middle it is 0.5 again, hence the same 55.
  wild.rewardCurve = eng::AnimationCurve::Linear(0, -1, 1, 2);
  for (const Case c : {Case{60, 10}, Case{1830, 55}, Case{3600, 100}})
    EXPECT_EQ(wild.CalculateRewardForSeconds(c.seconds), c.reward) << c.seconds;
  // Halves go to the even neighbour: 12.5 -> 12, 13.5 -> 14.
  OfflineEarningsConfig half;
  Fill(half);
  // With a minimum of 0, the midpoint pays exactly half of maxReward: 25 gives 12.5 and 27 gives
  // 13.5. Both cases are needed, because rounding halves up would turn the first into 13 and
  // cutting off the fraction would turn the second into 13.
  half.minReward = 0;
  half.maxReward = 25;
  EXPECT_EQ(half.CalculateRewardForSeconds(1830), 12);
  half.maxReward = 27;
  EXPECT_EQ(half.CalculateRewardForSeconds(1830), 14);
}

struct OfflineWorld : RewardWorld {
  explicit OfflineWorld(Zarvik::Global::ABBranch branch = Zarvik::Global::ABBranch::control) : RewardWorld(branch) {
    Fill(config);
    eng::GameObject* object = eng::CreateGameObject("Offline");
    object->SetActive(false);
    manager = object->AddComponent<OfflineEarningsManager>();
    manager->config = &config;
    object->SetActive(true);
    watch.Watch(OfflineEarningsEvents::RequestOfflineEarningsScreen).Watch(GlobalEvents::RequestCoinsPickUpAnimationFrom);
  }
  // The fallback is not a date text, so a missing entry can never equal Now().
  std::string Stored() { return host.Store().GetString("off.ear.tim", "<none>"); }
  std::string Now() { return eng::Clock::FormatUtc(host.GetClock().NowUnixMillis()); }
  OfflineEarningsConfig config;
  OfflineEarningsManager* manager = nullptr;
};

TEST(OfflineEarnings, TheStartUpCheckOffersTheRewardForTheTimeAwayAndStoresTheTimeInEveryCase) {
  struct Case {
    const char* name;
    const char* stored;  // null: nothing stored
    // Subtracted from the fake clock's time. A negative value puts the stored time ahead of now,
    // as after the clock has been set back.
    long long storedSecondsAgo;
    int level;
    std::vector<std::string> raised;
    int errors;
  };
  const std::vector<Case> cases = {
      {"first start", nullptr, 0, 5, {}, 0},
      {"two hours away", "", 7200, 5, {"RequestOfflineEarningsScreen(100)"}, 0},
      {"half an hour away", "", 1830, 5, {"RequestOfflineEarningsScreen(55)"}, 0},
      {"below the level", "", 7200, 2, {}, 0},
      {"the clock set back", "", -7200, 5, {}, 0},
      {"not a date", "yesterday", 0, 5, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so the raised events, the log counts and the store start clean.
    OfflineWorld w;
    w.AtLevel(c.level);
    if (c.stored) {
      const std::string text =
          *c.stored ? c.stored : eng::Clock::FormatUtc(w.host.GetClock().NowUnixMillis() - c.storedSecondsAgo * 1000);
      w.host.Store().SetString("off.ear.tim", text);
    }
    GlobalEvents::ScenePostLoadedAfterSplash.Call();
    // The watcher writes an event's argument into its text, so this checks the amount as well as
    // the request. 7200 s is past the maximum time and gives 100.
    EXPECT_EQ(w.watch.Raises(), c.raised);
    // No frame has run since the event, so the clock still reads the moment of the check. The time
    // is replaced even when nothing is offered and when the old text could not be parsed.
    EXPECT_EQ(w.Stored(), w.Now());
    EXPECT_EQ(w.host.Logs().Count(eng::LogType::Error), c.errors);
  }
}

TEST(OfflineEarnings, TheTimeIsStoredAtEveryGameMomentAsFixedText) {
  OfflineWorld w;
  // 5 March 2025, 14:07:09 UTC.
  w.host.GetClock().Set(1741183629000);
  Zarvik::Game::GameEvents::GameStarted.Call();
  EXPECT_EQ(w.Stored(), "03/05/2025 14:07:09");
  for (auto* e : {&Zarvik::Game::GameEvents::GameLosed, &Zarvik::Game::GameEvents::GameSucceed,
                  &Zarvik::Game::GameEvents::ExitGameState}) {
    // 61.5 s changes the minutes and the seconds, so an event that failed to store would leave a
    // text that differs from Now().
    w.host.GetClock().AdvanceSeconds(61.5);
    e->Call();
    EXPECT_EQ(w.Stored(), w.Now());
  }
}

TEST(OfflineEarnings, TheMetaBranchStoresAndOffersNothing) {
  OfflineWorld w(Zarvik::Global::ABBranch::metaBranch);
  w.host.Store().SetString("off.ear.tim", eng::Clock::FormatUtc(w.host.GetClock().NowUnixMillis() - 7200000));
  GlobalEvents::ScenePostLoadedAfterSplash.Call();
  Zarvik::Game::GameEvents::GameStarted.Call();
  EXPECT_TRUE(w.watch.Raises().empty());
  // The clock has not moved since the entry was written, so the same expression gives the same
  // text. A store by either event would have replaced it with the present time.
  EXPECT_EQ(w.Stored(), eng::Clock::FormatUtc(w.host.GetClock().NowUnixMillis() - 7200000));
}

struct OfflineScreenWorld : OfflineWorld {
  // Builds the screen under an inactive canvas and adds CanvasManager last, so the label, the
  // animation point and both buttons are wired before activation starts anything.
  OfflineScreenWorld() {
    eng::GameObject* canvas = eng::CreateUiObject("Canvas");
    canvas->SetActive(false);
    eng::GameObject* object = eng::CreateUiObject("OfflineEarnings", canvas->GetTransform());
    screen = object->AddComponent<OfflineEarningsScreen>();
    screen->rewardText = eng::CreateUiObject("Reward", object->GetTransform())->AddComponent<eng::Text>();
    screen->softCurrencyAnimationPoint = eng::CreateUiObject("From", object->GetTransform())->GetTransform();
    screen->claimDoubleButton = Button("Double", object);
    screen->claimSimpleButton = Button("Claim", object);
    canvas->AddComponent<Kestrin::UI::CanvasManager>();
    canvas->SetActive(true);
  }
  static Kestrin::UI::BaseButton* Button(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* o = eng::CreateUiObject(name, parent->GetTransform());
    o->AddComponent<eng::Image>();
    auto* b = o->AddComponent<Kestrin::UI::ButtonScale>();
    b->target = eng::Ref<Kestrin::Core::Base>(eng::CreateUiObject("Look", o->GetTransform())->AddComponent<Kestrin::Core::Base>());
    return b;
  }
  std::string Label() { return screen->rewardText->GetText(); }
  OfflineEarningsScreen* screen = nullptr;
};

TEST(OfflineEarnings, ADoubledClaimIsCreditedAtTheGrantCountsUpAndPaysOnce) {
  OfflineScreenWorld w;
  // Raised directly, so the amount does not depend on the manager's level and time checks. An odd
  // number makes the single and doubled amounts easy to tell apart: 37 and 74.
  OfflineEarningsEvents::RequestOfflineEarningsScreen.Call(37);
  ASSERT_TRUE(w.screen->IsShown());
  EXPECT_EQ(w.Label(), "+37");
  w.screen->Click_DoubleClaim();
  w.host.StepUntil([&] { return w.sdk.IsShowingVideo(); }, 100, "the video");
  EXPECT_EQ(w.sdk.ShowingPlacement(), "Offline_Earnings");
  w.Grant();
  EXPECT_EQ(w.coins->GetCoinsCount(), 74) << "credited at the grant, before the count-up";
  w.Seconds(0.35f);
  // Drops the leading plus sign before parsing. At 0.35 s the label must be strictly between the
  // two amounts, which shows it counting; by 0.65 s it has reached the end.
  const int shown = std::stoi(w.Label().substr(1));
  EXPECT_GT(shown, 37);
  EXPECT_LT(shown, 74);
  w.Seconds(0.3f);
  EXPECT_EQ(w.Label(), "+74");
  EXPECT_EQ(w.watch.Count(GlobalEvents::RequestCoinsPickUpAnimationFrom), 1u);
  // Late presses and grants after the claim.
  w.screen->Click_SimpleClaim();
  w.screen->Click_DoubleClaim();
  w.Grant();
  EXPECT_EQ(w.coins->GetCoinsCount(), 74);
  // The screen closes by itself after the claim, with no further press. The presses and the grant
  // above must not have raised a second burst either.
  w.Seconds(1.7f);
  EXPECT_FALSE(w.screen->IsShown());
  EXPECT_EQ(w.watch.Count(GlobalEvents::RequestCoinsPickUpAnimationFrom), 1u);
}

TEST(OfflineEarnings, APlainClaimPaysOnceAndALateGrantAfterItNothing) {
  OfflineScreenWorld w;
  OfflineEarningsEvents::RequestOfflineEarningsScreen.Call(37);
  w.screen->Click_DoubleClaim();
  w.host.StepUntil([&] { return w.sdk.IsShowingVideo(); }, 100, "the video");
  // Claims the plain amount while the doubled claim still waits for its video. The credit is
  // immediate, with no frame in between, and it settles the offer, so the grant that follows pays
  // nothing.
  w.screen->Click_SimpleClaim();
  EXPECT_EQ(w.coins->GetCoinsCount(), 37);
  w.Grant();
  w.screen->Click_SimpleClaim();
  EXPECT_EQ(w.coins->GetCoinsCount(), 37);
  const auto bursts = w.watch.Arguments(GlobalEvents::RequestCoinsPickUpAnimationFrom);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(std::get<1>(bursts[0]), 37);
}

}  // namespace
}  // namespace lobby_rewards_test

namespace lobby_rewards_test {
namespace {

TEST(FlyingGem, TheScreenShowsOnRequestAndStartsTheGemAtARandomPointWithItsLabel) {
  GemWorld w;
  w.AtLevel(10);
  // Index 1 selects the second reward, which is why the label below reads +20.
  w.host.Store().SetInt("fl.sft.rew.in", 1);
  eng::GameObject* canvas = eng::CreateUiObject("Canvas");
  canvas->SetActive(false);
  eng::GameObject* object = eng::CreateUiObject("FlyingGems", canvas->GetTransform());
  auto* screen = object->AddComponent<Zarvik::FlyingSoftCurrencyScreen>();
  eng::GameObject* gemObject = eng::CreateUiObject("Gem", object->GetTransform());
  auto* gem = gemObject->AddComponent<Zarvik::FlyingSoftCurrency>();
  gem->rewardText = eng::CreateUiObject("Label", gemObject->GetTransform())->AddComponent<eng::Text>();
  gem->flightPathPoints = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
  screen->flyingSoftCurrency = gem;
  canvas->AddComponent<Kestrin::UI::CanvasManager>();
  canvas->SetActive(true);
  ASSERT_FALSE(screen->IsShown());
  // No frame runs before the check, so the whole chain from the lobby event through the manager's
  // show request to the open screen happens inside this call.
  Zarvik::Lobby::LobbyEvents::StartLobbyScreenShown.Call();
  ASSERT_TRUE(screen->IsShown());
  EXPECT_EQ(gem->rewardText->GetText(), "+20");
  // The starting point is random, so only its range can be checked: from 0 to the length of the
  // path.
  EXPECT_GE(gem->pathDistanceTravelled, 0.0f);
  EXPECT_LE(gem->pathDistanceTravelled, gem->GetFlightPath().Length());
  EXPECT_FLOAT_EQ(gem->GetScale().x, 0.0f) << "it grows in";
  w.Seconds(0.3f);
  EXPECT_FLOAT_EQ(gem->GetScale().x, 1.0f);
  Zarvik::Lobby::LobbyEvents::StartLobbyScreenHidden.Call();
  w.Seconds(0.1f);
  EXPECT_FALSE(screen->IsShown());
}

}  // namespace
}  // namespace lobby_rewards_test
