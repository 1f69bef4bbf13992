/*
 * Ties one publisher SDK to the running engine and carries SDK and ad network notices to their
 * listeners. The current SDK is looked up through the engine's SdkModule, while the two ad network
 * lists are shared by the whole process and emptied by the static reset. Raised notices pass
 * through PostSdkCallback, so listeners run from the engine's queue and not inside the raising
 * call.
 */
#include "engine/platform/sdk/publisher_sdk.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"

namespace eng {

namespace {

SdkListenerList<const AdInfo&>& AdAvailable() {
  static SdkListenerList<const AdInfo&> list;
  return list;
}

SdkListenerList<>& AdUnavailable() {
  static SdkListenerList<> list;
  return list;
}

// A fresh run starts with no ad network listeners.
const bool s_reset = StaticResets::Add([] {
  AdAvailable().Clear();
  AdUnavailable().Clear();
});

}  // namespace

SdkListenerId NextSdkListenerId() {
  // Incremented before it is returned, so the first id is 1 and 0 stays free to mean no listener.
  static SdkListenerId next = 0;
  return ++next;
}

PublisherSdk::~PublisherSdk() {
  (void)s_reset;
  // A lent SDK that goes first must not be left current.
  if (Engine* engine = Engine::Current())
    if (SdkModule* module = engine->FindModule<SdkModule>(); module && module->Sdk() == this) module->Lend(nullptr);
}

PublisherSdk* PublisherSdk::Current() {
  Engine* engine = Engine::Current();
  const SdkModule* module = engine ? engine->FindModule<SdkModule>() : nullptr;
  return module ? module->Sdk() : nullptr;
}

void PublisherSdk::SetCurrent(PublisherSdk* sdk) {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Clearing without an engine is silent, since there is no current SDK to clear.
    if (sdk) Log::Error("publisher SDK: no running engine to make the SDK current on");
    return;
  }
  engine->EnsureModule<SdkModule>().Lend(sdk);
}

// Reading owned_ here relies on it being declared before current_, and so initialized first.
SdkModule::SdkModule(std::unique_ptr<PublisherSdk> sdk) : owned_(std::move(sdk)), current_(owned_.get()) {}

SdkModule::~SdkModule() {
  // The owned SDK's own destructor looks for the module; it is no longer found by then.
  current_ = nullptr;
}

void SdkModule::Lend(PublisherSdk* sdk) {
  if (sdk == current_) return;
  current_ = sdk;
  // current_ must already be switched when the owned SDK is destroyed. With A owned and B lent,
  // A's destructor finds B current and leaves it; in the other order it would call Lend(nullptr)
  // in the middle of this call.
  if (owned_.get() != sdk) owned_.reset();
}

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
  // The notice keeps its own copy of the info, as the caller's is gone by delivery. The list is
  // read only then, so a listener added after the raise but before delivery is called too.
  PostSdkCallback([info = std::move(info)] { AdAvailable().CallAll(info); }, "the ad network's \"ad available\"");
}

void AdNetworkEvents::RaiseAdUnavailable() {
  PostSdkCallback([] { AdUnavailable().CallAll(); }, "the ad network's \"ad unavailable\"");
}

std::size_t AdNetworkEvents::AvailableListenerCount() { return AdAvailable().LiveCount(); }
std::size_t AdNetworkEvents::UnavailableListenerCount() { return AdUnavailable().LiveCount(); }

}  // namespace eng
