// The quest screens built in code over a quest manager: the rows and their looks, the claim with its ten
// icons (paid and marked at the click, told when the tenth lands), a claim cut off by a quit, the countdown
// text, the lobby button's knobs and the badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/events/events.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/quests/quest_screens.h"
#include "tests/game/quests/quest_list_rig.h"
#include "tests/game/quests/quest_world.h"

namespace quest_screens_test {
namespace {

using namespace quest_test;
using Zarvik::MissionButton;
using Zarvik::MissionButtonProgress;
using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;

// The second quest pays crystals, which land in the gems wallet, and the others pay coins. The
// different targets and rewards (10 for 25, 2 for 50, 1 for 5) let a mixed-up row show in its
// texts.
std::vector<Quest> Three() {
  return {MakeQuest(QuestType::Jump, 10, 25), MakeQuest(QuestType::Fall, 2, 50, false, CurrencyType::Crystals),
          MakeQuest(QuestType::CompleteLevel, 1, 5)};
}

TEST(QuestList, RowsAreRebuiltOnEveryRefreshWithTheirTextsAndLooksAlsoWhileHidden) {
  QuestWorld w(Three());
  w.Start();
  ListRig rig;
  EXPECT_FALSE(rig.screen->IsShown());
  w.Progress(QuestType::Jump, 12);
  w.Progress(QuestType::CompleteLevel);
  // Marks the claim straight on the manager, without the screen, so the row has to take its look
  // from the manager's state.
  w.manager->MarkAsClaimed(2);
  // An assert, because the rows are dereferenced right below.
  ASSERT_EQ(rig.screen->GetRows().size(), 3u);
  QuestListElement* jump = rig.Row(0);
  EXPECT_EQ(jump->descriptions[0]->GetText(), "Do it 10 times");
  EXPECT_EQ(jump->descriptions[1]->GetText(), "Do it 10 times");
  // The text shows the raw count, 12 of 10, while the fill stops at 1.
  EXPECT_EQ(jump->progress->GetText(), "12/10");
  EXPECT_EQ(jump->reward->GetText(), "25");
  EXPECT_FLOAT_EQ(jump->progressFill->GetFillAmount(), 1.0f);
  EXPECT_EQ(ListRig::LookOf(jump), ListRig::Look::Ready);
  EXPECT_FALSE(jump->progressBar->IsActiveSelf());
  EXPECT_EQ(ListRig::LookOf(rig.Row(1)), ListRig::Look::InProgress);
  EXPECT_TRUE(rig.Row(1)->progressBar->IsActiveSelf());
  EXPECT_EQ(rig.Row(1)->progress->GetText(), "0/2");
  EXPECT_EQ(ListRig::LookOf(rig.Row(2)), ListRig::Look::Done);
  // Showing rebuilds once more and tells of it.
  w.watcher->Watch(GameEvents::OnEnterQuestList).Watch(GlobalEvents::GlobalQuestsShown);
  GlobalEvents::RequestGlobalQuestsShow.Call();
  EXPECT_TRUE(rig.screen->IsShown());
  // Still three: the rebuild replaces the old rows instead of adding to them.
  EXPECT_EQ(rig.screen->GetRows().size(), 3u);
  EXPECT_EQ(w.Count(GameEvents::OnEnterQuestList), 1);
  EXPECT_EQ(w.Count(GlobalEvents::GlobalQuestsShown), 1);
}

TEST(QuestList, AClaimPaysAndMarksAtTheClickFliesTenIconsAndTellsWhenTheTenthLands) {
  QuestWorld w(Three());
  w.Start();
  ListRig rig;
  // Watched before the click, since the request is expected at the click and not at the landing.
  w.watcher->Watch(GlobalEvents::RequestGemsUpdateToActual);
  GlobalEvents::RequestGlobalQuestsShow.Call();
  w.Progress(QuestType::Fall, 2);
  QuestListElement* row = rig.Row(1);
  ASSERT_EQ(ListRig::LookOf(row), ListRig::Look::Ready);
  // Calls the handler directly, so the rig needs no event system here.
  row->claim->OnPointerClick({});
  EXPECT_EQ(w.gems->GetCoinsCount(), 50);
  EXPECT_TRUE(w.manager->IsClaimed(1)) << "the claim mark is kept with the payment";
  EXPECT_EQ(w.Store().Values().count(QuestManager::saveDataKey), 1u);
  EXPECT_EQ(w.Count(GlobalEvents::RequestGemsUpdateToActual), 1);
  // Closing is locked while the icons fly and comes back once the tenth has landed.
  EXPECT_FALSE(rig.screen->closeButton->IsEnabled());
  EXPECT_FALSE(row->claim->IsInteractable());
  EXPECT_EQ(w.Count(GameEvents::QuestClaimed), 0);
  // A second press of the same row pays nothing.
  row->claim->OnPointerClick({});
  EXPECT_EQ(w.gems->GetCoinsCount(), 50);

  w.host->AdvanceSeconds(1.0f, 1.0f / 64);
  // After 1 s the first icons have landed, but later ones are still in the air, and the claim has
  // not been told yet.
  EXPECT_GT(rig.FlyingIcons(), 0);
  EXPECT_EQ(w.Count(GameEvents::QuestClaimed), 0);
  // The tenth leaves 0.9 s after the click and flies 0.7 s; each 0.1 s wait ends on a whole frame.
  w.host->AdvanceSeconds(0.5f, 1.0f / 64);
  EXPECT_EQ(w.Count(GameEvents::QuestClaimed), 0);
  // At 1/64 s a frame, each 0.1 s wait takes 7 frames, so nine waits take 63. The 0.7 s flight
  // takes 45 more, which puts the landing at frame 108, about 1.69 s. The check at 1.5 s comes
  // before it and this one, at 1.75 s, after it.
  w.host->AdvanceSeconds(0.25f, 1.0f / 64);
  EXPECT_EQ(w.Count(GameEvents::QuestClaimed), 1);
  EXPECT_TRUE(rig.screen->closeButton->IsEnabled());
  EXPECT_EQ(ListRig::LookOf(rig.Row(1)), ListRig::Look::Done);
  // One more frame lets the landed icon leave the tree before the count.
  w.host->Step();
  EXPECT_EQ(rig.FlyingIcons(), 0);
  EXPECT_EQ(w.gems->GetCoinsCount(), 50);
}

TEST(QuestList, ARowRebuiltDuringAClaimShowsItClaimedAndAQuitBeforeTheIconsLandPaysOnce) {
  QuestWorld w(Three());
  w.Start();
  {
    ListRig rig;
    GlobalEvents::RequestGlobalQuestsShow.Call();
    w.Progress(QuestType::Jump, 10);
    rig.Row(0)->claim->OnPointerClick({});
    w.host->AdvanceSeconds(0.5f, 1.0f / 64);
    // Forces a rebuild in mid-flight. The new row reads the mark made at the click, so it cannot
    // offer the reward again.
    GameEvents::OnRefreshQuestUI.Call();
    EXPECT_EQ(ListRig::LookOf(rig.Row(0)), ListRig::Look::Done);
    EXPECT_EQ(w.coins->GetCoinsCount(), 25);
  }
  // The game is killed here, before the tenth icon lands, and opened again.
  w.Start();
  // A fresh rig, because the screen of the earlier run does not carry over the restart.
  ListRig rig;
  GlobalEvents::RequestGlobalQuestsShow.Call();
  EXPECT_EQ(w.coins->GetCoinsCount(), 25);
  EXPECT_TRUE(w.manager->IsClaimed(0));
  EXPECT_EQ(ListRig::LookOf(rig.Row(0)), ListRig::Look::Done);
  // Goes past the hidden button straight to the claim, so the claim itself has to turn down a
  // quest already claimed.
  rig.screen->OnClaim({}, 0);
  EXPECT_EQ(w.coins->GetCoinsCount(), 25);
}

TEST(QuestList, TheTimerShowsTheCountdownAndCloseHides) {
  QuestWorld w(Three());
  // 90000 s is 25 hours. One second later 89999 s are left, 24 hours and 3599 s, so the text must
  // read 24:59:59 and not roll over into days. Set before Start, which takes the period from it.
  w.refreshTime = 90000;
  w.Start();
  ListRig rig;
  w.watcher->Watch(GlobalEvents::GlobalQuestsHidden).Watch(GlobalEvents::RequestClickSound);
  GlobalEvents::RequestGlobalQuestsShow.Call();
  w.Seconds(1);
  EXPECT_EQ(rig.screen->timer->GetText(), "24:59:59");
  rig.screen->Click_Close();
  // Whether the screen is hidden is checked a frame after the click.
  w.host->Step();
  EXPECT_FALSE(rig.screen->IsShown());
  EXPECT_EQ(w.Count(GlobalEvents::GlobalQuestsHidden), 1);
  EXPECT_EQ(w.Count(GlobalEvents::RequestClickSound), 1);
}

TEST(MissionButton, LightsAKnobPerCompletedQuestAndCountsDownWhileTheLobbyScreenShows) {
  QuestWorld w(Three());
  w.Start();
  // Progress is made before the button exists, so the knobs must come from the manager's state and
  // not from events heard along the way.
  w.Progress(QuestType::Jump, 10);
  w.Progress(QuestType::CompleteLevel);
  eng::GameObject* object = Ui("Missions", nullptr);
  // Held inactive until the knobs and the time text are in place.
  object->SetActive(false);
  auto* button = object->AddComponent<MissionButton>();
  for (int i = 0; i < 3; ++i) {
    auto* knob = With<MissionButtonProgress>("Slot " + std::to_string(i), object);
    knob->knob = Ui("Knob", knob->GetGameObject());
    button->missionsProgress.emplace_back(knob);
  }
  eng::GameObject* text = Ui("Time", object);
  text->AddComponent<eng::RichText>();
  button->timeText = text->AddComponent<Kestrin::UI::BaseMeshText>();
  object->SetActive(true);
  Zarvik::Lobby::LobbyEvents::StartLobbyScreenShown.Call();
  std::vector<bool> lit;
  for (const auto& k : button->missionsProgress) lit.push_back(k->knob->IsActiveSelf());
  // Quests 0 and 2 are done: two knobs lit, in slot order.
  EXPECT_EQ(lit, (std::vector<bool>{true, true, false}));
  w.Seconds(1);
  EXPECT_EQ(text->GetComponent<eng::RichText>()->GetText(), "00:59:59");
  Zarvik::Lobby::LobbyEvents::StartLobbyScreenHidden.Call();
  // The manager's countdown runs on to 00:59:58, but the text must stay as it was: a hidden lobby
  // stops the button from following it.
  w.Seconds(1);
  EXPECT_EQ(text->GetComponent<eng::RichText>()->GetText(), "00:59:59");
  w.watcher->Watch(GlobalEvents::RequestGlobalQuestsShow);
  button->Click_OpenQuests();
  EXPECT_EQ(w.Count(GlobalEvents::RequestGlobalQuestsShow), 1);
}

TEST(QuestBadge, PulsesWhileAQuestWaitsToBeClaimed) {
  QuestWorld w(Three());
  w.Start();
  eng::GameObject* object = Ui("Badge", nullptr);
  object->SetActive(false);
  auto* badge = object->AddComponent<QuestRefreshedNotifications>();
  badge->notification = With<Kestrin::Core::Base>("Dot", object);
  object->SetActive(true);
  w.host->Step();
  // With nothing to claim, the badge switches off its own object. It therefore has to keep hearing
  // events while inactive, or the lobby event below could not bring it back.
  EXPECT_FALSE(object->IsActiveSelf());
  w.Progress(QuestType::Fall, 2);
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_TRUE(object->IsActiveSelf());
  EXPECT_TRUE(badge->notification->IsAnySequenceRunning());
  w.manager->MarkAsClaimed(1);
  // Closing the quest list makes the badge look again, and the claim just marked leaves nothing
  // waiting.
  GlobalEvents::GlobalQuestsHidden.Call();
  EXPECT_FALSE(object->IsActiveSelf());
}

}  // namespace
}  // namespace quest_screens_test

namespace quest_screens_test {
namespace {

TEST(SingleQuestTracker, IsHiddenAtOnceAtTheLevelsEndAndNeverShownByTheCountdown) {
  QuestWorld w(Three());
  w.Start();
  eng::GameObject* canvas = Ui("Canvas", nullptr);
  canvas->SetActive(false);
  eng::GameObject* object = Ui("Tracker", canvas);
  auto* tracker = object->AddComponent<Zarvik::SingleQuestTrackerScreen>();
  eng::GameObject* holder = Ui("Holder", object);
  // An offset other than zero, so the remembered start position can be told from a default one. It
  // is set before activation, since the check follows that directly.
  eng::GetRectTransform(holder)->SetAnchoredPosition({12, -40});
  tracker->holder = eng::GetRectTransform(holder);
  canvas->AddComponent<Kestrin::UI::CanvasManager>();
  canvas->SetActive(true);
  EXPECT_EQ(tracker->GetHolderInitialPosition(), (eng::Vector2{12, -40}));
  Kestrin::Events::CountdownStart.Call();
  EXPECT_FALSE(tracker->IsShown());
  // Shown first, so that the hiding below has something to change.
  tracker->InstantShow();
  GameEvents::GameSucceed.Call();
  // No frame is stepped after the event, so a hide that faded out over time would fail here.
  EXPECT_FALSE(tracker->IsShown());
}

}  // namespace
}  // namespace quest_screens_test
