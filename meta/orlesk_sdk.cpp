/*
 * Keeps the meta's started and open flags and four listener lists, all inside the one static Api
 * object. Callers initialize first, then open; each Raise method and CloseMeta pass their news to
 * one list through CallEach. A static reset replaces the whole object, which clears flags and
 * lists together.
 */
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

// Naming kReset has no effect at run time; it only counts as a use of a constant that nothing else
// reads.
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
  // Without a current engine the mark is not stored, but the rooms still count as open.
  if (eng::Engine* engine = eng::Engine::Current()) engine->Store().SetInt(MetaManager::Key, 1);
  metaOpen_ = true;
}

void OrleskSDK::CheckInitialized(const char* operation) const {
  if (!_initialized)
    eng::Log::Error(std::string("OrleskSDK: ") + operation + " called before Initialize; the listener is kept");
}

namespace {
template <class Listener>
void Keep(std::vector<Listener>& list, Listener listener) {
  // An empty std::function is dropped here, because calling it later would throw
  // std::bad_function_call in the middle of a report.
  if (listener) list.push_back(std::move(listener));
}
// A listener may add another while its list is called; that one waits for the next report.
template <class Listener, class... Args>
void CallEach(const std::vector<Listener>& list, const Args&... args) {
  // Looping over the live list would be undefined behaviour if a listener's push_back made the
  // vector reallocate.
  const std::vector<Listener> listeners = list;
  for (const Listener& l : listeners) l(args...);
}
}  // namespace

void OrleskSDK::AddOnMetaCloseListener(Listener listener) {
  CheckInitialized("AddOnMetaCloseListener");
  Keep(onMetaClose_, std::move(listener));
}

void OrleskSDK::AddOnPassiveEarningsReceived(PassiveEarningsListener listener) {
  CheckInitialized("AddOnPassiveEarningsReceived");
  Keep(onPassiveEarnings_, std::move(listener));
}

void OrleskSDK::AddOnItemUnlockedListener(ItemUnlockedListener listener) {
  CheckInitialized("AddOnItemUnlockedListener");
  Keep(onItemUnlocked_, std::move(listener));
}

void OrleskSDK::AddOnRoomCompletedListener(RoomCompletedListener listener) {
  CheckInitialized("AddOnRoomCompletedListener");
  Keep(onRoomCompleted_, std::move(listener));
}

void OrleskSDK::RaisePassiveEarningsReceived(int amount) { CallEach(onPassiveEarnings_, amount); }

void OrleskSDK::RaiseItemUnlocked(const std::string& roomId, int unlockedCount) {
  CallEach(onItemUnlocked_, roomId, unlockedCount);
}

void OrleskSDK::RaiseRoomCompleted(const std::string& roomId) { CallEach(onRoomCompleted_, roomId); }

void OrleskSDK::CloseMeta() {
  if (!metaOpen_) return;
  // Cleared before the listeners run, so they see the meta closed, a nested CloseMeta returns at
  // once, and a listener that reopens the meta leaves it open.
  metaOpen_ = false;
  CallEach(onMetaClose_);
}

}  // namespace Orlesk::Meta
