#pragma once
// The switching rule every state machine of the game follows, written once: nothing happens when the
// target is already current; otherwise the current state exits, the target becomes current and then
// enters. Owners keep their states as nested classes and one StateMachine member that runs them.
namespace Kestrin {

/// Base of the states of one owner's machine. `host` is the owner, set once by the constructor.
template <class Owner>
class StateMachineState {
 public:
  explicit StateMachineState(Owner* owner) : host(owner) {}
  virtual ~StateMachineState() = default;
  StateMachineState(const StateMachineState&) = delete;
  StateMachineState& operator=(const StateMachineState&) = delete;

  /// Runs once the state is current. It may switch again: that switch exits this state at once.
  virtual void OnEnter() {}
  /// Runs while the state is still current, before its successor is set. A switch asked here does not
  /// exit this state twice: it replaces the target of the switch under way.
  virtual void OnExit() {}
  /// The owner's per-frame step while the state is current.
  virtual void OnUpdate() {}

 protected:
  Owner* host;
};

/// Holds the current state of `Owner` and switches it. States are owned by the owner, not by the machine;
/// each must outlive its time as current. Main thread only.
template <class Owner, class State = StateMachineState<Owner>>
class StateMachine {
 public:
  /// The current state; none before the first switch.
  State* Current() const { return current_; }

  /// Nothing when `next` is current (and no exit is under way); else the current state's OnExit (when
  /// there is one), `next` becomes current, then its OnEnter. Asked during an OnExit, it only redirects
  /// the switch under way, the latest request winning; a state's exits and enters therefore alternate,
  /// and the state current afterwards is always the one entered last. `next` may be null: the current
  /// state exits and none follows.
  void ChangeState(State* next) {
    if (exiting_) {
      target_ = next;
      return;
    }
    if (next == current_) return;
    if (current_) {
      exiting_ = true;
      target_ = next;
      // A switch from inside OnExit lands in target_; an exception leaves the machine usable.
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{exiting_};
      current_->OnExit();
      next = target_;
    }
    // Set before OnEnter runs: a switch from inside OnEnter then leaves from `next`, and nothing after
    // that call may overwrite the state it chose.
    current_ = next;
    if (next) next->OnEnter();
  }

  /// The current state's OnUpdate; nothing without one.
  void Update() {
    if (current_) current_->OnUpdate();
  }

 private:
  State* current_ = nullptr;
  State* target_ = nullptr;
  bool exiting_ = false;
};

}  // namespace Kestrin
