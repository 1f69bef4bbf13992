// The settings column and pop-up, their four switches, and the lobby's meta invitation and tile row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/buttons/base_button.h"
#include "framework/core/base.h"
#include "framework/core/singleton.h"
#include "framework/sound/i_sound_manager.h"
#include "framework/ui/canvas_manager.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_events.h"
#include "game/flow/lobby_extras/activator_on_tiles_skin_store_tab_in_lobby.h"
#include "game/flow/lobby_extras/meta_tutorial_screen.h"
#include "game/flow/settings/settings.h"
#include "game/flow/settings/settings_toggles.h"
#include "game/flow/vibration_manager.h"
#include "game/skins/power_up_skin_events.h"
#include "game/testing/game_host.h"
#include "meta/orlesk_sdk.h"

namespace {

using Zarvik::Global::GlobalEvents;
using Zarvik::Global::VibrationManager;
using Zarvik::Global::UI::Settings;
using Zarvik::Global::UI::SettingsPopUp;
using Zarvik::Global::UI::SoundImageToogleButton;
using Zarvik::Global::UI::SoundSimpleToogleButton;
using Zarvik::Global::UI::VibrationImageToogleButton;
using Zarvik::Global::UI::VibrationSimpleToogleButton;
using Zarvik::Lobby::LobbyEvents;

// Builds the settings screens, their switches, the meta invitation and the tile row by hand from
// components, then drives them with events, direct clicks and stepped frames. The shared fixture
// supplies the host, its key-value store and the object builders, and the later fixtures add one
// screen each. Objects are wired while inactive and activated afterwards, because the components
// pick up their fields and subscribe when they come to life. Tests that loop over rows destroy
// their objects and step a frame before the next row, so that events do not reach leftovers.
constexpr float kFrame = eng::TestHost::kDefaultDelta;

class TestSoundManager : public Kestrin::ISoundManager {
 public:
  // Adds nothing of its own: existing as a component is enough to become the ISoundManager
  // singleton, which the sound switches need before they read or write their setting.
  ENG_COMPONENT(TestSoundManager)
};

Zarvik::Testing::GameHost::Options Booted() {
  Zarvik::Testing::GameHost::Options o;
  o.bootFramework = true;
  return o;
}

class SettingsFixture : public ::testing::Test {
 public:  // the case tables build switches through the fixture
  Zarvik::Testing::GameHost host{Booted()};
  // The sprites stay blank because tests compare only their addresses, to tell which of the two a
  // switch has put on its icon.
  eng::Sprite spriteOn;
  eng::Sprite spriteOff;
  eng::PointerEventData pointer;
  int ui = eng::Layers::NameToLayer("UI");

  // Pass image = false for a plain screen root. MakeToggle relies on the default, since it fetches
  // the Image from the icon object it has just made.
  eng::GameObject* UiObject(const std::string& name, eng::Transform* parent, bool image = true) {
    eng::GameObject* g = eng::CreateUiObject(name, parent);
    g->SetLayer(ui);
    if (image) g->AddComponent<eng::Image>();
    return g;
  }

  /// An inactive canvas root; activate it once its screens are built so they subscribe.
  eng::GameObject* Canvas() {
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<Kestrin::UI::CanvasManager>();
    return root;
  }

  /// A switch of kind T with its sprite icon or knob, active.
  template <class T>
  T* MakeToggle() {
    // The object stays inactive until its fields are set, so the switch finds its icon or knob in
    // place when activation makes it draw the stored state.
    eng::GameObject* g = UiObject("Toggle", nullptr);
    g->SetActive(false);
    auto* t = g->AddComponent<T>();
    // Decided at compile time: the knob kinds have holder and kob, the others image and two
    // sprites. An ordinary if would not compile, as each T would need both sets of members.
    if constexpr (std::is_base_of_v<Kestrin::UI::KnobLook, T>) {
      eng::GameObject* holder = UiObject("Holder", g->GetTransform());
      t->holder = holder->AddComponent<Kestrin::Core::Base>();
      t->kob = UiObject("Knob", holder->GetTransform())->AddComponent<Kestrin::Core::Base>();
    } else {
      t->image = UiObject("Icon", g->GetTransform())->GetComponent<eng::Image>();
      t->turnOnSprite = &spriteOn;
      t->turnOffSprite = &spriteOff;
    }
    g->SetActive(true);
    return t;
  }
};

// ---- switches ----

enum class Setting { Sound, Vibration };

/// Notes each feedback request with the stored value it finds, to show the value was written first.
struct FeedbackProbe {
  // Must point at the store the switch writes to, because the probe reads it back in the middle of
  // the click.
  eng::MemoryKeyValueStore* store;
  const char* key;
  std::vector<std::string> heard;
  // The fallback -9 is no value used by the rows, so a missing key shows up as "haptic -9" and
  // cannot be mistaken for a stored 0 or -1.
  void OnHaptic() { heard.push_back("haptic " + std::to_string(store->GetInt(key, -9))); }
  void OnClick() { heard.push_back("click " + std::to_string(store->GetInt(key, -9))); }
};

struct ToggleCase {
  const char* name;
  Setting setting;
  // Takes the base fixture, so one table entry can build its switch inside whichever test is
  // running; ToggleTest passes itself.
  std::function<Kestrin::UI::Deprecated::BaseToogleButton_Deprecated*(SettingsFixture&)> make;
};

class ToggleTest : public SettingsFixture, public ::testing::WithParamInterface<ToggleCase> {
 protected:
  const char* Key() const { return GetParam().setting == Setting::Sound ? "sound" : "vibro"; }
  // Creates the manager that belongs to the setting. It is a separate step because the switches
  // behave differently without it, which the second test checks by leaving it out.
  void AddService() {
    if (GetParam().setting == Setting::Sound) eng::CreateGameObject("Sound")->AddComponent<TestSoundManager>();
    else eng::CreateGameObject("Vibration")->AddComponent<VibrationManager>();
  }
};

TEST_P(ToggleTest, StoredValueReadAndWrittenBeforeTheFeedback) {
  AddService();
  // stored before -> read as on, stored after one click
  struct Row {
    int stored;
    bool on;
    int afterClick;
  };
  // Only a stored 1 reads as on, and a click writes the opposite of what was read, not of the raw
  // number: a vibration value of 2 reads as off, so the click stores 1. The odd values 2 and -1
  // are tried for vibration only.
  const std::vector<Row> rows = GetParam().setting == Setting::Vibration
                                    ? std::vector<Row>{{1, true, 0}, {0, false, 1}, {2, false, 1}, {-1, false, 1}}
                                    : std::vector<Row>{{1, true, 0}, {0, false, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    // Stored before the switch is made, so that its first reading already sees this row's value.
    host.Store().SetInt(Key(), row.stored);
    auto* t = GetParam().make(*this);
    EXPECT_EQ(t->IsToogleOn(), row.on);

    // Declared outside the block below so that it outlives the subscriptions, which are bound to
    // its address.
    FeedbackProbe probe{&host.Store(), Key(), {}};
    {
      Kestrin::SubscriptionSet listening;
      listening.Add(GlobalEvents::RequestRigidVibration, Kestrin::Bind<&FeedbackProbe::OnHaptic>(&probe))
          .Add(GlobalEvents::RequestClickSound, Kestrin::Bind<&FeedbackProbe::OnClick>(&probe));
      t->OnPointerClick(pointer);
    }
    const std::vector<std::string>& feedback = probe.heard;

    EXPECT_EQ(host.Store().GetInt(Key(), -9), row.afterClick);
    EXPECT_EQ(t->IsToogleOn(), row.afterClick == 1);
    const std::string v = std::to_string(row.afterClick);
    // Checks order and timing together. For a stored 0 the list must be "haptic 1", "click 1"; a
    // switch that asked for feedback before saving would give "haptic 0".
    EXPECT_EQ(feedback, (std::vector<std::string>{"haptic " + v, "click " + v}));
    eng::Destroy(t->GetGameObject());
    host.Step(1);
  }
}

TEST_P(ToggleTest, WithoutTheServiceReadsOffAndAClickChangesNothing) {
  // Stored as on, so reading off can only come from the missing manager and not from the value.
  host.Store().SetInt(Key(), 1);
  auto* t = GetParam().make(*this);
  EXPECT_FALSE(t->IsToogleOn());
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestRigidVibration).Watch(GlobalEvents::RequestClickSound);
  t->OnPointerClick(pointer);
  EXPECT_EQ(host.Store().GetInt(Key(), -9), 1);
  EXPECT_TRUE(watch.Raises().empty());
  // Exactly one error is expected over building, reading and clicking together, so a switch that
  // complained at each step would fail here.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 1);
}

// Runs both tests for the four switch kinds. The last lambda turns the case name into the test's
// suffix, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ToggleTest,
    ::testing::Values(
        ToggleCase{"SoundImage", Setting::Sound, [](SettingsFixture& f) { return f.MakeToggle<SoundImageToogleButton>(); }},
        ToggleCase{"SoundSimple", Setting::Sound, [](SettingsFixture& f) { return f.MakeToggle<SoundSimpleToogleButton>(); }},
        ToggleCase{"VibrationImage", Setting::Vibration,
                   [](SettingsFixture& f) { return f.MakeToggle<VibrationImageToogleButton>(); }},
        ToggleCase{"VibrationSimple", Setting::Vibration,
                   [](SettingsFixture& f) { return f.MakeToggle<VibrationSimpleToogleButton>(); }}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

using SwitchLooksTest = SettingsFixture;

TEST_F(SwitchLooksTest, SoundSpriteFollowsTheStoredSwitch) {
  auto* sound = eng::CreateGameObject("Sound")->AddComponent<TestSoundManager>();
  // Confirms that the component just created is the instance the switch will find; without it the
  // switch would read off whatever is stored.
  ASSERT_EQ(Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance(), sound);
  host.Store().SetInt("sound", 0);
  auto* t = MakeToggle<SoundImageToogleButton>();
  EXPECT_EQ(t->image->sprite, &spriteOff);

  t->OnPointerClick(pointer);
  EXPECT_EQ(host.Store().GetInt("sound", -1), 1);
  EXPECT_TRUE(sound->IsEnabled());
  EXPECT_EQ(t->image->sprite, &spriteOn);

  t->OnPointerClick(pointer);
  EXPECT_EQ(host.Store().GetInt("sound", -1), 0);
  EXPECT_EQ(t->image->sprite, &spriteOff);

  // Switched elsewhere while the pop-up was closed.
  t->GetGameObject()->SetActive(false);
  host.Store().SetInt("sound", 1);
  t->GetGameObject()->SetActive(true);
  EXPECT_EQ(t->image->sprite, &spriteOn);
}

TEST_F(SwitchLooksTest, VibrationImageTintsWithTheSprite) {
  eng::CreateGameObject("Vibration")->AddComponent<VibrationManager>();
  host.Store().SetInt("vibro", 1);
  const eng::Color on{0, 1, 0, 1};
  const eng::Color off{1, 0, 0, 1};
  // Built by hand instead of with MakeToggle, which activates the switch before returning: the two
  // colours have to be set before activation for the first look to use them.
  eng::GameObject* g = UiObject("Toggle", nullptr);
  g->SetActive(false);
  auto* t = g->AddComponent<VibrationImageToogleButton>();
  t->image = UiObject("Icon", g->GetTransform())->GetComponent<eng::Image>();
  t->turnOnSprite = &spriteOn;
  t->turnOffSprite = &spriteOff;
  t->toggleOnColor = on;
  t->toggleOffColor = off;
  g->SetActive(true);
  EXPECT_EQ(t->image->sprite, &spriteOn);
  EXPECT_EQ(t->image->color, on);
  t->OnPointerClick(pointer);
  EXPECT_EQ(t->image->sprite, &spriteOff);
  EXPECT_EQ(t->image->color, off);
}

// ---- the column ----

class ColumnTest : public SettingsFixture {
 protected:
  Settings* column = nullptr;
  // The same buttons as column->buttons, in the same order, so an index here is also the place in
  // the cascade. Build appends to it, so a test that builds more than once must clear it first.
  std::vector<Kestrin::Core::Base*> buttons;

  // Makes a column with n buttons under its own canvas. With the default hideTime of 0 a hide has
  // no duration to wait out; pass a longer one to catch the column while it is hiding.
  void Build(int n, float hideTime = 0) {
    eng::GameObject* root = Canvas();
    eng::GameObject* screen = UiObject("Settings", root->GetTransform(), false);
    column = screen->AddComponent<Settings>();
    column->hideTime = hideTime;
    // The two heights are far apart so that the holder's height alone tells a folded column from
    // an unfolded one.
    column->holderFoldHeight = 100;
    column->holderUnfoldHeight = 400;
    column->holder = UiObject("Holder", screen->GetTransform())->AddComponent<Kestrin::Core::Base>();
    column->settingsButton = UiObject("Gear", screen->GetTransform())->AddComponent<Kestrin::Core::Base>();
    for (int i = 0; i < n; ++i) {
      auto* b = UiObject("Button" + std::to_string(i), column->holder->GetTransform())->AddComponent<Kestrin::Core::Base>();
      b->SetScale(1.0f);
      column->buttons.push_back(b);
      buttons.push_back(b);
    }
    // The column's own object is switched off before the canvas goes live, so it is the lobby
    // event that has to bring it up.
    screen->SetActive(false);
    root->SetActive(true);
    host.Step(1);
  }

  /// For each button, the first time after `start` its scale left `from`; -1 when it never did.
  std::vector<double> Cascade(float from, double start) {
    // The -1 of a button that never moved also fails the caller's lower bound, which is never
    // below about zero, so a dead button cannot pass as an early one.
    std::vector<double> moved(buttons.size(), -1);
    for (int frame = 0; frame < 30; ++frame) {
      host.Step(1);
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (moved[i] < 0 && std::abs(buttons[i]->GetScaleX() - from) > 1e-4f)
          moved[i] = eng::Time::unscaledTime() - start;
    }
    return moved;
  }
};

TEST_F(ColumnTest, FoldAndUnfoldCascadeOverTheFoldTime) {
  struct Row {
    int n;
    bool unfold;
  };
  // One button is the edge case where the step equals the whole fold time; with 3 and 4 the step
  // shrinks to a third and a quarter of it.
  for (const Row row : {Row{1, true}, Row{1, false}, Row{3, true}, Row{3, false}, Row{4, true}, Row{4, false}}) {
    SCOPED_TRACE(std::to_string(row.n) + (row.unfold ? " unfold" : " fold"));
    buttons.clear();
    Build(row.n);
    LobbyEvents::EnterLobbyStartState.Call();
    ASSERT_TRUE(column->IsShown());
    // The column opens folded, so a fold row first unfolds it and lets that settle. The click
    // measured below is then the second one.
    if (!row.unfold) {
      column->Click_OpenSettings();
      host.Step(20);
      for (auto* b : buttons) ASSERT_FLOAT_EQ(b->GetScaleX(), 1.0f);
    }
    // Taken before the click, so the delays are counted from the moment the cascade is asked for.
    const double start = eng::Time::unscaledTime();
    column->Click_OpenSettings();
    EXPECT_EQ(column->isFolded, !row.unfold);
    const std::vector<double> moved = Cascade(row.unfold ? 0.0f : 1.0f, start);
    const double step = Settings::FoldTime / row.n;
    for (int i = 0; i < row.n; ++i) {
      // Unfolding pops first to last; folding takes last to first.
      const int slot = row.unfold ? i : row.n - 1 - i;
      SCOPED_TRACE(i);
      EXPECT_GE(moved[i], step * slot - 1e-6);
      // Scales are looked at only once a frame, so a start may be noticed up to one frame after it
      // was due.
      EXPECT_LE(moved[i], step * slot + kFrame + 1e-6);
      EXPECT_FLOAT_EQ(buttons[i]->GetScaleX(), row.unfold ? 1.0f : 0.0f);
    }
    EXPECT_FLOAT_EQ(column->holder->GetRectHeight(), row.unfold ? 400.0f : 100.0f);
    // Adding 360 before the remainder makes both directions of turning equal: -180 becomes 180,
    // and 0 goes through 360 back to 0.
    EXPECT_NEAR(std::fmod(column->settingsButton->GetRotationZ() + 360.0f, 360.0f), row.unfold ? 180.0f : 0.0f, 0.01f);
    LobbyEvents::ExitLobbyStartState.Call();
    // Removes the whole canvas, not just the column, so that the next row's lobby entry meets a
    // single column.
    eng::Destroy(column->GetCanvasManager()->GetGameObject());
    host.Step(1);
  }
}

TEST_F(ColumnTest, OpensFoldedWhateverItWasWhenHidden) {
  Build(2);
  LobbyEvents::EnterLobbyStartState.Call();
  column->Click_OpenSettings();
  host.Step(20);
  ASSERT_FALSE(column->isFolded);
  LobbyEvents::ExitLobbyStartState.Call();
  host.Step(2);
  LobbyEvents::EnterLobbyStartState.Call();
  // Nothing is stepped after the entry, so the fold state, height, gear angle and button scales
  // must all be reset at once while showing, not by playing the fold.
  EXPECT_TRUE(column->isFolded);
  EXPECT_FLOAT_EQ(column->holder->GetRectHeight(), 100.0f);
  EXPECT_NEAR(column->settingsButton->GetRotationZ(), 0.0f, 0.01f);
  for (auto* b : buttons) EXPECT_FLOAT_EQ(b->GetScaleX(), 0.0f);
}

TEST_F(ColumnTest, FollowsTheStoresAndQuestsOnlyWhileInTheLobbyAndOnce) {
  Build(1);
  // Counts are compared with this baseline, because other objects may be subscribed to the same
  // event.
  const std::size_t before = GlobalEvents::GlobalSkinStoreShown.SubscriberCount();
  LobbyEvents::EnterLobbyStartState.Call();
  // The second entry is deliberate: the column must not subscribe again, or each store event would
  // be handled twice.
  LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_EQ(GlobalEvents::GlobalSkinStoreShown.SubscriberCount(), before + 1);
  // The quests switch it off and on at once, still in the lobby; a lobby entry then adds nothing twice.
  GlobalEvents::GlobalQuestsShown.Call();
  EXPECT_FALSE(column->IsShown());
  LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_EQ(GlobalEvents::GlobalSkinStoreShown.SubscriberCount(), before + 1);
  GlobalEvents::GlobalQuestsShown.Call();
  GlobalEvents::GlobalQuestsHidden.Call();
  EXPECT_TRUE(column->IsShown());
  Zarvik::PowerUpSkin::PowerUpSkinEvents::SkinStoreShown.Call();
  // Accepts a hide in progress as well as a finished one; the test is about the reaction and not
  // its duration.
  EXPECT_TRUE(column->IsHiding() || !column->IsShown());
  Zarvik::PowerUpSkin::PowerUpSkinEvents::SkinStoreHidden.Call();
  EXPECT_TRUE(column->IsShown());
  EXPECT_FALSE(column->IsHiding());

  LobbyEvents::ExitLobbyStartState.Call();
  EXPECT_EQ(GlobalEvents::GlobalSkinStoreShown.SubscriberCount(), before);
  host.Step(2);
  // Store closing brings the column back while in the lobby. Outside it the subscription is gone,
  // so the same event must leave it hidden.
  GlobalEvents::GlobalSkinStoreHidden.Call();
  EXPECT_FALSE(column->IsShown());
}

TEST_F(ColumnTest, LobbyEntryDuringItsHideShowsAndSubscribesIt) {
  Build(1, /*hideTime=*/0.5f);
  const std::size_t before = GlobalEvents::GlobalSkinStoreShown.SubscriberCount();
  LobbyEvents::EnterLobbyStartState.Call();
  LobbyEvents::ExitLobbyStartState.Call();
  // A few frames into the half-second hide, so the next entry interrupts it instead of following
  // it.
  host.Step(3);
  ASSERT_TRUE(column->IsHiding());
  LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_TRUE(column->IsShown());
  EXPECT_FALSE(column->IsHiding());
  EXPECT_EQ(GlobalEvents::GlobalSkinStoreShown.SubscriberCount(), before + 1);
  // Lets time run on, so that an end of the cancelled hide that was still pending would switch the
  // column off and be caught.
  host.Step(60);
  EXPECT_TRUE(column->IsShown());
  // A matching subscriber count does not show that the handler works, so the event is raised once
  // to see the column react.
  GlobalEvents::GlobalSkinStoreShown.Call();
  EXPECT_TRUE(column->IsHiding());
}

// ---- the pop-up ----

using PopUpTest = SettingsFixture;

TEST_F(PopUpTest, OpensOnRequestAndClosesOnALevelReset) {
  eng::GameObject* root = Canvas();
  eng::GameObject* screen = UiObject("SettingsPopUp", root->GetTransform(), false);
  auto* popUp = screen->AddComponent<SettingsPopUp>();
  auto* background = UiObject("Background", screen->GetTransform())->AddComponent<Kestrin::Core::Base>();
  // Set before the canvas is activated, since the pop-up takes its target fade from the background
  // when it comes to life. Setting it later would miss that reading.
  background->SetFade(0.6f);
  popUp->background = background;
  popUp->holder = UiObject("Holder", screen->GetTransform())->AddComponent<Kestrin::Core::Base>();
  root->SetActive(true);
  host.Step(1);
  ASSERT_FALSE(popUp->IsShown());

  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::SettingsPopUpShown).Watch(GlobalEvents::SettingsPopUpHidden);

  GlobalEvents::RequestSettingsPopUp.Call();
  EXPECT_TRUE(popUp->IsShown());
  // Read as authored when the pop-up came to life, before the first fade-in cleared it.
  EXPECT_FLOAT_EQ(popUp->backgroundFade, 0.6f);
  // On the frame of the request both animations stand at their start: the background is clear and
  // the holder has no size. They reach 0.6 and 1 in the frames stepped below.
  EXPECT_FLOAT_EQ(background->GetFade(), 0.0f);
  EXPECT_FLOAT_EQ(popUp->holder->GetScaleX(), 0.0f);
  host.Step(30);
  EXPECT_NEAR(background->GetFade(), 0.6f, 1e-4f);
  EXPECT_NEAR(popUp->holder->GetScaleX(), 1.0f, 1e-4f);

  Zarvik::Game::GameEvents::AfterGenerationReset.Call();
  host.Step(2);
  EXPECT_FALSE(popUp->IsShown());
  GlobalEvents::RequestSettingsPopUp.Call();
  // No frame is stepped after this call, so the second SettingsPopUpHidden has to be raised by the
  // close itself and not by a later update.
  popUp->Click_Close();
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"SettingsPopUpShown", "SettingsPopUpHidden",
                                                      "SettingsPopUpShown", "SettingsPopUpHidden"}));
}

// ---- the meta invitation ----

class MetaInvitationTest : public SettingsFixture {
 protected:
  // Creates the levels manager ahead of Make, so it is there when the invitation decides whether
  // to show.
  void SetUp() override { eng::CreateGameObject("Levels")->AddComponent<Zarvik::Game::LevelsManager>(); }

  /// The invitation under its own canvas, with its two buttons wired at its creation.
  Zarvik::MetaTutorialScreen* Make() {
    root = Canvas();
    eng::GameObject* screen = UiObject("MetaTutorial", root->GetTransform(), false);
    auto* invitation = screen->AddComponent<Zarvik::MetaTutorialScreen>();
    invitation->openMetaButton = MakeButton("OpenMeta", screen);
    invitation->laterButton = MakeButton("Later", screen);
    root->SetActive(true);
    host.Step(1);
    return invitation;
  }

  /// The canvas of the last Make.
  eng::GameObject* root = nullptr;

  // The button gets a separate face object as its target, a child of the one that takes the click.
  Kestrin::UI::ButtonScale* MakeButton(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* g = UiObject(name, parent->GetTransform());
    auto* b = g->AddComponent<Kestrin::UI::ButtonScale>();
    b->target = UiObject(name + "Face", g->GetTransform())->AddComponent<Kestrin::Core::Base>();
    return b;
  }
};

TEST_F(MetaInvitationTest, EvenLevelsFromTwoInTheMetaBranchUntilOpened) {
  struct Row {
    int passed;
    int branch;
    int metaTutorial;
    bool shown;
  };
  // The level about to be played is one more than the number passed: 1 passed means level 2, which
  // is even and shows the invitation, while 2 passed means level 3 and does not. 0 passed is level
  // 1, below the start. The later rows repeat levels that would show it, with only the branch or
  // the tutorial flag changed.
  const Row rows[] = {
      {0, 1, 0, false}, {1, 1, 0, true},  {2, 1, 0, false}, {3, 1, 0, true}, {5, 1, 0, true},
      {1, 0, 0, false}, {3, 0, 0, false}, {1, 1, 1, false}, {3, 1, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("passed " + std::to_string(row.passed) + " branch " + std::to_string(row.branch) + " meta " +
                 std::to_string(row.metaTutorial));
    // The level, flag and branch are all in place before the invitation is made and the lobby
    // entered, so neither moment can see the previous row's values.
    host.Store().SetInt("level", row.passed);
    host.Store().SetInt("MetaTutorial", row.metaTutorial);
    Zarvik::Global::ABVersion::SetBranch(row.branch);
    auto* invitation = Make();
    LobbyEvents::EnterLobbyStartState.Call();
    EXPECT_EQ(invitation->IsShown(), row.shown);
    eng::Destroy(root);
    host.Step(1);
  }
}

TEST_F(MetaInvitationTest, LaterComesBackOpeningEndsItForGood) {
  host.Store().SetInt("level", 1);
  Zarvik::Global::ABVersion::SetBranch(1);
  Orlesk::Meta::OrleskSDK::Api.Initialize();
  auto* invitation = Make();

  LobbyEvents::EnterLobbyStartState.Call();
  ASSERT_TRUE(invitation->IsShown());
  // "Later" only puts the invitation away; nothing lasting is recorded, so the next lobby entry
  // with the same level shows it again.
  invitation->laterButton->OnPointerClick(pointer);
  host.Step(2);
  EXPECT_FALSE(invitation->IsShown());
  LobbyEvents::EnterLobbyStartState.Call();
  ASSERT_TRUE(invitation->IsShown());

  invitation->openMetaButton->OnPointerClick(pointer);
  EXPECT_TRUE(Orlesk::Meta::OrleskSDK::Api.IsMetaOpen());
  // Checked without stepping a frame: opening the meta takes the invitation down immediately,
  // whereas after "Later" the test allows two frames.
  EXPECT_FALSE(invitation->IsShown());
  EXPECT_FALSE(Zarvik::MetaTutorialScreen::Tutorial());
  Orlesk::Meta::OrleskSDK::Api.CloseMeta();
  // With 3 passed the invitation would be due again, as the table above shows, so only the meta
  // having been opened can keep it away.
  host.Store().SetInt("level", 3);
  LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_FALSE(invitation->IsShown());
}

// ---- the tile row ----

class TileRowTest : public SettingsFixture {
 protected:
  Zarvik::Lobby::ActivatorOnTilesSkinStoreTabInLobby* row = nullptr;
  std::vector<Kestrin::Core::Base*> tiles;

  void SetUp() override {
    eng::GameObject* g = eng::CreateGameObject("TileRow");
    g->SetActive(false);
    row = g->AddComponent<Zarvik::Lobby::ActivatorOnTilesSkinStoreTabInLobby>();
    row->showDelay = 0.1f;
    row->showTime = 0.2f;
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* t = eng::CreateGameObject("Tile" + std::to_string(i));
      t->GetTransform()->SetParent(g->GetTransform());
      // A scale other than 1 shows that the row takes its target size from the tiles and does not
      // assume a default.
      t->GetTransform()->SetLocalScale({2, 2, 2});
      auto* b = t->AddComponent<Kestrin::Core::Base>();
      row->tiles.push_back(b);
      tiles.push_back(b);
    }
    // Activated only after the tiles are listed, because the row reads their scale and switches
    // them off when it comes to life.
    g->SetActive(true);
    host.Step(1);
  }
};

TEST_F(TileRowTest, ReactsOnlyInTheLobby) {
  EXPECT_FLOAT_EQ(row->tileStartScale, 2.0f);
  for (auto* t : tiles) EXPECT_FALSE(t->GetGameObject()->IsActiveSelf());
  // Raised before any lobby entry, so the row must ignore it; the same event is repeated after the
  // entry, where it has to work.
  GlobalEvents::GlobalSkinStoreTilesSkinTabShown.Call();
  for (auto* t : tiles) EXPECT_FALSE(t->GetGameObject()->IsActiveSelf());

  LobbyEvents::EnterLobbyStartState.Call();
  GlobalEvents::GlobalSkinStoreTilesSkinTabShown.Call();
  host.Step(60);
  for (auto* t : tiles) {
    EXPECT_TRUE(t->GetGameObject()->IsActiveSelf());
    EXPECT_NEAR(t->GetScaleX(), 2.0f, 1e-4f);
  }
  // Closing the whole store puts the tiles away too, without a separate event for leaving the tab.
  GlobalEvents::GlobalSkinStoreHidden.Call();
  host.Step(60);
  for (auto* t : tiles) EXPECT_FALSE(t->GetGameObject()->IsActiveSelf());

  LobbyEvents::ExitLobbyStartState.Call();
  GlobalEvents::GlobalSkinStoreTilesSkinTabShown.Call();
  for (auto* t : tiles) EXPECT_FALSE(t->GetGameObject()->IsActiveSelf());
}

TEST_F(TileRowTest, HideDuringTheShowCascadeCutsItShort) {
  LobbyEvents::EnterLobbyStartState.Call();
  GlobalEvents::GlobalSkinStoreTilesSkinTabShown.Call();
  host.Step(3);  // the first tile is growing, the last has not started
  ASSERT_GT(tiles[0]->GetScaleX(), 0.0f);
  // The last tile has to be still waiting here, otherwise the loop below would say nothing about a
  // delayed start being cancelled.
  ASSERT_FLOAT_EQ(tiles[2]->GetScaleX(), 0.0f);
  GlobalEvents::GlobalSkinStoreTilesSkinTabHidden.Call();
  for (int frame = 0; frame < 40; ++frame) {
    host.Step(1);
    // Looked at on each frame and not just at the end, because a show left running could enlarge
    // the tile briefly before the hide shrinks it again.
    EXPECT_LE(tiles[2]->GetScaleX(), 0.0f + 1e-6f);
  }
  // Includes the first tile, which was caught while growing: it too must end inactive and at zero,
  // not frozen at a size in between.
  for (auto* t : tiles) {
    EXPECT_FALSE(t->GetGameObject()->IsActiveSelf());
    EXPECT_FLOAT_EQ(t->GetScaleX(), 0.0f);
  }
}

}  // namespace
