#pragma once
// The switch rule of the camera classes' state machines: a switch to the running state does nothing;
// otherwise the running state (when there is one) leaves, the target becomes current and enters.

namespace Zarvik::Global {

template <class State>
void SwitchState(State*& current, State* target) {
  if (target == current) return;
  if (current) current->OnExit();
  current = target;
  current->OnEnter();
}

}  // namespace Zarvik::Global
