#pragma once
// A test driver of the flow around a level: its commands make racers finish, fall, come back, push and
// fill their fuel the way the racer logic does, through the same podium and the same hub events, and in
// the window they stay on development keys. It plays the lobby's Play and the way back by itself when
// asked (a headless play-through). The racers race for real; in a play-through a level whose mode the
// racers do not play yet is ended by a timed script after a time-out, and one that never ends is given up.
// Until the countdown exists it also plays a plain one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/random.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/levels/game_mode_type.h"

namespace eng {
class Text;
}  // namespace eng

namespace Zarvik::Game {
class Character;
}  // namespace Zarvik::Game

namespace Tools {

class RaceDriver : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(RaceDriver)

  /// Plays the countdown itself when asked for one (CountdownStart, ticks 3, 2, 1, PreFinish, PostFinish).
  bool playCountdown = true;
  /// Seconds between the countdown's ticks.
  float countdownTikTime = 0.5f;
  /// Plays on its own: Play in the lobby, the script in a level, back to the lobby after the outcome.
  bool autoPlay = false;
  /// Seconds the lobby shows before the automatic Play.
  float playDelay = 0.5f;
  /// Shows the running state and the keys, until the screens exist; optional.
  eng::Ref<eng::Text> stateText;
  /// Seconds the outcome shows before the automatic way back to the lobby.
  float lobbyDelay = 1.0f;
  /// Play-through: seconds of race before the script ends a level whose mode the racers do not play yet.
  float scriptDelay = 30.0f;
  /// Play-through: seconds of race after which an undecided level is given up, as a player would.
  float giveUpDelay = 100.0f;

  // Commands. Each is refused (false, nothing raised) when a real racer could not cause it now: racers
  // act only in a running race, a fallen racer neither finishes nor falls again, a finished one stays.
  /// Lobby: the level-started notice, then Play inside its callback. Bonus choice: declines the offers.
  bool Play();
  /// The racer takes a free podium place (when one is left), then its finish is told.
  bool Finish(Zarvik::Game::Character* racer);
  bool FinishPlayer();
  /// The first bot that is neither on the podium nor fallen.
  bool FinishNextBot();
  bool KnockOut(Zarvik::Game::Character* racer);
  bool KnockOutPlayer();
  bool KnockOutNextBot();
  /// Every fallen racer comes back at its respawn zone.
  bool RespawnAll();
  bool Respawn(Zarvik::Game::Character* racer);
  /// The player pushes the nearest standing bot.
  bool Push();
  bool SetFuel(float fuel);
  /// Memorise the colours: every round is over.
  bool EndMemoriseRounds();
  /// After a win the success offer's one way on (the missed-reward notice, then the lobby); otherwise
  /// straight back through the fade.
  bool BackToLobby();

  /// Whether the racers may move: from the countdown's PreFinish to the next reset or leaving.
  bool IsRaceRunning() const { return raceRunning; }
  /// Plays started by this driver since it was created.
  int PlaysCount() const { return plays; }
  /// Whether the racers play this mode by themselves (the bots' rules and the autopilot), so that a
  /// play-through scripts nothing but giving up.
  static bool RacedForReal(Zarvik::Game::GameModeType mode);
  /// The script of the running level, as "time command" lines (for logs and tests).
  const std::vector<std::string>& ScriptText() const { return scriptText; }

  static void DescribeFields(eng::Fields<RaceDriver>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  struct Step {
    float at = 0;
    std::string name;
    std::function<void()> run;
  };

  void OnRequestCountdown();
  void OnCountdownPreFinish();
  void OnStop();
  void OnPostEnterLobby();
  void OnEnterChoice();
  void OnDecided();
  void ReadKeys();
  void ShowState();
  void BuildScript();
  void RunCountdown(float dt);
  void After(float seconds, std::function<void()> action);

  Zarvik::Game::Character* Player() const;
  std::vector<Zarvik::Game::Character*> Bots() const;
  bool OnPodium(Zarvik::Game::Character* racer) const;
  bool InGame() const;

  Kestrin::SubscriptionSet listening;
  eng::Random random;
  // One level in three is lost; which one of the three is drawn once per run.
  static constexpr int kCycle = 3;
  int lossSlot = 0;
  bool raceRunning = false;
  int plays = 0;
  // The countdown: ticks left (-1 idle) and time to the next step.
  int countdownStep = -1;
  float countdownTimer = 0;
  // The script of the running level.
  std::vector<Step> script;
  std::vector<std::string> scriptText;
  float scriptTime = 0;
  std::size_t nextStep = 0;
  // One pending automatic action.
  std::function<void()> pending;
  float pendingTimer = 0;
};

}  // namespace Tools
