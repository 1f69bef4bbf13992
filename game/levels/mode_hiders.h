#pragma once
// The objects that belong to one game mode (or to the bonus choice): each mode marks them with its hideable,
// and its hider shows them on the mode's enter event and hides them on its exit event. Each mode lives in its
// own namespace, beside its event hub.
#include "engine/assets/type_registry.h"
#include "framework/events/callback.h"
#include "framework/events/event.h"
#include "game/flow/i_global_state_hider.h"
#include "game/levels/mode_events.h"

namespace Zarvik {

/// A mode's hider: shows on `Enter`, hides on `Exit`, for as long as the main scene lives.
template <class Hideable, Kestrin::Event<>* Enter, Kestrin::Event<>* Exit>
class ModeStateHider : public IGlobalStateHider<Hideable> {
 protected:
  void OnCreated() override {
    IGlobalStateHider<Hideable>::OnCreated();
    this->listening.Add(*Enter, Kestrin::Bind<&ModeStateHider::Show>(this))
        .Add(*Exit, Kestrin::Bind<&ModeStateHider::Hide>(this));
  }
};

/// Registers the hiders and hideables of every mode. Called by RegisterGameTypes.
void RegisterModeHiders();

}  // namespace Zarvik

namespace Zarvik::GameDefault {

class GameDefaultHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameDefaultHideable)
};

class GameDefaultHider
    : public ModeStateHider<GameDefaultHideable, &GameDefaultEvents::EnterGameDefaultState, &GameDefaultEvents::ExitGameDefaultState> {
 public:
  ENG_COMPONENT(GameDefaultHider)
};

}  // namespace Zarvik::GameDefault

namespace Zarvik::GameArena {

class GameArenaHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameArenaHideable)
};

class GameArenaHider
    : public ModeStateHider<GameArenaHideable, &GameArenaEvents::EnterGameArenaState, &GameArenaEvents::ExitGameArenaState> {
 public:
  ENG_COMPONENT(GameArenaHider)
};

}  // namespace Zarvik::GameArena

namespace Zarvik::GameBonus {

class GameBonusHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameBonusHideable)
};

class GameBonusHider
    : public ModeStateHider<GameBonusHideable, &GameBonusEvents::EnterGameBonusState, &GameBonusEvents::ExitGameBonusState> {
 public:
  ENG_COMPONENT(GameBonusHider)
};

}  // namespace Zarvik::GameBonus

namespace Zarvik::PerfectMatch {

class GamePerfectMatchHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GamePerfectMatchHideable)
};

class GamePerfectMatchHider
    : public ModeStateHider<GamePerfectMatchHideable, &GamePerfectMatchEvents::EnterGamePerfectMatchState, &GamePerfectMatchEvents::ExitGamePerfectMatchState> {
 public:
  ENG_COMPONENT(GamePerfectMatchHider)
};

}  // namespace Zarvik::PerfectMatch

namespace Zarvik::TipToe {

class GameTipToeHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameTipToeHideable)
};

class GameTipToeHider
    : public ModeStateHider<GameTipToeHideable, &GameTipToeEvents::EnterGameTipToeState, &GameTipToeEvents::ExitGameTipToeState> {
 public:
  ENG_COMPONENT(GameTipToeHider)
};

}  // namespace Zarvik::TipToe

namespace Zarvik::GameDefaultTrivia {

class GameDefaultTriviaHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameDefaultTriviaHideable)
};

class GameDefaultTriviaHider
    : public ModeStateHider<GameDefaultTriviaHideable, &GameDefaultTriviaEvents::EnterGameDefaultTriviaState, &GameDefaultTriviaEvents::ExitGameDefaultTriviaState> {
 public:
  ENG_COMPONENT(GameDefaultTriviaHider)
};

}  // namespace Zarvik::GameDefaultTrivia

namespace Zarvik::GameFallio {

class GameFallioHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameFallioHideable)
};

class GameFallioHider
    : public ModeStateHider<GameFallioHideable, &GameFallioEvents::EnterGameFallioState, &GameFallioEvents::ExitGameFallioState> {
 public:
  ENG_COMPONENT(GameFallioHider)
};

}  // namespace Zarvik::GameFallio

namespace Zarvik::GameTrellon {

class GameTrellonHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameTrellonHideable)
};

class GameTrellonHider
    : public ModeStateHider<GameTrellonHideable, &GameTrellonEvents::EnterGameTrellonState, &GameTrellonEvents::ExitGameTrellonState> {
 public:
  ENG_COMPONENT(GameTrellonHider)
};

}  // namespace Zarvik::GameTrellon

namespace Zarvik::GameChoiceBonus {

class GameChoiceBonusHideable : public IGlobalStateHideable {
 public:
  ENG_COMPONENT(GameChoiceBonusHideable)
};

class GameChoiceBonusHider
    : public ModeStateHider<GameChoiceBonusHideable, &GameChoiceBonusEvents::EnterGameChoiceBonusState, &GameChoiceBonusEvents::ExitGameChoiceBonusState> {
 public:
  ENG_COMPONENT(GameChoiceBonusHider)
};

}  // namespace Zarvik::GameChoiceBonus
