/*
 * Drives the SDK's one static Api object through listeners, start-up, opening and closing, and
 * checks what reaches the listeners, the log and the store. Listeners write words into calls, so a
 * single comparison shows who was called, in what order and with which arguments. Opening after
 * Initialize also stores MetaTutorial, the flag MetaManager::Tutorial answers from.
 */
#include "meta/orlesk_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_host.h"
#include "meta/meta_manager.h"

namespace {

using Orlesk::Meta::OrleskSDK;

class OrleskSdkTest : public ::testing::Test {
 protected:
  Zarvik::Testing::GameHost host;
  // Api outlives a test, while host and calls are made anew for each. The listeners capture the
  // fixture, so none may be called after its test ends.
  OrleskSDK& sdk = OrleskSDK::Api;
  std::vector<std::string> calls;
};

TEST_F(OrleskSdkTest, BeforeInitializeOpeningIsRefusedAndAnEarlyListenerIsLoggedButKept) {
  sdk.AddOnMetaCloseListener([this] { calls.push_back("early"); });
  sdk.OpenMeta();
  // One error comes from adding the listener and one from OpenMeta.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "before Initialize"), 2);
  EXPECT_FALSE(host.Store().HasKey("MetaTutorial"));
  EXPECT_TRUE(MetaManager::Tutorial());
  EXPECT_FALSE(sdk.IsMetaOpen());

  // The early listener was kept: after start-up a return from the rooms calls it, then the later one.
  sdk.Initialize();
  sdk.AddOnMetaCloseListener([this] { calls.push_back("late"); });
  sdk.OpenMeta();
  sdk.CloseMeta();
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(OrleskSdkTest, TheRoomsReportsCallTheirListsInTheOrderOfAddingWithTheirArguments) {
  // Added before Initialize: logged once per call, and heard all the same.
  sdk.AddOnPassiveEarningsReceived([this](int amount) { calls.push_back("earn1:" + std::to_string(amount)); });
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "AddOnPassiveEarningsReceived called before Initialize"), 1);
  sdk.Initialize();
  sdk.AddOnPassiveEarningsReceived([this](int amount) {
    // This runs on each report: the report of 40 adds one earn3 and the report of -5 adds another,
    // which is not heard within this test.
    calls.push_back("earn2:" + std::to_string(amount));
    // Added while the list is called: heard from the next report on.
    sdk.AddOnPassiveEarningsReceived([this](int a) { calls.push_back("earn3:" + std::to_string(a)); });
  });
  sdk.AddOnItemUnlockedListener(
      [this](const std::string& room, int count) { calls.push_back("item1:" + room + ":" + std::to_string(count)); });
  sdk.AddOnItemUnlockedListener(
      [this](const std::string& room, int count) { calls.push_back("item2:" + room + ":" + std::to_string(count)); });
  sdk.AddOnRoomCompletedListener([this](const std::string& room) { calls.push_back("room1:" + room); });
  sdk.AddOnRoomCompletedListener([this](const std::string& room) { calls.push_back("room2:" + room); });

  sdk.RaisePassiveEarningsReceived(40);
  sdk.RaiseItemUnlocked("kitchen", 3);
  sdk.RaiseRoomCompleted("kitchen");
  EXPECT_EQ(calls, (std::vector<std::string>{"earn1:40", "earn2:40", "item1:kitchen:3", "item2:kitchen:3",
                                             "room1:kitchen", "room2:kitchen"}));
  calls.clear();
  sdk.RaisePassiveEarningsReceived(-5);
  EXPECT_EQ(calls, (std::vector<std::string>{"earn1:-5", "earn2:-5", "earn3:-5"}));
  // Without a text, Count takes in all errors: the one from before Initialize is still the only
  // one.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 1);
}

TEST_F(OrleskSdkTest, OpeningMarksTheMetaAsSeenForGood) {
  sdk.Initialize();
  sdk.Initialize();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_TRUE(MetaManager::Tutorial());
  sdk.OpenMeta();
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(host.Store().GetInt("MetaTutorial", -1), 1);
  EXPECT_FALSE(MetaManager::Tutorial());
  sdk.CloseMeta();
  EXPECT_FALSE(MetaManager::Tutorial());
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(OrleskSdkTest, TutorialReadsTheStoredFlagAfresh) {
  // Only a stored 0 means the tutorial is still due; any other value tried here, negative ones
  // too, counts as seen.
  const std::vector<std::pair<int, bool>> cases = {{0, true}, {1, false}, {2, false}, {-1, false}};
  for (const auto& [stored, tutorial] : cases) {
    SCOPED_TRACE(stored);
    host.Store().SetInt("MetaTutorial", stored);
    EXPECT_EQ(MetaManager::Tutorial(), tutorial);
  }
}

TEST_F(OrleskSdkTest, CloseListenersRunInOrderOnEachReturnAndOnlyWhenTheRoomsWereOpen) {
  sdk.Initialize();
  sdk.AddOnMetaCloseListener([this] { calls.push_back("a"); });
  sdk.AddOnMetaCloseListener([this] {
    // The size is 2 only on the first return. On the second it is 4 by this point, so "c" is added
    // once.
    calls.push_back("b");
    // Added during a return: heard from the next one on.
    if (calls.size() == 2) sdk.AddOnMetaCloseListener([this] { calls.push_back("c"); });
  });
  sdk.CloseMeta();  // not open: nothing
  EXPECT_TRUE(calls.empty());
  sdk.OpenMeta();
  sdk.CloseMeta();
  // The rooms are closed by now, so this second call must add nothing to the list.
  sdk.CloseMeta();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  sdk.OpenMeta();
  sdk.CloseMeta();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b", "c"}));
}

}  // namespace
