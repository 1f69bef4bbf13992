#pragma once
// The meta rooms SDK's facade: the only road from the racing game into the meta rooms game, reached through
// the one instance OrleskSDK::Api. The game starts it only in the meta branch of the A/B value.
//
// skeleton: the rooms, the loader object and the controller come with the meta rooms SDK itself; until
// then the facade keeps the close listeners itself and opening the meta only marks it as seen.
#include <functional>
#include <vector>

namespace Orlesk::Meta {

class OrleskSDK {
 public:
  using Listener = std::function<void()>;

  /// The facade every caller goes through.
  static OrleskSDK Api;

  /// Starts the meta once; a second call does nothing.
  void Initialize();
  bool IsInitialized() const { return _initialized; }

  /// Opens the meta at the player's current room and marks the meta as seen ("MetaTutorial" = 1). Before
  /// Initialize (the control branch) it logs an error and does nothing.
  void OpenMeta();
  /// Adds a callback run each time the player comes back from the meta rooms; never removed, and one added
  /// twice runs twice. It needs an initialised SDK: before Initialize it logs an error and keeps nothing.
  void AddOnMetaCloseListener(Listener listener);

  /// Whether the meta rooms are open (between OpenMeta and CloseMeta).
  bool IsMetaOpen() const { return metaOpen_; }
  /// The player goes back to the game: while the rooms are open, they close and the close listeners run in
  /// the order they were added; otherwise nothing happens. The stand-in's rooms have no back button of
  /// their own, so tests and developer tools call this.
  void CloseMeta();

 private:
  std::vector<Listener> onMetaClose_;
  bool _initialized = false;
  bool metaOpen_ = false;
};

}  // namespace Orlesk::Meta
