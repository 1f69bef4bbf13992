/*
 * Checks how InputManager turns a static pointer flag into down, stay and up events. Tests write
 * the flag, step the host one frame at a time, and compare a log of events stamped with their
 * frame number. The flag and the axes are static and can be used without a manager, but events are
 * raised only while an enabled manager gets frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/events/events.h"
#include "framework/events/subscriptions.h"
#include "framework/input/input_manager.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::InputManager;

/// The pointer events, each as "<frame> <event>".
struct PointerEvents {
  std::vector<std::string> raised;
  // The frame number is read at the moment of the raise, so the log shows when an event came as
  // well as which one.
  void Note(const char* what) { raised.push_back(std::to_string(eng::Time::frameCount()) + " " + what); }
  void OnDown() { Note("PointerDown"); }
  void OnStay() { Note("PointerStay"); }
  void OnUp() { Note("PointerUp"); }
};

class InputManagerTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the host is up and events exists before
  // its address is bound.
  InputManagerTest() {
    listening.Add(Kestrin::Events::PointerDown, Kestrin::Bind<&PointerEvents::OnDown>(&events))
        .Add(Kestrin::Events::PointerStay, Kestrin::Bind<&PointerEvents::OnStay>(&events))
        .Add(Kestrin::Events::PointerUp, Kestrin::Bind<&PointerEvents::OnUp>(&events));
  }

  InputManager* AddManager() { return eng::CreateGameObject("Input")->AddComponent<InputManager>(); }
  /// One frame per entry, with the pointer flag written before the frame runs.
  void Frames(const std::vector<bool>& pointerDown) {
    for (bool down : pointerDown) {
      // Each entry costs exactly one frame, so with a fresh host the first entry is seen in frame
      // 1.
      InputManager::SetIsPointerDown(down);
      host.Step();
    }
  }

  Kestrin::FrameworkHost host;
  PointerEvents events;
  Kestrin::SubscriptionSet listening;  // last, so it leaves before `events` goes
};

TEST_F(InputManagerTest, ThePointerFlagBecomesDownStayAndUpEvents) {
  struct Case {
    const char* name;
    std::vector<bool> pointerDown;
    std::vector<std::string> raised;
  };
  // Frames in which the flag stays up leave no entry: in "two taps" the second false is frame 3,
  // so the log goes from 2 to 4.
  const std::vector<Case> cases = {
      {"held three frames", {true, true, true, false},
       {"1 PointerDown", "2 PointerStay", "3 PointerStay", "4 PointerUp"}},
      {"never down", {false, false, false}, {}},
      {"two taps", {true, false, false, true, false},
       {"1 PointerDown", "2 PointerUp", "4 PointerDown", "5 PointerUp"}},
      {"still held at the end", {false, true, true}, {"2 PointerDown", "3 PointerStay"}},
  };
  // Null only for the first case. Later cases destroy the previous manager first, since two
  // managers would both react to the one shared flag.
  InputManager* m = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager per case starts in PointerUp; frames are numbered from this case's start.
    if (m) eng::DestroyImmediate(m->GetGameObject());
    m = AddManager();
    events.raised.clear();
    // The frame count keeps growing from case to case, so it is subtracted below: with a start of
    // 4, "5 PointerDown" becomes "1 PointerDown".
    const auto start = eng::Time::frameCount();
    Frames(c.pointerDown);
    for (auto& e : events.raised) {
      const auto space = e.find(' ');
      e = std::to_string(std::stoll(e.substr(0, space)) - start) + e.substr(space);
    }
    EXPECT_EQ(events.raised, c.raised);
  }
}

TEST_F(InputManagerTest, APressAndReleaseBetweenTwoFramesRaisesNothing) {
  AddManager();
  host.Step();
  InputManager::SetIsPointerDown(true);
  // The manager looks at the flag once per frame, so it sees only the last value written before
  // the step, which is the same as before the press.
  InputManager::SetIsPointerDown(false);
  host.Step(3);
  EXPECT_TRUE(events.raised.empty());
}

TEST_F(InputManagerTest, WritersReturnTheirArgumentAndTheStateIsSharedWithoutAManager) {
  EXPECT_TRUE(InputManager::SetIsPointerDown(true));
  EXPECT_TRUE(InputManager::SetIsDraging(true));
  EXPECT_FLOAT_EQ(InputManager::SetHorizontal(-0.75f), -0.75f);
  EXPECT_FLOAT_EQ(InputManager::SetVertical(0.5f), 0.5f);
  EXPECT_TRUE(InputManager::IsPointerDown());
  EXPECT_TRUE(InputManager::IsDraging());
  EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), -0.75f);
  EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.5f);
  EXPECT_FALSE(InputManager::SetIsDraging(false));
  EXPECT_FALSE(InputManager::IsDraging());

  host.Step(3);  // no manager in the scene: the flag is kept but raises nothing
  EXPECT_TRUE(events.raised.empty());
  EXPECT_TRUE(InputManager::IsPointerDown());
}

TEST_F(InputManagerTest, EventsComeOnlyWhileAManagerRuns) {
  InputManager* m = AddManager();
  Frames({true});
  m->SetEnabled(false);
  // These are frames 2 to 4. The release in frame 3 goes unseen, so no up event comes, then or
  // later.
  Frames({true, false, true});
  EXPECT_EQ(events.raised, std::vector<std::string>{"1 PointerDown"});
  m->SetEnabled(true);  // the machine stayed in PointerStay meanwhile
  // Frame 5 finds the flag set and the machine still in its pressed state, so it raises a stay and
  // not a second down.
  Frames({true});
  eng::DestroyImmediate(m->GetGameObject());
  Frames({false, true});
  EXPECT_EQ(events.raised, (std::vector<std::string>{"1 PointerDown", "5 PointerStay"}));
  EXPECT_EQ(InputManager::GetInstance(), nullptr);
}

// Uses no fixture because it needs two hosts, one after the other. The inner scope ends the first
// run before the second begins.
TEST(InputManagerStateTest, ANewRunStartsWithNoPointerAndZeroAxes) {
  {
    Kestrin::FrameworkHost run;
    InputManager::SetIsPointerDown(true);
    InputManager::SetIsDraging(true);
    InputManager::SetHorizontal(1);
    InputManager::SetVertical(-1);
  }
  Kestrin::FrameworkHost next;
  EXPECT_FALSE(InputManager::IsPointerDown());
  EXPECT_FALSE(InputManager::IsDraging());
  EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.0f);
  EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.0f);
}

}  // namespace
