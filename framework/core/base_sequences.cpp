/*
 * Builds tween sequences, tracks the ones this component owns, and offers per-frame delays beside
 * them. Sequence() adds each new one to the shared list and hooks its kill callback to Forget, so
 * a killed sequence leaves the list. Pausing, resuming, killing and searching walk that list, and
 * disabling the component kills what is in it.
 */
#include "framework/core/base.h"

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/core/base_lookups.h"

namespace Kestrin::Core {

using namespace base_detail;

namespace {
// An empty id matches nothing, so it cannot select the unnamed sequences.
bool IdMatches(const eng::Sequence& s, std::string_view id) {
  return !s.Id().empty() && s.Id() == id;
}
}  // namespace

// ---- sequence ownership ----

void Base::OnDisabled() { KillSequences(false); }

eng::Sequence Base::Sequence(std::initializer_list<eng::Tween> tweens) {
  return Sequence(std::vector<eng::Tween>(tweens));
}

eng::Sequence Base::Sequence(const std::vector<eng::Tween>& tweens) {
  eng::Sequence s = Tweens().CreateSequence();
  // The layer is read once, here: moving the object later does not change a running sequence.
  const int ui = eng::Layers::NameToLayer("UI");
  if (ui >= 0 && GetGameObject() && GetGameObject()->GetLayer() == ui) s.SetUpdate(true);
  for (const auto& t : tweens) s.Append(t);
  s.SetTarget(this);
  s.OnKill([this, s] { Forget(s); });
  sequences.push_back(s);
  return s;
}

void Base::Forget(const eng::Sequence& s) {
  for (auto it = sequences.begin(); it != sequences.end(); ++it) {
    if (*it == s) {
      sequences.erase(it);
      return;
    }
  }
}

void Base::PauseSequence(std::string_view id) {
  for (auto s : sequences)
    if (IdMatches(s, id)) s.Pause();
}

void Base::PauseSequences() {
  for (auto s : sequences) s.Pause();
}

void Base::ResumeSequence(std::string_view id) {
  for (auto s : sequences)
    if (IdMatches(s, id)) s.Play();
}

void Base::ResumeSequences() {
  for (auto s : sequences) s.Play();
}

void Base::KillSequence(std::string_view id, bool complete) {
  for (int i = static_cast<int>(sequences.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(sequences.size())) continue;  // a kill's callbacks shortened the list
    eng::Sequence s = sequences[static_cast<std::size_t>(i)];
    if (!IdMatches(s, id)) continue;
    // Taken off the list before the kill, so the Forget call it triggers finds nothing and cannot
    // remove another entry.
    sequences.erase(sequences.begin() + i);
    s.Kill(complete);
  }
}

void Base::KillSequences(bool complete) {
  for (int i = static_cast<int>(sequences.size()) - 1; i >= 0; --i) {
    // Forget removes entries while the kills run, so i can lie past the end.
    if (i >= static_cast<int>(sequences.size())) continue;
    eng::Sequence s = sequences[static_cast<std::size_t>(i)];
    s.Kill(complete);
  }
  sequences.clear();
}

bool Base::ContainsSequence(std::string_view id) const {
  for (const auto& s : sequences)
    if (IdMatches(s, id)) return true;
  return false;
}

// A paused sequence still counts, since it stays in the list.
bool Base::IsAnySequenceRunning() const { return !sequences.empty(); }

// Not added to the list; DelaySequence owns it through the sequence that wraps it.
eng::Tween Base::Delay(float delay) {
  eng::Sequence s = Tweens().CreateSequence();
  s.AppendInterval(delay);
  return s;
}

eng::Tween Base::OnFinish(std::function<void()> callback) {
  eng::Sequence s = Tweens().CreateSequence();
  s.AppendCallback(std::move(callback));
  return s;
}

eng::Sequence Base::DelaySequence(float delay, std::function<void()> onFinish) {
  return Sequence({Delay(delay), OnFinish([onFinish = std::move(onFinish)] {
                     if (onFinish) onFinish();
                   })});
}

// ---- delays ----

eng::Routine Base::DelayRoutine(float delay, std::function<void()> action, bool timeIndependent) {
  float t = delay;
  // Zero still enters the loop, so a delay of 0 waits at least one frame and a negative one none.
  // With 0.05 and frames of 0.02, t goes 0.03, 0.01, -0.01: three frames.
  while (t >= 0) {
    t -= timeIndependent ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    co_await eng::NextFrame{};
  }
  action();
}

eng::RoutineHandle Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
  return StartRoutine(DelayRoutine(delay, std::move(action), timeIndependent));
}

}  // namespace Kestrin::Core
