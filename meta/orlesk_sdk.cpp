#include "meta/orlesk_sdk.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "meta/meta_manager.h"

namespace Orlesk::Meta {

OrleskSDK OrleskSDK::Api;

namespace {
// A fresh run starts with the meta not started and no listeners.
const bool kReset = eng::StaticResets::Add([] { OrleskSDK::Api = OrleskSDK(); });
}  // namespace

void OrleskSDK::Initialize() {
  (void)kReset;
  if (_initialized) return;
  _initialized = true;
}

void OrleskSDK::OpenMeta() {
  if (!_initialized) {
    eng::Log::Error("OrleskSDK: OpenMeta called before Initialize; the meta rooms stay closed");
    return;
  }
  if (eng::Engine* engine = eng::Engine::Current()) engine->Store().SetInt(MetaManager::Key, 1);
  metaOpen_ = true;
}

void OrleskSDK::CheckInitialized(const char* operation) const {
  if (!_initialized)
    eng::Log::Error(std::string("OrleskSDK: ") + operation + " called before Initialize; the listener is kept");
}

void OrleskSDK::AddOnMetaCloseListener(Listener listener) {
  CheckInitialized("AddOnMetaCloseListener");
  if (listener) onMetaClose_.push_back(std::move(listener));
}

void OrleskSDK::AddOnPassiveEarningsReceived(PassiveEarningsListener listener) {
  CheckInitialized("AddOnPassiveEarningsReceived");
  if (listener) onPassiveEarnings_.push_back(std::move(listener));
}

void OrleskSDK::AddOnItemUnlockedListener(ItemUnlockedListener listener) {
  CheckInitialized("AddOnItemUnlockedListener");
  if (listener) onItemUnlocked_.push_back(std::move(listener));
}

void OrleskSDK::AddOnRoomCompletedListener(RoomCompletedListener listener) {
  CheckInitialized("AddOnRoomCompletedListener");
  if (listener) onRoomCompleted_.push_back(std::move(listener));
}

void OrleskSDK::RaisePassiveEarningsReceived(int amount) {
  const auto listeners = onPassiveEarnings_;
  for (const auto& l : listeners) l(amount);
}

void OrleskSDK::RaiseItemUnlocked(const std::string& roomId, int unlockedCount) {
  const auto listeners = onItemUnlocked_;
  for (const auto& l : listeners) l(roomId, unlockedCount);
}

void OrleskSDK::RaiseRoomCompleted(const std::string& roomId) {
  const auto listeners = onRoomCompleted_;
  for (const auto& l : listeners) l(roomId);
}

void OrleskSDK::CloseMeta() {
  if (!metaOpen_) return;
  metaOpen_ = false;
  // A listener may add another; that one waits for the next return.
  const std::vector<Listener> listeners = onMetaClose_;
  for (const Listener& l : listeners) l();
}

}  // namespace Orlesk::Meta
