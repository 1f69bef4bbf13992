// The quest manager on the fake clock and the in-memory store: what is chosen, stored and told at a first
// start, at restarts before and after the deadline, at refreshes with finished and repeatable quests, at
// progress and claims, and what becomes of a record or a deadline that does not fit.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/quests/quest_manager.h"
#include "tests/game/quests/quest_world.h"

namespace quest_test {
namespace {

std::vector<Quest> Six() {
  return {MakeQuest(QuestType::Jump, 2),          MakeQuest(QuestType::Fall, 1),
          MakeQuest(QuestType::CompleteLevel, 3), MakeQuest(QuestType::ContactObstacle, 1),
          MakeQuest(QuestType::DropDownEnemies, 1), MakeQuest(QuestType::CollectCrystals, 5)};
}

TEST(QuestManager, AFirstStartChoosesTheFirstQuestsTwiceAndStoresTheRecordAndADeadline) {
  QuestWorld w(Six());
  w.Start();
  EXPECT_EQ(w.Record(),
            R"({"active":[0,1,2],"claimed":[{"index":0,"claimed":false},{"index":1,"claimed":false},{"index":2,"claimed":false}],"values":[0,0,0,0,0,0]})");
  EXPECT_EQ(w.Deadline(), "01/01/2026 01:00:00");
  // Once for the missing record, once for the missing deadline.
  EXPECT_EQ(w.Count(Zarvik::Game::GameEvents::OnRefreshQuestUI), 2);
  EXPECT_EQ(w.manager->GetActiveIndices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(w.manager->GetFirstAvailableQuest(), &w.control.quests[0]);
}

TEST(QuestManager, ARestartKeepsTheSetBeforeTheDeadlineAndRefreshesItAfter) {
  struct Case {
    int secondsLater;
    bool refreshed;
    const char* deadline;
  };
  for (const Case c : {Case{3599, false, "01/01/2026 01:00:00"}, Case{3600, true, "01/01/2026 02:00:00"},
                       Case{5000, true, "01/01/2026 02:23:20"}}) {
    SCOPED_TRACE(c.secondsLater);
    QuestWorld w(Six());
    w.Start();
    w.Progress(QuestType::Jump);     // 1 of 2: in progress
    w.Progress(QuestType::Fall);     // done
    w.now += c.secondsLater * 1000LL;
    w.Start();
    EXPECT_EQ(w.Deadline(), c.deadline);
    if (c.refreshed) {
      // The unfinished quest lost its progress; the finished one is not offered again.
      EXPECT_EQ(w.manager->GetActiveIndices(), (std::vector<int>{0, 2, 3}));
      EXPECT_EQ(w.manager->GetCurrentProgress(0), 0);
      EXPECT_EQ(w.Count(Zarvik::Game::GameEvents::OnRefreshQuestUI), 1);
    } else {
      EXPECT_EQ(w.manager->GetActiveIndices(), (std::vector<int>{0, 1, 2}));
      EXPECT_EQ(w.manager->GetCurrentProgress(0), 1);
      EXPECT_EQ(w.Count(Zarvik::Game::GameEvents::OnRefreshQuestUI), 0);
    }
  }
}

TEST(QuestManager, TheTimerRefreshesWhileRunningAndKeepsTickingAfterwards) {
  QuestWorld w(Six());
  w.refreshTime = 3;
  w.Start();
  std::vector<std::string> ticks;
  struct Listener {
    std::vector<std::string>* out;
    void On(std::string t) { out->push_back(t); }
  } listener{&ticks};
  w.manager->OnTimeTick += Kestrin::Bind<&Listener::On>(&listener);
  w.Progress(QuestType::Fall);  // quest 1 done, so the next set skips it
  w.Seconds(3);
  // The new period's ticker tells its first time left at once.
  EXPECT_EQ(ticks, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:03"}));
  EXPECT_EQ(w.manager->GetActiveIndices(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(w.Deadline(), QuestWorld::At(w.now + 3000));
  // The ticker the completion started lives on and completes the next period too.
  EXPECT_TRUE(w.manager->GetDateObserver()->IsTicking());
  w.Seconds(3);
  EXPECT_EQ(w.Deadline(), QuestWorld::At(w.now + 3000));
  EXPECT_EQ(ticks.size(), 6u);
  w.manager->OnTimeTick -= Kestrin::Bind<&Listener::On>(&listener);
}

TEST(QuestManager, TheTimeLeftShowsTotalHours) {
  struct Case {
    long long seconds;
    const char* text;
  };
  for (const Case c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3661, "01:01:01"}, Case{86399, "23:59:59"},
                       Case{25 * 3600 + 3, "25:00:03"}, Case{100 * 3600, "100:00:00"}}) {
    EXPECT_EQ(QuestManager::FormatTimeLeft(TimeSpan(c.seconds)), c.text);
  }
}

TEST(QuestManager, ARefreshSkipsFinishedQuestsAndStartsRepeatablesOnlyWhenAllAreFinished) {
  // Quests 0 and 1 finished, 2 half way: 2 starts over and the next three unfinished are chosen.
  {
    QuestWorld w(Six());
    w.Start();
    w.Progress(QuestType::Jump, 2);
    w.Progress(QuestType::Fall);
    w.Progress(QuestType::CompleteLevel);
    w.now += 3600 * 1000LL;
    w.Start();
    EXPECT_EQ(w.manager->GetActiveIndices(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(w.manager->GetCurrentProgress(2), 0);
  }
  // Every quest finished, only quest 1 repeatable: it alone comes back, at 0.
  {
    QuestWorld w({MakeQuest(QuestType::Jump, 1), MakeQuest(QuestType::Fall, 1, 10, true)});
    w.Start();
    w.Progress(QuestType::Jump);
    w.Progress(QuestType::Fall);
    w.now += 3600 * 1000LL;
    w.Start();
    EXPECT_EQ(w.Record(), R"({"active":[1],"claimed":[{"index":1,"claimed":false}],"values":[1,0]})");
    // Nothing repeatable and all finished: the set stays empty and progress changes nothing.
    w.Progress(QuestType::Fall);
    w.now += 3600 * 1000LL;
    w.control.quests[1].isRepeatable = false;
    w.Start();
    EXPECT_TRUE(w.manager->GetActiveIndices().empty());
    const std::string before = w.Record();
    w.Progress(QuestType::Jump);
    EXPECT_EQ(w.Record(), before);
    EXPECT_EQ(w.manager->GetFirstAvailableQuest(), nullptr);
  }
}

TEST(QuestManager, ProgressAdvancesEveryActiveQuestOfTheTypeAndKeepsCountingPastTheTarget) {
  QuestWorld w({MakeQuest(QuestType::Jump, 2), MakeQuest(QuestType::Fall, 1), MakeQuest(QuestType::Jump, 3)});
  w.Start();
  std::vector<int> completedOrder;
  struct Listener {
    std::vector<int>* out;
    void On(int i) { out->push_back(i); }
  } listener{&completedOrder};
  Zarvik::Game::GameEvents::OnQuestCompleted += Kestrin::Bind<&Listener::On>(&listener);

  // No active quest of the type: nothing written, nothing told.
  w.Store().DeleteKey(QuestManager::saveDataKey);
  w.Progress(QuestType::SkinsUnlock);
  EXPECT_FALSE(w.Store().HasKey(QuestManager::saveDataKey));

  w.Progress(QuestType::Jump, 2);
  EXPECT_EQ(completedOrder, (std::vector<int>{0}));
  EXPECT_EQ(w.Record(), R"({"active":[0,1,2],"claimed":[{"index":0,"claimed":false},{"index":1,"claimed":false},{"index":2,"claimed":false}],"values":[2,0,2]})");
  // One past the target: counted, stored and told again, in active order.
  w.Progress(QuestType::Jump);
  EXPECT_EQ(completedOrder, (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(w.manager->GetCurrentProgress(0), 3);
  EXPECT_EQ(w.manager->GetCompletedQuestsCount(), 2);
  EXPECT_EQ(w.manager->GetFirstAvailableQuest(), &w.control.quests[1]);
  // Saturates rather than wrapping to a negative count.
  w.Progress(QuestType::Jump, INT_MAX);
  EXPECT_EQ(w.manager->GetCurrentProgress(0), INT_MAX);
  EXPECT_TRUE(w.manager->IsCompleted(0));
  Zarvik::Game::GameEvents::OnQuestCompleted -= Kestrin::Bind<&Listener::On>(&listener);
}

TEST(QuestManager, QuestsAreKnownByIdentityNotByValue) {
  QuestWorld w({MakeQuest(QuestType::Jump, 1), MakeQuest(QuestType::Jump, 1)});
  w.Start();
  EXPECT_EQ(w.manager->GetIndex(&w.control.quests[1]), 1);
  const Quest copy = w.control.quests[1];
  EXPECT_EQ(w.manager->GetIndex(&copy), -1);
}

TEST(QuestManager, AClaimIsMarkedOnceAndOnlyForACompletedActiveQuest) {
  QuestWorld w({MakeQuest(QuestType::Jump, 1), MakeQuest(QuestType::Fall, 1), MakeQuest(QuestType::CompleteLevel, 1),
                MakeQuest(QuestType::ContactObstacle, 1)});
  w.Start();
  w.Progress(QuestType::Jump);
  EXPECT_TRUE(w.manager->RequestFocus());
  // Not completed, not active: nothing.
  for (int index : {1, 3, -1, 99}) {
    w.manager->MarkAsClaimed(index);
    EXPECT_FALSE(w.manager->IsClaimed(index));
  }
  EXPECT_EQ(w.Count(Zarvik::Game::GameEvents::QuestClaimed), 0);
  w.manager->MarkAsClaimed(0);
  w.manager->MarkAsClaimed(0);
  EXPECT_TRUE(w.manager->IsClaimed(0));
  EXPECT_EQ(w.Count(Zarvik::Game::GameEvents::QuestClaimed), 1);
  EXPECT_FALSE(w.manager->RequestFocus());
  EXPECT_EQ(w.Record(), R"({"active":[0,1,2],"claimed":[{"index":0,"claimed":true},{"index":1,"claimed":false},{"index":2,"claimed":false}],"values":[1,0,0,0]})");
}

TEST(QuestManager, ARecordThatDoesNotFitIsDroppedAndTheSetChosenAfresh) {
  struct Case {
    const char* name;
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {"not JSON", "{\"active\":[0,", R"({"active":[0,1],"claimed":[{"index":0,"claimed":false},{"index":1,"claimed":false}],"values":[0,0,0]})"},
      {"a quest the collection lost", R"({"active":[1,7],"claimed":[{"index":1,"claimed":false},{"index":7,"claimed":false}],"values":[0,1,0,0,0,0,0,0]})",
       R"({"active":[0,2],"claimed":[{"index":0,"claimed":false},{"index":2,"claimed":false}],"values":[0,1,0]})"},
      {"claims that disagree", R"({"active":[0,1],"claimed":[{"index":1,"claimed":true}],"values":[0,0,0]})",
       R"({"active":[0,1],"claimed":[{"index":0,"claimed":false},{"index":1,"claimed":false}],"values":[0,0,0]})"},
      // Fewer claim marks than active quests could never be claimed into.
      {"missing fields", R"({"active":[2]})", R"({"active":[0,1],"claimed":[{"index":0,"claimed":false},{"index":1,"claimed":false}],"values":[0,0,0]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestWorld w({MakeQuest(QuestType::Jump, 1), MakeQuest(QuestType::Fall, 1), MakeQuest(QuestType::CompleteLevel, 1)});
    w.questsLimit = 2;
    w.Start(false);
    w.Store().SetString(QuestManager::saveDataKey, c.stored);
    w.Store().SetString(QuestManager::dateObserverKey, QuestWorld::At(w.now + 60000));
    w.CreateManager();
    EXPECT_EQ(w.Record(), c.expected);
    EXPECT_EQ(w.host->Logs().Count(eng::LogType::Error), 1);
  }
}

TEST(QuestManager, ADeadlineThatDoesNotFitTheClockIsMended) {
  struct Case {
    const char* name;
    std::string stored;
    long long refreshAfter;  // seconds from now at which the set refreshes
    bool refreshedAtStart;
  };
  const std::int64_t now = kStart;
  const Case cases[] = {
      {"unreadable", "2026-01-01T00:00:00Z", 3600, true},
      // The clock went back two days: the deadline is brought to one period from now.
      {"two days ahead", QuestWorld::At(now + 2 * 86400 * 1000LL), 3600, false},
      {"within one period", QuestWorld::At(now + 1800 * 1000LL), 1800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestWorld w(Six());
    w.Start();
    w.Progress(QuestType::Jump);
    w.Store().SetString(QuestManager::dateObserverKey, c.stored);
    w.Start();
    EXPECT_EQ(w.manager->GetCurrentProgress(0), c.refreshedAtStart ? 0 : 1);
    EXPECT_EQ(w.Deadline(), QuestWorld::At(now + c.refreshAfter * 1000));
  }
  // The clock a year ahead: one refresh at start, one new deadline.
  QuestWorld w(Six());
  w.Start();
  w.now += 365LL * 86400 * 1000;
  w.Start();
  EXPECT_EQ(w.Count(Zarvik::Game::GameEvents::OnRefreshQuestUI), 1);
  EXPECT_EQ(w.Deadline(), QuestWorld::At(w.now + 3600 * 1000));
}

TEST(QuestManager, ARefreshTimeBelowOneSecondIsReadAsOneSecond) {
  QuestWorld w(Six());
  w.refreshTime = 0;
  w.Start();
  EXPECT_EQ(w.Deadline(), QuestWorld::At(w.now + 1000));
  EXPECT_EQ(w.host->Logs().Count(eng::LogType::Error), 1);
  w.Seconds(1);
  EXPECT_EQ(w.Deadline(), QuestWorld::At(w.now + 1000));
}

TEST(QuestManager, TheTimerRefreshWritesTheSetAndTheDeadlineInOneGroup) {
  QuestWorld w(Six());
  w.refreshTime = 2;
  w.Start();
  w.Progress(QuestType::Fall);
  struct Spy {
    QuestWorld* w;
    std::vector<std::string> seen;
    // Told inside the refresh, before its group closes: the kept deadline is still the old one.
    void On() {
      const auto& kept = w->Store().Values();
      const auto it = kept.find(QuestManager::dateObserverKey);
      seen.push_back(it == kept.end() ? "" : std::get<std::string>(it->second));
    }
  } spy{&w, {}};
  const std::string oldDeadline = w.Deadline();
  Zarvik::Game::GameEvents::OnRefreshQuestUI += Kestrin::Bind<&Spy::On>(&spy);
  w.Seconds(2);
  Zarvik::Game::GameEvents::OnRefreshQuestUI -= Kestrin::Bind<&Spy::On>(&spy);
  ASSERT_EQ(spy.seen.size(), 1u);
  EXPECT_EQ(spy.seen[0], oldDeadline);
  EXPECT_NE(w.Deadline(), oldDeadline);
  EXPECT_EQ(w.manager->GetActiveIndices(), (std::vector<int>{0, 2, 3}));
}

TEST(QuestManager, TheMetaBranchUsesItsOwnCollection) {
  QuestWorld w(Six());
  w.meta.quests = {MakeQuest(QuestType::BuildConstructions, 1)};
  w.branch = Zarvik::Global::ABBranch::metaBranch;
  w.Start();
  EXPECT_EQ(w.manager->GetCollection(), &w.meta);
  EXPECT_EQ(w.Record(), R"({"active":[0],"claimed":[{"index":0,"claimed":false}],"values":[0]})");
}

}  // namespace
}  // namespace quest_test
