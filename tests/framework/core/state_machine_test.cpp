/*
 * Runs a table of cases against the state machine to fix the order of exit and enter, above all
 * when a hook itself asks for another switch. Each case builds a fresh Owner, puts it in a start
 * state, installs its reactions and performs one action. The states write each hook to the owner's
 * log, and the test compares that log and the final state with the table.
 */
#include "framework/core/state_machine.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kestrin::StateMachine;
using Kestrin::StateMachineState;

// An owner with four states A..D. Each state logs its hooks; a reaction makes one hook of one state
// switch once, as a game state does when its enter decides to move on.
struct Owner {
  // Each state keeps a pointer to its Owner, so an Owner must stay where it was built and not be
  // copied or moved.
  class OwnerState : public StateMachineState<Owner> {
   public:
    OwnerState(Owner* owner, char letter) : StateMachineState(owner), letter(letter) {}
    void OnEnter() override { Hook("enter", '+'); }
    void OnExit() override { Hook("exit", '-'); }
    void OnUpdate() override { Hook("update", '~'); }

   private:
    void Hook(const char* name, char kind) {
      // Entries are parted by one space and the first has none in front, giving text such as
      // "A.exit B.enter".
      host->log += std::string(host->log.empty() ? "" : " ") + letter + "." + name;
      const auto reaction = host->reactions.find({letter, kind});
      if (reaction == host->reactions.end()) return;
      // The target is read before the erase, which makes the iterator invalid.
      const char target = reaction->second;
      // Erased before the switch, because ChangeState can come back into Hook. A reaction still in
      // the map could then fire again, and two states that switch to each other would never
      // settle.
      host->reactions.erase(reaction);
      host->machine.ChangeState(host->StateOf(target));
    }
    char letter;
  };

  // Takes '0' for no state or a letter from 'A' to 'D'; another letter would index outside the
  // array.
  OwnerState* StateOf(char letter) { return letter == '0' ? nullptr : &states[static_cast<std::size_t>(letter - 'A')]; }
  char CurrentLetter() const {
    // The machine only gives a pointer, so the letter comes from its place in the array: the third
    // state has offset 2 and reads as 'C'.
    for (const auto& s : states)
      if (machine.Current() == &s) return static_cast<char>('A' + (&s - states.data()));
    return '0';
  }

  std::array<OwnerState, 4> states{OwnerState{this, 'A'}, OwnerState{this, 'B'}, OwnerState{this, 'C'},
                                   OwnerState{this, 'D'}};
  StateMachine<Owner, OwnerState> machine;
  std::string log;
  /// (state, '+' enter / '-' exit / '~' update) -> the state that hook switches to ('0' for none).
  std::map<std::pair<char, char>, char> reactions;
};

TEST(StateMachine, FollowsTheSwitchingRule) {
  struct Case {
    const char* title;
    char start;  // '0': no state yet
    /// "B+C": B's enter switches to C; "A-C": A's exit does; "A~B": A's update does.
    std::vector<const char*> reactions;
    char action;  // a letter or '0' switches there; 'u' runs Update
    const char* log;
    char current;
  };
  // An exit that switches replaces the pending target, while an enter that switches leaves the
  // state just entered. With B+C and B-D, a switch from A to B runs B's enter, which asks for C;
  // B's exit then asks for D instead, so C is never entered and D is the result.
  const Case cases[] = {
      {"first switch from none", '0', {}, 'A', "A.enter", 'A'},
      {"same state does nothing", 'A', {}, 'A', "", 'A'},
      {"exit, then enter", 'A', {}, 'B', "A.exit B.enter", 'B'},
      {"to none", 'A', {}, '0', "A.exit", '0'},
      {"none to none", '0', {}, '0', "", '0'},
      {"switch in enter leaves the entered state", 'A', {"B+C"}, 'B', "A.exit B.enter B.exit C.enter", 'C'},
      {"switches chained through enters", 'A', {"B+C", "C+D"}, 'B',
       "A.exit B.enter B.exit C.enter C.exit D.enter", 'D'},
      {"switch in enter to itself", 'A', {"B+B"}, 'B', "A.exit B.enter", 'B'},
      {"switch in enter back to the left state", 'A', {"B+A"}, 'B', "A.exit B.enter B.exit A.enter", 'A'},
      {"switch in exit replaces the target", 'A', {"A-C"}, 'B', "A.exit C.enter", 'C'},
      {"switch in exit to the target", 'A', {"A-B"}, 'B', "A.exit B.enter", 'B'},
      {"switch in exit to the state being left", 'A', {"A-A"}, 'B', "A.exit A.enter", 'A'},
      {"switch in exit to none", 'A', {"A-0"}, 'B', "A.exit", '0'},
      {"switch in exit, then in enter", 'A', {"A-C", "C+D"}, 'B', "A.exit C.enter C.exit D.enter", 'D'},
      {"switch in the new state's exit", 'A', {"B+C", "B-D"}, 'B', "A.exit B.enter B.exit D.enter", 'D'},
      {"update runs the current state", 'B', {}, 'u', "B.update", 'B'},
      {"switch in update", 'A', {"A~B"}, 'u', "A.update A.exit B.enter", 'B'},
      {"update without a state", '0', {}, 'u', "", '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Owner owner;
    // The start state is entered before the reactions exist, so this step cannot set one off, and
    // its log entry is cleared.
    owner.machine.ChangeState(owner.StateOf(c.start));
    owner.log.clear();
    // "B+C" becomes the key (B, +) with the value C. A case can hold one reaction per state and
    // hook, since a second would overwrite the first.
    for (const char* r : c.reactions) owner.reactions[{r[0], r[1]}] = r[2];
    if (c.action == 'u') {
      owner.machine.Update();
    } else {
      owner.machine.ChangeState(owner.StateOf(c.action));
    }
    EXPECT_EQ(owner.log, c.log);
    EXPECT_EQ(owner.CurrentLetter(), c.current);
  }
}

}  // namespace
