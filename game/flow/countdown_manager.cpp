/*
 * Runs the race countdown as a two-state machine. A level reset or exit puts the manager into the
 * waiting state, a request moves it to the counting state, and entering that builds one sequence
 * that raises the countdown events and finally returns to waiting. A reset in the middle kills the
 * sequence before changing state.
 */
#include "game/flow/countdown_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/countdown_settings.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"

namespace Fennick {

namespace {
const CountdownSettings& DefaultSettings() {
  // Built on first use and kept for the whole run, so the reference GetSettings returns stays
  // valid.
  static const CountdownSettings defaults;
  return defaults;
}
}  // namespace

CountdownManager::CountdownManager()
    : stateWaitForCountdown(std::make_unique<CountdownManagerStateWaitForCountdown>(this)),
      stateCountdown(std::make_unique<CountdownManagerStateCountdown>(this)) {}

CountdownManager::~CountdownManager() = default;

const CountdownSettings& CountdownManager::GetSettings() const { return settings ? *settings : DefaultSettings(); }

void CountdownManager::OnCreated() {
  Base::OnCreated();
  // A missing asset is survivable: settings stays null and GetSettings falls back to the defaults,
  // with no searching delay and 1 second between ticks.
  try {
    settings = &Kestrin::ScriptableManager::GetSettingsAsset<CountdownSettings>();
  } catch (const std::out_of_range&) {
    eng::Log::Error("CountdownManager: no CountdownSettings in the resources; the countdown uses defaults", this);
  }
  // No state yet: a request before the first reset has no one to hear it.
  listening.Add(Zarvik::Game::GameEvents::BeforeGenerationReset, Kestrin::Bind<&CountdownManager::OnWaitForCountdownRequest>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&CountdownManager::OnWaitForCountdownRequest>(this));
}

void CountdownManager::OnDestroyed() {
  listening.Clear();
  // The waiting state's request handler goes with the manager too.
  ChangeState(nullptr);
  Base::OnDestroyed();
}

void CountdownManager::OnWaitForCountdownRequest() {
  // Killed before the state change, or the old run would go on ticking and give its go signal
  // while the manager waits.
  KillSequences(false);
  ChangeState(stateWaitForCountdown.get());
}

void CountdownManager::CountdownManagerStateWaitForCountdown::OnEnter() {
  listening.Add(Kestrin::Events::RequestCountdown, Kestrin::Bind<&CountdownManagerStateWaitForCountdown::OnRequestCountdown>(this));
}

void CountdownManager::CountdownManagerStateWaitForCountdown::OnExit() { listening.Clear(); }

void CountdownManager::CountdownManagerStateWaitForCountdown::OnRequestCountdown() {
  host->ChangeState(host->stateCountdown.get());
}

void CountdownManager::CountdownManagerStateCountdown::OnEnter() { RunCountdown(); }

void CountdownManager::CountdownManagerStateCountdown::RunCountdown() {
  int bots = 0;
  if (auto* manager = Zarvik::Global::GlobalGameManager::GetInstance()) {
    bots = manager->TryGetGameState()->GetBotsCount();
  } else {
    // The count stays 0, so the searching delay is 0 seconds and the ticks still run.
    eng::Log::Error("CountdownManager: no GlobalGameManager; the countdown searches for no bots", host);
  }
  const CountdownSettings& s = host->GetSettings();
  // The steps run later and capture this reference instead of the raw pointer, so each can test
  // whether the manager still exists before it raises its event.
  const eng::Ref<CountdownManager> self(host);
  auto tik = [self](int tick) {
    return self->OnFinish([self, tick] {
      if (self) Kestrin::Events::CountdownTik.Call(tick);
    });
  };
  // With 5 bots, 0.5 seconds per bot and 1 second between ticks, the start event comes at 0, tick
  // 3 at 2.5, tick 2 at 3.5, tick 1 at 4.5 and the finish events at 5.5 seconds.
  host->Sequence({
      host->OnFinish([self] {
        if (self) Kestrin::Events::CountdownStart.Call();
      }),
      host->Delay(s.countdownTikTimePreDelay * static_cast<float>(bots)),
      tik(3),
      host->Delay(s.countdownTikTime),
      tik(2),
      host->Delay(s.countdownTikTime),
      tik(1),
      host->Delay(s.countdownTikTime),
      host->OnFinish([self] {
        // Tested again after the events, since a handler may have destroyed the manager.
        if (!self) return;
        Kestrin::Events::CountdownPreFinish.Call();
        Kestrin::Events::CountdownPostFinish.Call();
        // Only now: a request raised by a handler of the two finish events finds no listener.
        if (self) self->ChangeState(self->stateWaitForCountdown.get());
      }),
  });
}

}  // namespace Fennick
