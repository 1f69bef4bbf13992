#pragma once
// The publisher SDK stand-in. It has two faces:
// - scripted (tests, and a headless game run): nothing happens by itself unless asked for; a test drives
//   it with SetReady, SetRewardedAvailable, GrantReward and CloseWithoutReward and reads what was sent;
// - overlay (a game window): a shown video puts a full-screen overlay up with a countdown on real time;
//   at its end the reward is granted, and the close button takes the overlay down (without a reward when
//   pressed before the end).
// A headless game run uses the scripted face with the auto-grant switch, so that its rewarded flows end.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/sdk/analytics_sink.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/platform/sdk/remote_config.h"

namespace eng {

class GameObject;
class RewardedVideoOverlay;

class SimulatedPublisherSdk : public PublisherSdk {
 public:
  enum class Face { Scripted, Overlay };

  struct Options {
    Face face = Face::Scripted;
    /// Real seconds from Initialize to ready; below 0 the SDK waits for SetReady.
    float readyDelaySeconds = -1;
    /// Makes a video available as the SDK becomes ready (raising the availability events).
    bool rewardedAvailableWhenReady = false;
    /// The overlay's countdown, and the auto-grant delay, in real seconds.
    float countdownSeconds = 5;
    /// Scripted face: a shown video is rewarded and closed by itself after the countdown.
    bool autoGrant = false;
    RemoteConfig remote;
    /// Where analytics notices go; an in-memory sink when none is given.
    std::shared_ptr<AnalyticsSink> analytics;
  };

  /// What the game sent, in order, for inspection.
  struct Notice {
    /// "level_started", "level_completed", "level_failed", "missed_reward".
    std::string event;
    std::int64_t level = 0;
    std::optional<std::string> levelName;
  };

  SimulatedPublisherSdk();
  explicit SimulatedPublisherSdk(Options options);
  ~SimulatedPublisherSdk() override;
  SimulatedPublisherSdk(const SimulatedPublisherSdk&) = delete;
  SimulatedPublisherSdk& operator=(const SimulatedPublisherSdk&) = delete;

  /// "overlay", "scripted" or "scripted, auto-grant", for the start-up line.
  std::string FaceName() const;
  const RemoteConfig& Remote() const { return options_.remote; }

  // PublisherSdk.
  void AddReadyCallback(std::function<void()> onReady) override;
  void Initialize() override;
  bool IsReady() const override { return ready_; }
  int GetRemoteInt(std::string_view key, int defaultValue) const override;
  std::string GetRemoteString(std::string_view key, std::string defaultValue) const override;
  void SendLevelStarted(std::int64_t level, std::function<void()> onComplete) override;
  void SendLevelCompleted(std::int64_t level, std::optional<std::string> levelName,
                          std::function<void()> onComplete) override;
  void SendLevelFailed(std::int64_t level, std::optional<std::string> levelName,
                       std::function<void()> onComplete) override;
  void SendMissedRewardOpportunity(std::function<void()> onComplete) override;
  bool IsRewardedVideoAvailable() const override { return available_; }
  /// Without an available video, or while one is showing, the request is logged as a warning and nothing
  /// else happens (no reward, no close).
  void ShowRewardedVideo(std::string placementName) override;
  SdkListenerId AddRewardedVideoRewardListener(std::function<void(const AdPlacement&)> listener,
                                               const Object* owner = nullptr) override;
  void RemoveRewardedVideoRewardListener(SdkListenerId id) override;
  SdkListenerId AddRewardedVideoClosedListener(std::function<void()> listener, const Object* owner = nullptr) override;
  void RemoveRewardedVideoClosedListener(SdkListenerId id) override;
  SdkListenerId AddRewardedVideoAvailableListener(std::function<void(const AdInfo&)> listener,
                                                  const Object* owner = nullptr) override;
  void RemoveRewardedVideoAvailableListener(SdkListenerId id) override;
  SdkListenerId AddRewardedVideoUnavailableListener(std::function<void()> listener,
                                                    const Object* owner = nullptr) override;
  void RemoveRewardedVideoUnavailableListener(SdkListenerId id) override;
  /// Logs that the page was opened and counts it; the page "closes" on the next frame.
  void OpenPrivacyPage(std::function<void()> onClosed = {}) override;

  // Scripted controls.
  /// Makes the SDK ready now (ready callbacks run on the next frame). Again does nothing.
  void SetReady();
  /// Changes availability and raises the SDK's and the ad network's matching events (on the next frame);
  /// setting the value it already has raises nothing.
  void SetRewardedAvailable(bool available);
  /// Reports a reward for the showing video and closes it, as a watched video ends. With no video showing
  /// it reports a reward for the last placement shown all the same: a late or repeated report of the ad
  /// network, which the game must not pay twice.
  void GrantReward();
  /// Closes the showing video without a reward; nothing when none is showing.
  void CloseWithoutReward();

  // Inspection.
  bool IsShowingVideo() const { return showing_.has_value(); }
  /// The placement of the showing video, or empty.
  const std::string& ShowingPlacement() const;
  /// Every placement a video was shown for, in order (refused requests are not listed).
  const std::vector<std::string>& ShownPlacements() const { return shown_; }
  const std::vector<Notice>& Notices() const { return notices_; }
  int InitializeCount() const { return initializeCount_; }
  int PrivacyPageOpenCount() const { return privacyPageOpenCount_; }
  /// The overlay object while one is up (overlay face), else null.
  GameObject* OverlayObject() const;
  /// The sink the notices go to (the in-memory one unless another was given).
  AnalyticsSink& Analytics() { return *options_.analytics; }

 private:
  void Deliver(std::function<void()> fn, std::string_view what);
  /// Runs `fn` on the first frame whose real time reaches now + `seconds`.
  void After(float seconds, std::function<void()> fn);
  void PostWhenDue(double due, std::function<void()> fn);
  void BecomeReady();
  void Notify(std::string event, std::int64_t level, std::optional<std::string> levelName,
              std::function<void()> onComplete);
  void ReportReward(const std::string& placement);
  void CloseVideo();

  Options options_;
  /// Posted work checks this first: the SDK may be gone by the time the queue runs.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initialized_ = false;
  bool ready_ = false;
  bool available_ = false;
  std::optional<std::string> showing_;
  std::string lastShown_;
  std::uint64_t showSerial_ = 0;
  std::vector<std::function<void()>> readyCallbacks_;
  SdkListenerList<const AdPlacement&> rewardListeners_;
  SdkListenerList<> closedListeners_;
  SdkListenerList<const AdInfo&> availableListeners_;
  SdkListenerList<> unavailableListeners_;
  std::vector<std::string> shown_;
  std::vector<Notice> notices_;
  int initializeCount_ = 0;
  int privacyPageOpenCount_ = 0;
  Ref<RewardedVideoOverlay> overlay_;
};

}  // namespace eng
