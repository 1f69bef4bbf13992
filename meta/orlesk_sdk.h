#pragma once
// The meta rooms SDK's facade: the only road from the racing game into the meta rooms game, reached through
// the one instance OrleskSDK::Api. The game starts it only in the meta branch of the A/B value.
//
// skeleton: the rooms, the loader object and the controller come with the meta rooms SDK itself; until
// then the facade keeps the listener lists itself and opening the meta only marks it as seen.
#include <functional>
#include <string>
#include <vector>

namespace Orlesk::Meta {

class OrleskSDK {
 public:
  using Listener = std::function<void()>;
  using PassiveEarningsListener = std::function<void(int amount)>;
  using ItemUnlockedListener = std::function<void(const std::string& roomId, int unlockedCount)>;
  using RoomCompletedListener = std::function<void(const std::string& roomId)>;

  /// The facade every caller goes through.
  static OrleskSDK Api;

  /// Starts the meta once; a second call does nothing.
  void Initialize();
  bool IsInitialized() const { return _initialized; }

  /// Opens the meta at the player's current room and marks the meta as seen ("MetaTutorial" = 1). Before
  /// Initialize (the control branch) it logs an error and does nothing.
  void OpenMeta();
  // The listener lists: each callback is kept for the run (never removed; one added twice runs twice) and
  // called in the order of adding. Adding before Initialize is a fault of the caller's order, logged as an
  // error; the callback is still kept, so nothing the caller meant to hear is lost.

  /// Runs each time the player comes back from the meta rooms.
  void AddOnMetaCloseListener(Listener listener);
  /// Runs each time passive earnings are collected, with the amount.
  void AddOnPassiveEarningsReceived(PassiveEarningsListener listener);
  /// Runs after each room item is bought, with the room and its count of unlocked items.
  void AddOnItemUnlockedListener(ItemUnlockedListener listener);
  /// Runs when a room's last item is bought.
  void AddOnRoomCompletedListener(RoomCompletedListener listener);

  /// Whether the meta rooms are open (between OpenMeta and CloseMeta).
  bool IsMetaOpen() const { return metaOpen_; }
  /// The player goes back to the game: while the rooms are open, they close and the close listeners run in
  /// the order they were added; otherwise nothing happens. The stand-in's rooms have no back button of
  /// their own, so tests and developer tools call this.
  void CloseMeta();
  /// The rooms' reports, as the rooms raise them; each calls its list as it stood when the call began.
  void RaisePassiveEarningsReceived(int amount);
  void RaiseItemUnlocked(const std::string& roomId, int unlockedCount);
  void RaiseRoomCompleted(const std::string& roomId);

 private:
  /// Logs the early call; the caller keeps the callback either way.
  void CheckInitialized(const char* operation) const;

  std::vector<Listener> onMetaClose_;
  std::vector<PassiveEarningsListener> onPassiveEarnings_;
  std::vector<ItemUnlockedListener> onItemUnlocked_;
  std::vector<RoomCompletedListener> onRoomCompleted_;
  bool _initialized = false;
  bool metaOpen_ = false;
};

}  // namespace Orlesk::Meta
