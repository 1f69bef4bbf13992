#pragma once
// The publisher SDK as the game sees it: start-up with a ready callback, remote configuration values,
// level analytics notices, rewarded videos and the privacy page. The real SDK is not on this machine;
// SimulatedPublisherSdk stands in for it. Every callback and listener of an SDK arrives on the main thread
// through the engine's queue (Engine::Post), at the earliest on the next frame, never inside the call that
// caused it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/object.h"

namespace eng {

/// The ad network's record of a loaded rewarded video.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
};

/// The ad network's record of the placement a reward was earned under.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

/// Names one added listener for its removal; 0 is none. Unique across every SDK and the ad network events,
/// so removing from the wrong list does nothing.
using SdkListenerId = std::uint64_t;

/// A new listener id, never handed out before in this run.
SdkListenerId NextSdkListenerId();

/// Listeners of one SDK notice, called in the order they were added. A listener added with an owner
/// object does nothing once that object is destroyed.
template <class... Args>
class SdkListenerList {
 public:
  SdkListenerId Add(std::function<void(Args...)> listener, const Object* owner = nullptr) {
    if (!listener) return 0;
    const SdkListenerId id = NextSdkListenerId();
    entries_.push_back({id, std::move(listener), AliveGuard(owner)});
    return id;
  }
  /// Whether a listener was removed.
  bool Remove(SdkListenerId id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  /// Calls every listener; one removed by an earlier listener of the same call is skipped, one added waits
  /// for the next call.
  void CallAll(const Args&... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.id) || !e.guard.Passes()) continue;
      e.fn(args...);
    }
  }
  /// Listeners whose owner still lives.
  std::size_t LiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.guard.Passes(); }));
  }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    SdkListenerId id;
    std::function<void(Args...)> fn;
    AliveGuard guard;
  };
  bool Contains(SdkListenerId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  }
  std::vector<Entry> entries_;
};

class PublisherSdk {
 public:
  virtual ~PublisherSdk();

  /// The SDK of the current engine (its SdkModule's); null until the app (or a test) sets one.
  static PublisherSdk* Current();
  /// Sets the current engine's SDK without owning it: the caller keeps it alive while it is current. Null
  /// clears it. Without an engine nothing is set.
  static void SetCurrent(PublisherSdk* sdk);

  // Start-up.
  /// Runs once, on a frame after the SDK became ready (one added later runs on the next frame).
  virtual void AddReadyCallback(std::function<void()> onReady) = 0;
  virtual void Initialize() = 0;
  virtual bool IsReady() const = 0;

  // Remote configuration: the caller's default when the key has no value (or one of the wrong form).
  virtual int GetRemoteInt(std::string_view key, int defaultValue) const = 0;
  virtual std::string GetRemoteString(std::string_view key, std::string defaultValue) const = 0;

  // Level notices; `onComplete` (may be empty) runs once when the SDK is done with the notice.
  virtual void SendLevelStarted(std::int64_t level, std::function<void()> onComplete) = 0;
  virtual void SendLevelCompleted(std::int64_t level, std::optional<std::string> levelName,
                                  std::function<void()> onComplete) = 0;
  virtual void SendLevelFailed(std::int64_t level, std::optional<std::string> levelName,
                               std::function<void()> onComplete) = 0;
  /// The player declined the rewarded offer at the end of a level.
  virtual void SendMissedRewardOpportunity(std::function<void()> onComplete) = 0;

  // Rewarded videos.
  /// True when a video can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a video; a reward, if earned, arrives through the reward listeners, and the closed listeners
  /// hear when the video goes away (rewarded or not).
  virtual void ShowRewardedVideo(std::string placementName) = 0;
  virtual SdkListenerId AddRewardedVideoRewardListener(std::function<void(const AdPlacement&)> listener,
                                                       const Object* owner = nullptr) = 0;
  virtual void RemoveRewardedVideoRewardListener(SdkListenerId id) = 0;
  virtual SdkListenerId AddRewardedVideoClosedListener(std::function<void()> listener,
                                                       const Object* owner = nullptr) = 0;
  virtual void RemoveRewardedVideoClosedListener(SdkListenerId id) = 0;
  /// Called when a video becomes available.
  virtual SdkListenerId AddRewardedVideoAvailableListener(std::function<void(const AdInfo&)> listener,
                                                          const Object* owner = nullptr) = 0;
  virtual void RemoveRewardedVideoAvailableListener(SdkListenerId id) = 0;
  /// Called when no video is available any more.
  virtual SdkListenerId AddRewardedVideoUnavailableListener(std::function<void()> listener,
                                                            const Object* owner = nullptr) = 0;
  virtual void RemoveRewardedVideoUnavailableListener(SdkListenerId id) = 0;

  /// Opens the publisher's privacy page; `onClosed` (may be empty) runs when the player leaves it.
  virtual void OpenPrivacyPage(std::function<void()> onClosed = {}) = 0;
};

/// The publisher SDK of one engine: owned (the app's) or lent (a test's), and gone with the engine.
class SdkModule : public EngineModule {
 public:
  explicit SdkModule(std::unique_ptr<PublisherSdk> sdk = nullptr);
  ~SdkModule() override;
  std::string_view ModuleName() const override { return "SdkModule"; }

  PublisherSdk* Sdk() const { return current_; }
  /// Lends `sdk` (null clears); an owned one is destroyed.
  void Lend(PublisherSdk* sdk);

 private:
  std::unique_ptr<PublisherSdk> owned_;
  PublisherSdk* current_ = nullptr;
};

/// The ad network's own static events of its rewarded videos, "ad available" and "ad unavailable". They
/// are raised by whatever plays the network's videos (here the SDK stand-in) and delivered through the
/// engine's queue like the SDK's listeners.
class AdNetworkEvents {
 public:
  static SdkListenerId AddAdAvailableListener(std::function<void(const AdInfo&)> listener,
                                              const Object* owner = nullptr);
  static void RemoveAdAvailableListener(SdkListenerId id);
  static SdkListenerId AddAdUnavailableListener(std::function<void()> listener, const Object* owner = nullptr);
  static void RemoveAdUnavailableListener(SdkListenerId id);

  /// Delivers "ad available" on the next frame; nothing without a running engine.
  static void RaiseAdAvailable(AdInfo info);
  static void RaiseAdUnavailable();

  /// Listeners whose owner lives, for tests.
  static std::size_t AvailableListenerCount();
  static std::size_t UnavailableListenerCount();
};

/// Runs `fn` on the main thread at the next frame's queue point. Without a running engine nothing can be
/// delivered: the call is logged as an error naming `what` and dropped.
void PostSdkCallback(std::function<void()> fn, std::string_view what);

}  // namespace eng
