#pragma once
// A run that plays a number of levels by itself: the race driver presses Play and goes back to the lobby,
// the autopilot steers the player's racer against the bots, every switch of the main state machine is told
// as one line, and the run is over once the lobby is back after the last level.
#include <functional>
#include <string>
#include <vector>

#include "framework/events/subscriptions.h"

namespace eng {
class KeyValueStore;
}  // namespace eng

namespace Tools {

class PlayThrough {
 public:
  using Print = std::function<void(const std::string&)>;

  /// Subscribes at once and adds the autopilot: create it after the engine has started (its start clears
  /// the hubs).
  PlayThrough(int levels, Print print);

  /// The lobby is back after the last level.
  bool Done() const { return played >= levels; }
  /// Levels left, decided or not, back in the lobby (a declined bonus choice counts as one).
  int LevelsPlayed() const { return played; }
  /// "stored level N", "stored coins N", "stored bricks N".
  static std::vector<std::string> StoredLines(const eng::KeyValueStore& store);

 private:
  void OnEnterLobby();
  void OnPostEnterLobby();
  void OnEnterGame();
  void OnEnterChoice();
  void PrintState();

  int levels;
  Print print;
  int played = 0;
  bool away = false;  // in a level or a bonus choice since the last lobby
  Kestrin::SubscriptionSet listening;
};

}  // namespace Tools
