/*
 * Each test queues key, mouse and touch reports on a scripted source, runs host.Step() to take the
 * frame's snapshot, then reads the result through Input's static queries. Edges, touches and press
 * positions change only when a frame is stepped, while the current mouse position can be read
 * straight after the report. The fixture builds a new host and source for each test, but inside a
 * test the held state carries over from frame to frame, so the order of reports and steps is part
 * of what is checked.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/scripted_input.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Input;
using eng::Key;
using eng::TouchPhase;
using eng::Vector2;

class InputTest : public ::testing::Test {
 protected:
  eng::TestHost host;
  // Must stay declared after host: it is built from the host's engine, and members are destroyed
  // in reverse order, so the engine outlives the source.
  eng::ScriptedInput input{host.GetEngine()};
};

// The three flags are independent. A tap inside one frame gives {false, true, true}, so down does
// not imply held at the snapshot.
struct Edges {
  bool held, down, up;
};

void ExpectKey(Key key, Edges e) {
  EXPECT_EQ(Input::GetKey(key), e.held) << "held";
  EXPECT_EQ(Input::GetKeyDown(key), e.down) << "down";
  EXPECT_EQ(Input::GetKeyUp(key), e.up) << "up";
}
void ExpectMouse(Edges e) {
  EXPECT_EQ(Input::GetMouseButton(), e.held) << "held";
  EXPECT_EQ(Input::GetMouseButtonDown(), e.down) << "down";
  EXPECT_EQ(Input::GetMouseButtonUp(), e.up) << "up";
}

TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
  // What happens before each frame, and the state that frame reads.
  struct Step {
    const char* what;
    int action;  // 0 nothing, 1 press, 2 release, 3 press and release, 4 a repeated press
    Edges edges;
  };
  // The rows form one continuous story on a single host, not separate cases. "Still held" passes
  // only because the row before it pressed and nothing released, so inserting or moving a row
  // changes what the later ones must expect.
  const Step steps[] = {
      {"nothing yet", 0, {false, false, false}},
      {"pressed", 1, {true, true, false}},
      {"still held", 0, {true, false, false}},
      {"a platform repeat is not a new press", 4, {true, false, false}},
      {"released", 2, {false, false, true}},
      {"nothing after the release", 0, {false, false, false}},
      {"a tap within one frame shows both edges", 3, {false, true, true}},
      {"and then nothing", 0, {false, false, false}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.action) {
      // Actions 1 and 4 send the same reports. Only the state before them differs: in the repeat
      // row the key and button are already held, so no second down edge may appear.
      case 1: case 4: input.KeyDown(Key::Space); input.PressMouse({5, 5}); break;
      case 2: input.KeyUp(Key::Space); input.ReleaseMouse({5, 5}); break;
      case 3:
        input.KeyDown(Key::Space);
        input.KeyUp(Key::Space);
        input.PressMouse({5, 5});
        input.ReleaseMouse({5, 5});
        break;
      default: break;
    }
    // Reports wait for the frame's snapshot.
    if (s.action != 0 && s.action != 4) {
      // This reads the previous frame's snapshot, so it holds only while no row with action 1, 2
      // or 3 directly follows a frame that had a down edge. Such a row would still see that older
      // edge here.
      EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    }
    host.Step();
    ExpectKey(Key::Space, s.edges);
    ExpectMouse(s.edges);
    ExpectKey(Key::Escape, {false, false, false});  // other keys are untouched
  }
}

TEST_F(InputTest, MousePositionIsImmediateAndResetClearsEverything) {
  input.PressMouse({12, 34});
  // No frame has been stepped yet, so this value can only come from the report itself.
  EXPECT_EQ(Input::MousePosition(), (Vector2{12, 34}));
  input.KeyDown(Key::W);
  input.TouchDown(3, {1, 1});
  host.Step();
  // Reset takes effect at once: the reads below follow it without another Step, although the
  // button, key and finger were all held in the last snapshot.
  Input::Reset();
  EXPECT_EQ(Input::MousePosition(), (Vector2{}));
  EXPECT_FALSE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::Count));  // out of range reads as not held
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  // Walks the enum as consecutive values from 0 to Count - 1. Two keys sharing a name would fail,
  // because one name can map back to only one of them.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    EXPECT_EQ(eng::KeyFromName(eng::KeyName(key)), key) << eng::KeyName(key);
  }
  EXPECT_EQ(eng::KeyName(Key::Escape), "Escape");
  EXPECT_EQ(eng::KeyFromName("NoSuchKey"), Key::Unknown);
}

TEST_F(InputTest, TouchPhasesAndDeltasPerFinger) {
  input.TouchDown(7, {100, 100});
  host.Step();
  // ASSERT rather than EXPECT, because GetTouch throws for an index past the last touch and would
  // hide the real failure.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).delta, (Vector2{}));

  input.TouchDown(2, {500, 500});  // a second finger, listed after the first
  input.TouchMove(7, {110, 95});
  host.Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the position in the previous frame: 110 - 100 = 10 and 95 - 100 =
  // -5.
  EXPECT_EQ(Input::GetTouch(0).delta, (Vector2{10, -5}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  input.TouchMove(2, {520, 500});
  host.Step();
  // Finger 7 sent no report for this frame. It stays listed, but its phase falls back to
  // Stationary and its delta to zero instead of repeating the last move.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).delta, (Vector2{}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).delta, (Vector2{20, 0}));

  input.TouchUp(7, {112, 95});
  input.TouchMove(99, {1, 1});  // a finger that is not down is ignored
  host.Step();
  // A lifted finger is still listed for the frame in which it ends, so 7 and 2 make two touches.
  // Finger 99 adds none.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{112, 95}));
  // The up report carries a position too, so the last bit of travel counts: 112 - 110 = 2. The
  // phase is Ended even though the finger also moved.
  EXPECT_EQ(Input::GetTouch(0).delta, (Vector2{2, 0}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  host.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  // With finger 7 gone, finger 2 slides from index 1 to index 0. An index is therefore valid for
  // one frame only, and following a finger across frames needs its fingerId.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

// Down and up arrive before the same snapshot, yet each phase gets a frame of its own: the end is
// held back by one frame, so a reader polling once a frame sees the touch begin. It takes three
// steps in all until the list is empty.
TEST_F(InputTest, AFingerLiftedInTheFrameItLandedBeginsThenEnds) {
  input.TouchDown(1, {10, 10});
  input.TouchUp(1, {10, 10});
  host.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  host.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  host.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, APressThatMovesWithinOneFrameKeepsWhereItWentDown) {
  input.PressMouse({10, 20});
  input.MoveMouse({90, 20});
  input.TouchDown(4, {10, 20});
  input.TouchMove(4, {90, 20});
  host.Step();
  EXPECT_EQ(Input::MousePosition(), (Vector2{90, 20}));
  EXPECT_EQ(Input::MousePressPosition(), (Vector2{10, 20}));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // A touch that lands and moves before its first snapshot still reports Began, not Moved, with
  // its newest position. Only pressPosition remembers the landing point.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{90, 20}));
  EXPECT_EQ(Input::GetTouch(0).pressPosition, (Vector2{10, 20}));

  // Kept for as long as the press lasts; a move while held, or a second down without an up, is no new press.
  input.MoveMouse({95, 25});
  input.PressMouse({99, 25});
  input.TouchDown(4, {95, 25});
  host.Step();
  EXPECT_EQ(Input::MousePressPosition(), (Vector2{10, 20}));
  EXPECT_EQ(Input::GetTouch(0).pressPosition, (Vector2{10, 20}));

  // The press snapshot waits for the frame, like the button's edges.
  input.ReleaseMouse({95, 25});
  // Release and press fall within one frame, and the up between them is what makes this a new
  // press, unlike the repeated PressMouse above.
  input.PressMouse({50, 50});
  EXPECT_EQ(Input::MousePressPosition(), (Vector2{10, 20}));
  host.Step();
  EXPECT_EQ(Input::MousePressPosition(), (Vector2{50, 50}));
}

TEST_F(InputTest, AttachingTwiceSnapshotsOnce) {
  eng::ScriptedInput second{host.GetEngine()};
  input.KeyDown(Key::A);
  host.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::A));  // a second snapshot in the same frame would clear the edge
}

}  // namespace
