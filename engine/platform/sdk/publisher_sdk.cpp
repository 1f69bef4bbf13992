#include "engine/platform/sdk/publisher_sdk.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"

namespace eng {

namespace {

PublisherSdk*& CurrentSdk() {
  static PublisherSdk* sdk = nullptr;
  return sdk;
}

SdkListenerList<const AdInfo&>& AdAvailable() {
  static SdkListenerList<const AdInfo&> list;
  return list;
}

SdkListenerList<>& AdUnavailable() {
  static SdkListenerList<> list;
  return list;
}

// A fresh run starts with no SDK and no ad network listeners.
const bool s_reset = StaticResets::Add([] {
  CurrentSdk() = nullptr;
  AdAvailable().Clear();
  AdUnavailable().Clear();
});

}  // namespace

SdkListenerId NextSdkListenerId() {
  static SdkListenerId next = 0;
  return ++next;
}

PublisherSdk::~PublisherSdk() {
  (void)s_reset;
  if (CurrentSdk() == this) CurrentSdk() = nullptr;
}

PublisherSdk* PublisherSdk::Current() { return CurrentSdk(); }

void PublisherSdk::SetCurrent(PublisherSdk* sdk) { CurrentSdk() = sdk; }

void PostSdkCallback(std::function<void()> fn, std::string_view what) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("publisher SDK: no running engine to deliver " + std::string(what) + " on; it is dropped");
    return;
  }
  engine->Post(std::move(fn));
}

SdkListenerId AdNetworkEvents::AddAdAvailableListener(std::function<void(const AdInfo&)> listener,
                                                      const Object* owner) {
  return AdAvailable().Add(std::move(listener), owner);
}

void AdNetworkEvents::RemoveAdAvailableListener(SdkListenerId id) { AdAvailable().Remove(id); }

SdkListenerId AdNetworkEvents::AddAdUnavailableListener(std::function<void()> listener, const Object* owner) {
  return AdUnavailable().Add(std::move(listener), owner);
}

void AdNetworkEvents::RemoveAdUnavailableListener(SdkListenerId id) { AdUnavailable().Remove(id); }

void AdNetworkEvents::RaiseAdAvailable(AdInfo info) {
  PostSdkCallback([info = std::move(info)] { AdAvailable().CallAll(info); }, "the ad network's \"ad available\"");
}

void AdNetworkEvents::RaiseAdUnavailable() {
  PostSdkCallback([] { AdUnavailable().CallAll(); }, "the ad network's \"ad unavailable\"");
}

std::size_t AdNetworkEvents::AvailableListenerCount() { return AdAvailable().LiveCount(); }
std::size_t AdNetworkEvents::UnavailableListenerCount() { return AdUnavailable().LiveCount(); }

}  // namespace eng
