// The level-end offer after a scripted win, with the real arrow rig and the simulated publisher SDK: what is
// paid, what bursts, which events are raised and where the flow goes, for every way through the offer.
#include "game/economy/finish_multiplier_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/testing/event_watcher.h"
#include "game/economy/multiplier/soft_currency_reward_text.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/skins/power_up_progression_skin_manager.h"
#include "game/skins/power_up_skin_events.h"
#include "multiplier_rig.h"
#include "tests/game/flow/flow_world.h"

namespace multiplier_test {
namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::FinishMultiplierHolder;
using Zarvik::Game::SoftCurrencyRewardText;
using Zarvik::Global::GlobalEvents;
using Offer = FinishMultiplierHolder::OfferState;

// A null parent makes the object a root.
eng::GameObject* Ui(const std::string& name, eng::GameObject* parent) {
  return eng::CreateUiObject(name, parent ? parent->GetTransform() : nullptr);
}

// The defaults describe the plain case: control branch, a rewarded video ready, 100 coins for
// first place and no power-up left to unlock. Each test names just the fields it changes.
struct OfferOptions {
  LevelSpec level = LevelSpec("LevelDefault");
  bool meta = false;
  bool ready = true;
  int placeReward = 100;
  int lockedPowerUps = 0;
  std::shared_ptr<eng::MemoryKeyValueStore> store = nullptr;
};

/// A store whose next write group, once armed, cannot make its second change: the disk filling up
/// half-way through. It keeps the keys that group tried to write.
class SecondGroupWriteFails : public eng::MemoryKeyValueStore {
 public:
  // Writes outside the armed group go straight to the base store. Inside it the key is recorded
  // first: "coins" makes the list one long and is written, "bricks" makes it two long, so the
  // group is marked failed and that value is not written.
  void SetInt(std::string_view key, int value) override {
    if (failing && InWriteGroup()) {
      tried.emplace_back(key);
      if (tried.size() == 2) {
        FailWriteGroup();
        return;
      }
    }
    eng::MemoryKeyValueStore::SetInt(key, value);
  }
  // Set by a test just before the group that should fail. It is used up by the next group, so it
  // must be armed after any grouped writes that have to succeed.
  bool armed = false;
  std::vector<std::string> tried;

 protected:
  // Moving the flag from armed to failing ties the fault to this one group; a group opened later
  // finds armed false and writes normally.
  void BeginWriteGroup() override {
    failing = armed;
    armed = false;
    eng::MemoryKeyValueStore::BeginWriteGroup();
  }
  // The base class settles the group first, keeping or dropping its writes, and the fault is
  // cleared after that.
  void EndWriteGroup(bool keep) override {
    eng::MemoryKeyValueStore::EndWriteGroup(keep);
    failing = false;
  }

 private:
  // True just while the armed group is open.
  bool failing = false;
};

// The world is built in OfferWorld's initializer list, so its host options have to come ready-made
// from a function.
Zarvik::Testing::GameHost::Options HostWith(std::shared_ptr<eng::MemoryKeyValueStore> store) {
  Zarvik::Testing::GameHost::Options options;
  options.store = std::move(store);
  return options;
}

/// The scene's managers, a one-level list, the offer with both widget sets and the rig, in the lobby.
class OfferWorld {
  eng::Sprite icon;  // before the world, which lends it to the settings

 public:
  // The order matters: branch, layers, rewards and level list are set before the scene is built,
  // the offer is wired while inactive, and the event watcher is attached last.
  explicit OfferWorld(const OfferOptions& o = {}) : world(HostWith(o.store)) {
    if (o.meta) Zarvik::Global::ABVersion::SetBranch(1);
    ApplyGameLayers(world.host.GetEngine());
    // The amounts are for first, second and third place. Win makes the player first, so
    // placeReward is the coin amount the tests see.
    world.settings->rewardSettings.rewardsForPlace = {o.placeReward, 50, 25};
    // Every currency has its icon, as the content check makes sure of.
    for (auto type : {Zarvik::Game::InGameCurrencyType::coins, Zarvik::Game::InGameCurrencyType::gems,
                      Zarvik::Game::InGameCurrencyType::bricks})
      world.settings->currencySettings.currencies.push_back({type, &icon});
    world.List(world.AddTemplate("Race", o.level));
    world.BuildScene();
    progression = world.host.GetEngine()
                      .CreateGameObject("Progression")
                      ->AddComponent<Zarvik::PowerUpSkin::PowerUpProgressionSkinManager>();
    // With a count above 0 the end of the offer leads to the progress screen instead of the lobby.
    progression->lockedCount = o.lockedPowerUps;

    eng::GameObject* root = Ui("Offer", nullptr);
    // The root stays inactive until the labels, buttons and arrow below are assigned, so the
    // holder never becomes active half wired.
    root->SetActive(false);
    holder = root->AddComponent<FinishMultiplierHolder>();
    SoftCurrencyRewardText** sets[] = {&labels[0], &labels[1], &labels[2], &labels[3],
                                       &labels[4], &labels[5], &labels[6], &labels[7]};
    // Odd labels show bricks and even ones coins, matching the alternating assignments below.
    // Labels 0 to 3 with buttons 0 and 1 form the first widget set, labels 4 to 7 with buttons 2
    // and 3 the second.
    for (int i = 0; i < 8; ++i) *sets[i] = Label("Label" + std::to_string(i), root, i % 2 == 1);
    holder->rewardText1 = labels[0];
    holder->bricksRewardText1 = labels[1];
    holder->buttonMultipliedReward1 = labels[2];
    holder->bricksButtonMultipliedReward1 = labels[3];
    holder->rewardText2 = labels[4];
    holder->bricksRewardText2 = labels[5];
    holder->buttonMultipliedReward2 = labels[6];
    holder->bricksButtonMultipliedReward2 = labels[7];
    for (int i = 0; i < 4; ++i) buttons[i] = Button("Button" + std::to_string(i), root);
    holder->multiplyButton1 = buttons[0];
    holder->noThanksButton1 = buttons[1];
    holder->multiplyButton2 = buttons[2];
    holder->noThanksButton2 = buttons[3];
    rig.Build(nullptr);
    holder->multiplierArrow = rig.holder;
    root->SetActive(true);

    if (o.ready) world.sdk.SetRewardedAvailable(true);
    world.Start();
    world.host.Step();
    // Watching starts after the scene has started and stepped once, so events raised on the way
    // into the lobby are not counted and a count of 1 later means the offer raised it.
    watch.Watch(GlobalEvents::RequestClickSound)
        .Watch(GlobalEvents::RequestContiniousRigidVibration)
        .Watch(GlobalEvents::RequestCoinsPickUpAnimationFrom)
        .Watch(GlobalEvents::RequestGemsPickUpAnimationFrom)
        .Watch(GlobalEvents::RequestBricksPickUpAnimationFrom)
        .Watch(Zarvik::PowerUpSkin::PowerUpSkinEvents::RequestProgressionSkinUIShow)
        .Watch(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState);
  }

  /// Plays the level, the player wins (the reward is credited), and the success screen starts the offer.
  /// `bricks` and `gems` are picked up on the course before the finish.
  void Win(int bricks = 0, int gems = 0) {
    world.Play();
    // Pick-ups go in after Play and before Finish, so they land in this level's counter beside the
    // place's own reward: 4 bricks picked up and 3 for the place make 7.
    if (bricks) world.bricks->IncreaseCoinsWithoutNotify(bricks);
    if (gems) world.gems->IncreaseCoinsWithoutNotify(gems);
    world.Finish(world.player);
    // The offer starts after Finish because its labels and payments build on the credited reward.
    holder->StartArrowAnimation();
  }
  // The holder is asked for its button, so a test presses the one from the set its branch uses.
  Kestrin::UI::BaseButton* Multiply() { return holder->GetMultiplyButton(); }
  Kestrin::UI::BaseButton* NoThanks() { return holder->GetNoThanksButton(); }
  /// A finger on the button: only a button that takes clicks hears it.
  static void Press(Kestrin::UI::BaseButton* button) {
    // Tests that want to get past this gate and reach the holder's own checks call Click_Multiply
    // or Click_NoThanks directly.
    if (button->IsInteractable()) button->OnPointerClick({});
  }
  /// Multiply, then the celebration until the video is up.
  void MultiplyToTheVideo() {
    Press(Multiply());
    // The video does not open on the press itself; frames have to run through the celebration
    // first, within the limit of 200.
    world.host.StepUntil([&] { return world.sdk.IsShowingVideo(); }, 200, "the video");
  }
  void Grant() {
    world.sdk.GrantReward();
    // One frame runs after the grant so that its effects can be looked at straight away.
    world.host.Step();
  }
  void Seconds(float s) { world.host.AdvanceSeconds(s); }
  std::size_t Count(const Kestrin::IEvent& e) const { return watch.Count(e); }
  // Keeps the amount, the event's second argument, and drops the position. An empty list means no
  // burst was asked for, while a list holding 0 means a burst of no icons was.
  std::vector<int> Bursts(Kestrin::Event<eng::Vector3, int>& e) const {
    std::vector<int> amounts;
    for (const auto& args : watch.Arguments(e)) amounts.push_back(std::get<1>(args));
    return amounts;
  }
  // The notice is sent when the offer ends by going on to the lobby, so the tests use this count
  // to tell when that moment has come.
  std::size_t MissedNotices() const {
    std::size_t n = 0;
    for (const auto& notice : world.sdk.Notices()) n += notice.event == "missed_reward" ? 1 : 0;
    return n;
  }
  std::string Shown(SoftCurrencyRewardText* label) const { return label->coinsCountText->GetText(); }

  FlowWorld world;
  Rig rig;
  FinishMultiplierHolder* holder = nullptr;
  Zarvik::PowerUpSkin::PowerUpProgressionSkinManager* progression = nullptr;
  // The index order is the one the constructor assigns: four labels for each widget set, coins and
  // bricks by turns.
  SoftCurrencyRewardText* labels[8] = {};
  Kestrin::UI::BaseButton* buttons[4] = {};
  Kestrin::Testing::EventWatcher watch;

 private:
  static SoftCurrencyRewardText* Label(const std::string& name, eng::GameObject* parent, bool bricks) {
    eng::GameObject* g = Ui(name, parent);
    eng::GameObject* text = Ui("Count", g);
    eng::GameObject* image = Ui("Icon", g);
    image->GetTransform()->SetLocalPosition({bricks ? 40.0f : 20.0f, 10, 0});
    auto* label = g->AddComponent<SoftCurrencyRewardText>();
    label->coinsCountText = text->AddComponent<eng::Text>();
    label->coinsImage = image->AddComponent<eng::Image>();
    // This flag decides what the label shows. Coin labels carry the bricks type below as well, but
    // with the flag off it has no effect on them.
    label->customCurrency = bricks;
    label->customType = Zarvik::Game::InGameCurrencyType::bricks;
    return label;
  }
  static Kestrin::UI::BaseButton* Button(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* g = Ui(name, parent);
    g->AddComponent<eng::Image>()->raycastTarget = true;
    eng::GameObject* face = Ui("Face", g);
    face->AddComponent<eng::Image>();
    auto* button = g->AddComponent<Kestrin::UI::ButtonScale>();
    // The outer object takes the clicks and the face is what gets scaled, so a test can read the
    // target's scale to see whether the button has grown in.
    button->target = face->AddComponent<Kestrin::Core::Base>();
    return button;
  }
};

// Follows a granted video through its timeline in both branches. They pay the same; they differ in
// the widget set shown and in whether bricks fly.
TEST(FinishMultiplierHolder, AGrantedVideoMultipliesBothCountersTogetherThenBurstsAndGoesToTheLobby) {
  struct Case {
    const char* name;
    bool meta;
  };
  for (const Case c : {Case{"control", false}, Case{"meta", true}}) {
    SCOPED_TRACE(c.name);
    OfferWorld w({.meta = c.meta});
    w.Win(4);  // bricks picked up on the course, beside the place's 3
    // The 4 picked up plus the place's 3. The label shows 3, but the multiplication works on all
    // 7, so the stored result is 7 * 5 = 35 and not 15.
    const int bricksOnLevel = 7;
    ASSERT_EQ(w.world.Stored("coins"), 100);
    ASSERT_EQ(w.world.Stored("bricks"), bricksOnLevel);
    EXPECT_EQ(w.holder->GetRewardText(), w.labels[c.meta ? 4 : 0]);
    EXPECT_EQ(w.Shown(w.holder->GetRewardText()), "100");
    EXPECT_EQ(w.Shown(w.holder->GetBricksRewardText()), "3") << "the place's bricks only";
    // The arrow starts on a block worth 2, so the button offers 100 * 2 coins and, below, 3 * 2
    // bricks.
    EXPECT_EQ(w.Shown(w.holder->GetButtonMultipliedReward()), "200") << "the first block, dark, counts";
    EXPECT_EQ(w.Shown(w.holder->GetBricksButtonMultipliedReward()), "6");
    EXPECT_TRUE(w.Multiply()->IsInteractable()) << "Multiply takes presses at once";

    w.Seconds(0.5f);  // the arrow is on the middle block now
    w.MultiplyToTheVideo();
    // Read once the video is up, when the arrow has settled on its block; the payments below are
    // worked out from this value.
    const int m = w.rig.holder->GetArrowMultiplier();
    EXPECT_EQ(m, 5);
    EXPECT_EQ(w.world.sdk.ShowingPlacement(), "End_Level_Winning");
    EXPECT_EQ(w.Count(GlobalEvents::RequestClickSound), 1u);
    EXPECT_EQ(w.Shown(w.holder->GetButtonMultipliedReward()), "500") << "the label keeps its last value";

    w.Grant();
    // 100 * 5 = 500, the same amount the button label promised.
    EXPECT_EQ(w.world.Stored("coins"), 100 * m);
    EXPECT_EQ(w.world.Stored("bricks"), bricksOnLevel * m) << "the whole level counter, in both branches";
    EXPECT_EQ(w.holder->bricksMultiplier, m);
    EXPECT_TRUE(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom).empty()) << "the burst waits 0.15 s";
    // Just past the 0.15 s wait, so a burst that came late would be noticed as well as one that
    // came early.
    w.Seconds(0.16f);
    EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom), std::vector<int>{100 * m});
    EXPECT_EQ(w.Bursts(GlobalEvents::RequestBricksPickUpAnimationFrom),
              c.meta ? std::vector<int>{bricksOnLevel * m} : std::vector<int>{});
    // About 0.48 s after the grant.
    w.Seconds(0.32f);
    EXPECT_FALSE(w.Multiply()->GetGameObject()->IsActiveSelf()) << "the buttons are hidden";
    EXPECT_EQ(w.MissedNotices(), 0u);
    // 0.16 + 0.32 + 1.3 = 1.78 s, just past the moment the reset is due.
    w.Seconds(1.3f);  // g + 1.75 s
    EXPECT_EQ(w.MissedNotices(), 1u);
    // The lobby event is given two more frames to follow the notice.
    w.world.host.Step(2);
    EXPECT_EQ(w.Count(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState), 1u);
    // No power-ups are locked here, so the reset has no progress to show.
    EXPECT_EQ(w.Count(Zarvik::PowerUpSkin::PowerUpSkinEvents::RequestProgressionSkinUIShow), 0u);
  }
}

// A failure between the two writes must leave neither balance multiplied, and the rest of the
// offer must agree with what was really stored.
TEST(FinishMultiplierHolder, AStoreFailingOnTheSecondWriteKeepsBothBalancesAsTheyWere) {
  auto store = std::make_shared<SecondGroupWriteFails>();
  OfferWorld w({.meta = true, .store = store});
  w.Win(4);
  ASSERT_EQ(w.world.Stored("coins"), 100);
  ASSERT_EQ(w.world.Stored("bricks"), 7);
  w.Seconds(0.5f);
  w.MultiplyToTheVideo();
  ASSERT_EQ(w.rig.holder->GetArrowMultiplier(), 5);
  // Armed after the win, so the level's own reward is stored normally and the fault hits the
  // multiplication.
  store->armed = true;
  w.Grant();
  EXPECT_EQ(store->tried, (std::vector<std::string>{"coins", "bricks"})) << "both balances go in one group";
  EXPECT_EQ(w.world.Stored("coins"), 100) << "the coins written first were dropped with the group";
  EXPECT_EQ(w.world.Stored("bricks"), 7);
  // One error for the whole group, not one for each balance.
  EXPECT_EQ(w.world.host.Logs().Count(eng::LogType::Error, "could not be saved"), 1);
  // What flies is what was paid: the level's reward as it was, not the multiplied one.
  w.Seconds(0.16f);
  EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom), std::vector<int>{100});
  EXPECT_EQ(w.Bursts(GlobalEvents::RequestBricksPickUpAnimationFrom), std::vector<int>{7});
  // The level counters are left unmultiplied too; otherwise they would claim 500 and 35 while the
  // store holds 100 and 7.
  EXPECT_EQ(w.world.coins->GetCoinsCountOnLevel(), 100);
  EXPECT_EQ(w.world.bricks->GetCoinsCountOnLevel(), 7);
  // The screen still closes: the player is not left on an offer nothing ends.
  w.Seconds(1.7f);
  w.world.host.Step(2);
  EXPECT_EQ(w.Count(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState), 1u);
  // The next grouped change is made as usual.
  w.world.coins->IncreaseCoinsWithoutNotify(1);
  // 100 + 1: the dropped group has left nothing behind that a later write could pick up.
  EXPECT_EQ(w.world.Stored("coins"), 101);
}

// A grant pays once, and just while this offer is still open for its own video.
TEST(FinishMultiplierHolder, LateOrRepeatedGrantsPayNothing) {
  // Granted twice in a row: one multiplication.
  {
    OfferWorld w;
    w.Win();
    w.MultiplyToTheVideo();
    const int m = w.rig.holder->GetArrowMultiplier();
    // Three grants in all: two before the burst and one after it. If a repeat were taken, the
    // balance would be 100 * m * m or the burst list would grow.
    w.Grant();
    w.Grant();
    w.Seconds(0.2f);
    w.Grant();
    EXPECT_EQ(w.world.Stored("coins"), 100 * m);
    EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom).size(), 1u);
  }
  // A video watched, closed without a reward, then No thanks: a grant arriving after pays nothing.
  {
    OfferWorld w;
    w.Win();
    w.MultiplyToTheVideo();
    // Closing the video early does not end the offer: it goes on waiting, so the player can ask
    // for another video or decline.
    w.world.sdk.CloseWithoutReward();
    w.world.host.Step();
    EXPECT_EQ(w.holder->GetOfferState(), Offer::WaitingForAd);
    EXPECT_FALSE(w.holder->isButtonClicked) << "both buttons take presses again";
    // Long enough for No thanks to have appeared and to take the press.
    w.Seconds(3.5f);
    OfferWorld::Press(w.NoThanks());
    EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom), std::vector<int>{100});
    // The offer has been collected by now, so a late grant must neither multiply the 100 nor burst
    // a second time.
    w.Grant();
    w.Seconds(0.3f);
    EXPECT_EQ(w.world.Stored("coins"), 100);
    EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom).size(), 1u);
  }
  // A grant for another placement's video, while this offer waits for its own.
  {
    OfferWorld w;
    w.Win();
    w.MultiplyToTheVideo();
    w.world.sdk.CloseWithoutReward();
    w.world.host.Step();
    // The grant that follows belongs to this placement. The offer is still waiting for an ad, so
    // it has to tell the two apart and leave its reward alone.
    w.world.monetization->ShowRewarded("Store_Cash", nullptr);
    w.Grant();
    w.Seconds(0.3f);
    EXPECT_EQ(w.world.Stored("coins"), 100);
    EXPECT_TRUE(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom).empty());
  }
}

// A refused press must leave the offer where it was: without a video it goes on swinging, and
// during the celebration further clicks are ignored.
TEST(FinishMultiplierHolder, NoVideoOnlyShakesAndPressesDuringTheGuardMakeNoSoundOrHaptic) {
  {
    OfferWorld w({.ready = false});
    w.Win();
    OfferWorld::Press(w.Multiply());
    EXPECT_TRUE(w.Multiply()->ContainsSequence("shake"));
    EXPECT_EQ(w.holder->GetOfferState(), Offer::Swinging);
    EXPECT_FALSE(w.world.sdk.IsShowingVideo());
    w.Seconds(0.5f);
    // The arrow began on block 0, so another selection after half a second shows that the press
    // did not stop it.
    EXPECT_NE(w.rig.Selected(), 0) << "the arrow keeps swinging";
    EXPECT_EQ(w.world.Stored("coins"), 100);
  }
  {
    OfferWorld w;
    w.Win();
    OfferWorld::Press(w.Multiply());
    EXPECT_EQ(w.holder->GetOfferState(), Offer::Celebrating);
    for (int i = 0; i < 3; ++i) {
      w.Seconds(0.2f);
      // Called directly, past the button's own interactable check, so that the holder's guard is
      // what gets tested. The three rounds cover the first 0.6 s of the celebration.
      w.holder->Click_Multiply();
      w.holder->Click_NoThanks();
    }
    // The one sound, and the one vibration below, come from the first press.
    EXPECT_EQ(w.Count(GlobalEvents::RequestClickSound), 1u);
    EXPECT_EQ(w.Count(GlobalEvents::RequestContiniousRigidVibration), 1u);
    EXPECT_EQ(w.holder->GetOfferState(), Offer::Celebrating);
  }
}

TEST(FinishMultiplierHolder, NoThanksShowsAfterItsDelayAndCollectsTheRewardAsItIs) {
  OfferWorld w;
  w.Win();
  w.Seconds(3.0f);
  // This press comes too early and must be lost: the button's scale is still 0 and the offer keeps
  // swinging.
  OfferWorld::Press(w.NoThanks());
  EXPECT_FLOAT_EQ(w.NoThanks()->target->GetScaleX(), 0) << "not shown at 3.0 s";
  EXPECT_EQ(w.holder->GetOfferState(), Offer::Swinging);
  w.Seconds(0.2f);
  EXPECT_GT(w.NoThanks()->target->GetScaleX(), 0) << "growing in at 3.2 s";
  // 3.45 s in all; by now the button has grown enough to take the press.
  w.Seconds(0.25f);
  OfferWorld::Press(w.NoThanks());
  EXPECT_EQ(w.holder->GetOfferState(), Offer::Collecting);
  // Without a video the burst comes with the press itself, not after the 0.15 s wait of a granted
  // one.
  EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom), std::vector<int>{100});
  EXPECT_TRUE(w.Bursts(GlobalEvents::RequestBricksPickUpAnimationFrom).empty()) << "no bricks burst in control";
  EXPECT_EQ(w.world.Stored("coins"), 100);
  // The holder switched off meanwhile (the screen hides): its reset still comes.
  w.holder->GetGameObject()->SetActive(false);
  EXPECT_FALSE(w.rig.holder->GetGameObject()->IsActiveSelf()) << "the arrow goes with it";
  // With no wait before the burst, the reset is due sooner than the 1.75 s after a grant.
  w.Seconds(1.65f);
  EXPECT_EQ(w.MissedNotices(), 1u);
  w.world.host.Step(2);
  EXPECT_EQ(w.Count(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState), 1u);
}

// With no coins earned, or on a level that pays in gems, declining has nothing to animate, so the
// offer ends within the click.
TEST(FinishMultiplierHolder, NothingEarnedOrAGemLevelGoesStraightToTheResetWithoutABurst) {
  struct Case {
    const char* name;
    OfferOptions options;
    int gems;
  };
  const std::vector<Case> cases{
      {"a counter of 0", {.placeReward = 0}, 0},
      {"a gem level", {.level = LevelSpec("LevelBonus").NoPodium()}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferWorld w(c.options);
    w.Win(0, c.gems);
    // The click is made directly because the button takes about three seconds to appear. No frame
    // runs before the checks, so the reset has to happen inside this call.
    w.holder->Click_NoThanks();
    EXPECT_EQ(w.MissedNotices(), 1u) << "the reset at once";
    EXPECT_TRUE(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom).empty());
    EXPECT_TRUE(w.Bursts(GlobalEvents::RequestGemsPickUpAnimationFrom).empty());
    EXPECT_TRUE(w.Multiply()->GetGameObject()->IsActiveSelf()) << "the buttons stay in place";
  }
  // With nothing earned, Multiply still shows the video and bursts 0 icons.
  OfferWorld w({.placeReward = 0});
  w.Win();
  w.MultiplyToTheVideo();
  w.Grant();
  w.Seconds(0.2f);
  // 0 times any multiplier is 0, yet the burst is still asked for, which is why the list holds one
  // 0 and is not empty.
  EXPECT_EQ(w.Bursts(GlobalEvents::RequestCoinsPickUpAnimationFrom), std::vector<int>{0});
}

// The two ways out exclude each other: with power-ups locked neither the missed-reward notice nor
// the lobby event comes, and with none locked the progress screen stays away.
TEST(FinishMultiplierHolder, TheResetOpensTheProgressWhilePowerUpsAreLockedOtherwiseTheLobby) {
  struct Case {
    int locked;
    // The notices count serves for the lobby event as well, since the two go together.
    std::size_t progress, notices;
  };
  for (const Case c : {Case{0, 0, 1}, Case{2, 1, 0}}) {
    SCOPED_TRACE(c.locked);
    // A place reward of 0 makes the click reset at once, so there is no burst to wait for.
    OfferWorld w({.placeReward = 0, .lockedPowerUps = c.locked});
    w.Win();
    w.holder->Click_NoThanks();
    w.world.host.Step(2);
    EXPECT_EQ(w.Count(Zarvik::PowerUpSkin::PowerUpSkinEvents::RequestProgressionSkinUIShow), c.progress);
    EXPECT_EQ(w.MissedNotices(), c.notices);
    EXPECT_EQ(w.Count(Zarvik::Lobby::LobbyEvents::EnterLobbyStartState), c.notices);
  }
}

}  // namespace
}  // namespace multiplier_test
