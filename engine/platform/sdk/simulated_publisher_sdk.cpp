/*
 * Plays the publisher SDK inside the process: start-up, remote values, analytics notices and
 * rewarded videos. Callbacks and listener calls are posted through Deliver rather than run inside
 * the call that causes them, while the state flags change at once. Start-up goes from Initialize
 * or SetReady to BecomeReady, which may also make a video available; ShowRewardedVideo refuses
 * until one is. A shown video ends through ReportReward and CloseVideo, driven by a timer, by the
 * overlay's callbacks or by the scripted controls.
 */
#include "engine/platform/sdk/simulated_publisher_sdk.h"

#include <utility>

#include "engine/assets/content_error.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/rewarded_video_overlay.h"

namespace eng {

namespace {

const AdInfo kStandInAd{"stand-in-rewarded", "stand-in network"};

}  // namespace

SimulatedPublisherSdk::SimulatedPublisherSdk() : SimulatedPublisherSdk(Options{}) {}

SimulatedPublisherSdk::SimulatedPublisherSdk(Options options) : options_(std::move(options)) {
  // From here on the sink is never null; Notify and Analytics() use it without a check.
  if (!options_.analytics) options_.analytics = std::make_shared<MemoryAnalyticsSink>();
}

SimulatedPublisherSdk::~SimulatedPublisherSdk() {
  // This is the only strong holder of the flag, so releasing it expires every weak copy, and work
  // still in the queue or held by the overlay's callbacks does nothing instead of using a dead
  // `this`.
  alive_.reset();
  if (overlay_ && Engine::Current()) Destroy(overlay_->GetGameObject());
}

// Auto-grant is not named for the overlay face, because ShowRewardedVideo ignores the switch
// there.
std::string SimulatedPublisherSdk::FaceName() const {
  if (options_.face == Face::Overlay) return "overlay";
  return options_.autoGrant ? "scripted, auto-grant" : "scripted";
}

void SimulatedPublisherSdk::Deliver(std::function<void()> fn, std::string_view what) {
  PostSdkCallback(
      [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        // Tested when the queue runs, not when the work is posted, since the SDK can be destroyed
        // in between.
        if (!alive.expired()) fn();
      },
      what);
}

void SimulatedPublisherSdk::After(float seconds, std::function<void()> fn) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("publisher SDK stand-in: no running engine to time a delay on; it never ends");
    return;
  }
  // The delay becomes a fixed point in time: 5 seconds asked for at 12.0 is due at 17.0, however
  // many times the step is posted again.
  PostWhenDue(engine->GetTime().unscaledTime + seconds, std::move(fn));
}

void SimulatedPublisherSdk::PostWhenDue(double due, std::function<void()> fn) {
  // Checked at the queue point of each frame, on real time, so a paused game does not hold it up.
  Deliver(
      [this, due, fn = std::move(fn)]() mutable {
        Engine* engine = Engine::Current();
        if (engine && engine->GetTime().unscaledTime + 1e-9 < due) {
          // Too early, so the step posts itself again with the same due time and hands `fn` on,
          // which is why the lambda is mutable. Without a running engine there is no time to
          // compare and `fn` runs straight away.
          PostWhenDue(due, std::move(fn));
          return;
        }
        fn();
      },
      "a timed stand-in step");
}

// Start-up.

void SimulatedPublisherSdk::AddReadyCallback(std::function<void()> onReady) {
  if (!onReady) return;
  // A callback added after start-up is still called, through the queue like the earlier ones.
  if (ready_) {
    Deliver(std::move(onReady), "the ready callback");
    return;
  }
  readyCallbacks_.push_back(std::move(onReady));
}

void SimulatedPublisherSdk::Initialize() {
  // Counts repeated calls too, although only the first one starts anything.
  ++initializeCount_;
  if (initialized_) return;
  initialized_ = true;
  // A delay of 0 still goes through the queue. If SetReady comes first, the timer finds ready_ set
  // in BecomeReady and changes nothing.
  if (options_.readyDelaySeconds >= 0 && !ready_) After(options_.readyDelaySeconds, [this] { BecomeReady(); });
}

void SimulatedPublisherSdk::SetReady() { BecomeReady(); }

void SimulatedPublisherSdk::BecomeReady() {
  if (ready_) return;
  ready_ = true;
  // The callbacks are only posted here, so none of them can add to the list while it is being
  // walked. They are posted ahead of the availability event below.
  for (auto& cb : readyCallbacks_) Deliver(std::move(cb), "the ready callback");
  readyCallbacks_.clear();
  if (options_.rewardedAvailableWhenReady) SetRewardedAvailable(true);
}

// Works before the SDK is ready as well, since the values come in with the options.
int SimulatedPublisherSdk::GetRemoteInt(std::string_view key, int defaultValue) const {
  return options_.remote.GetInt(key, defaultValue);
}

std::string SimulatedPublisherSdk::GetRemoteString(std::string_view key, std::string defaultValue) const {
  return options_.remote.GetString(key, std::move(defaultValue));
}

// Notices.

void SimulatedPublisherSdk::Notify(std::string event, std::int64_t level, std::optional<std::string> levelName,
                                   std::function<void()> onComplete) {
  Json line = Json::object();
  line["event"] = event;
  // A missed reward belongs to no level: the 0 passed for it is left out of the line but stays in
  // the kept Notice.
  if (event != "missed_reward") line["level"] = level;
  if (levelName) line["levelName"] = *levelName;
  line["utcMillis"] = Clock::Current().NowUnixMillis();
  options_.analytics->Append(line.dump());
  // Must come after the line is built, because it moves `event` and `levelName` away.
  notices_.push_back({std::move(event), level, std::move(levelName)});
  if (onComplete) Deliver(std::move(onComplete), "a notice's completion");
}

void SimulatedPublisherSdk::SendLevelStarted(std::int64_t level, std::function<void()> onComplete) {
  Notify("level_started", level, std::nullopt, std::move(onComplete));
}

void SimulatedPublisherSdk::SendLevelCompleted(std::int64_t level, std::optional<std::string> levelName,
                                               std::function<void()> onComplete) {
  Notify("level_completed", level, std::move(levelName), std::move(onComplete));
}

void SimulatedPublisherSdk::SendLevelFailed(std::int64_t level, std::optional<std::string> levelName,
                                            std::function<void()> onComplete) {
  Notify("level_failed", level, std::move(levelName), std::move(onComplete));
}

void SimulatedPublisherSdk::SendMissedRewardOpportunity(std::function<void()> onComplete) {
  Notify("missed_reward", 0, std::nullopt, std::move(onComplete));
}

void SimulatedPublisherSdk::OpenPrivacyPage(std::function<void()> onClosed) {
  ++privacyPageOpenCount_;
  Log::Info("publisher SDK stand-in: the privacy page was opened (there is no page to show here)");
  if (onClosed) Deliver(std::move(onClosed), "the privacy page's close");
}

// Rewarded videos.

void SimulatedPublisherSdk::ShowRewardedVideo(std::string placementName) {
  if (showing_) {
    Log::Warning("publisher SDK stand-in: a rewarded video for " + *showing_ + " is showing; " + placementName +
                 " is not shown");
    return;
  }
  if (!available_) {
    Log::Warning("publisher SDK stand-in: no rewarded video is available for " + placementName);
    return;
  }
  showing_ = placementName;
  // Unlike showing_, this outlives the close, so GrantReward can still report a late reward for
  // it.
  lastShown_ = placementName;
  shown_.push_back(placementName);
  // Ties the auto-grant timer to this one show. With a 5 second delay, a video shown at 0 and
  // closed at 2, then another shown at 3: the first timer fires at 5 with serial 1 against 2 and
  // does nothing, and the second video is rewarded at 8.
  const std::uint64_t serial = ++showSerial_;
  if (options_.face == Face::Overlay) {
    RewardedVideoOverlay* overlay = RewardedVideoOverlay::Create(placementName, options_.countdownSeconds);
    overlay_ = overlay;
    // The overlay calls these handlers directly, not through Deliver, so they need their own check
    // that the SDK still exists.
    const std::weak_ptr<bool> alive = alive_;
    overlay->onCountdownEnd = [this, alive, placementName] {
      // Only the reward is reported; the video counts as showing until the close button is
      // pressed.
      if (!alive.expired()) ReportReward(placementName);
    };
    // After the countdown the reward is already on its way; before it, closing forfeits it.
    overlay->onClose = [this, alive] {
      if (!alive.expired()) CloseVideo();
    };
  } else if (options_.autoGrant) {
    After(options_.countdownSeconds, [this, serial] {
      if (showing_ && serial == showSerial_) GrantReward();
    });
  }
}

void SimulatedPublisherSdk::ReportReward(const std::string& placement) {
  // The placement is copied into the record now, so CloseVideo may clear showing_ before the
  // listeners run.
  Deliver([this, record = AdPlacement{placement, "Reward", 1}] { rewardListeners_.CallAll(record); },
          "a rewarded video's reward");
}

void SimulatedPublisherSdk::CloseVideo() {
  // Cleared at once while the listeners hear of it later, so another video can be showing by the
  // time they are called. Availability is left as it was.
  showing_.reset();
  if (overlay_) Destroy(overlay_->GetGameObject());
  overlay_ = nullptr;
  Deliver([this] { closedListeners_.CallAll(); }, "a rewarded video's close");
}

void SimulatedPublisherSdk::GrantReward() {
  if (showing_) {
    // Reward first, then close: CloseVideo clears the placement this line reads, and the reward is
    // posted ahead of the close.
    ReportReward(*showing_);
    CloseVideo();
    return;
  }
  if (lastShown_.empty()) {
    Log::Warning("publisher SDK stand-in: no rewarded video was shown, so there is no reward to report");
    return;
  }
  ReportReward(lastShown_);
}

void SimulatedPublisherSdk::CloseWithoutReward() {
  if (showing_) CloseVideo();
}

void SimulatedPublisherSdk::SetRewardedAvailable(bool available) {
  if (available == available_) return;
  // Changes before the events go out. Switching on and off again before the queue runs posts both
  // events, so a listener may find that IsRewardedVideoAvailable already answers otherwise.
  available_ = available;
  if (available) {
    Deliver([this] { availableListeners_.CallAll(kStandInAd); }, "a rewarded video's availability");
    AdNetworkEvents::RaiseAdAvailable(kStandInAd);
  } else {
    Deliver([this] { unavailableListeners_.CallAll(); }, "a rewarded video's unavailability");
    AdNetworkEvents::RaiseAdUnavailable();
  }
}

const std::string& SimulatedPublisherSdk::ShowingPlacement() const {
  // Lets the method return a reference when nothing is showing. A reference to a showing placement
  // holds only until that video closes.
  static const std::string none;
  return showing_ ? *showing_ : none;
}

GameObject* SimulatedPublisherSdk::OverlayObject() const {
  return overlay_ ? overlay_->GetGameObject() : nullptr;
}

// Listener lists.

SdkListenerId SimulatedPublisherSdk::AddRewardedVideoRewardListener(std::function<void(const AdPlacement&)> listener,
                                                                    const Object* owner) {
  // Each event has a list of its own, so an id must go back to the Remove method of the same
  // event.
  return rewardListeners_.Add(std::move(listener), owner);
}
void SimulatedPublisherSdk::RemoveRewardedVideoRewardListener(SdkListenerId id) { rewardListeners_.Remove(id); }

SdkListenerId SimulatedPublisherSdk::AddRewardedVideoClosedListener(std::function<void()> listener,
                                                                    const Object* owner) {
  return closedListeners_.Add(std::move(listener), owner);
}
void SimulatedPublisherSdk::RemoveRewardedVideoClosedListener(SdkListenerId id) { closedListeners_.Remove(id); }

SdkListenerId SimulatedPublisherSdk::AddRewardedVideoAvailableListener(std::function<void(const AdInfo&)> listener,
                                                                       const Object* owner) {
  return availableListeners_.Add(std::move(listener), owner);
}
void SimulatedPublisherSdk::RemoveRewardedVideoAvailableListener(SdkListenerId id) { availableListeners_.Remove(id); }

SdkListenerId SimulatedPublisherSdk::AddRewardedVideoUnavailableListener(std::function<void()> listener,
                                                                         const Object* owner) {
  return unavailableListeners_.Add(std::move(listener), owner);
}
void SimulatedPublisherSdk::RemoveRewardedVideoUnavailableListener(SdkListenerId id) {
  unavailableListeners_.Remove(id);
}

}  // namespace eng
