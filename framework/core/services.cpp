/*
 * Creates the run-long service objects and links engine notices to framework events.
 * ApplicationManager turns each notice into an event raise, and the raise first hands its trace to
 * KestrinLogManager, when that is the receiver, before the subscribers run. A loader only makes a
 * game object and adds the component; the component's OnCreated does the set-up, keeping the
 * object across scene loads. An engine must be current by then, as its pointer is used without a
 * check.
 */
#include "framework/core/services.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/tween/tween_manager.h"
#include "framework/events/events.h"

namespace Kestrin {
namespace {
eng::Ref<SequenceManager>& SequenceInstance() {
  static eng::Ref<SequenceManager> r;
  return r;
}
eng::Ref<KestrinLogManager>& LogInstance() {
  static eng::Ref<KestrinLogManager> r;
  return r;
}
const bool kReset = eng::StaticResets::Add([] {
  SequenceInstance() = nullptr;
  LogInstance() = nullptr;
});
}  // namespace

// --- ApplicationManager -------------------------------------------------------------------------

void ApplicationManager::OnCreated() {
  auto* engine = eng::Engine::Current();
  engine->KeepAcrossLoads(GetGameObject());
  // The scene and load mode are dropped: subscribers learn only that a load finished, additive or
  // not.
  engine->Scenes().AddLoadedListener(this, [](eng::Scene&, eng::LoadSceneMode) { Events::SceneLoaded.Call(); });
}

void ApplicationManager::OnFrame() { Events::OnUpdate.Call(); }

// Focus and pause are forwarded independently: one suspension that sends both raises the event twice.
void ApplicationManager::OnApplicationFocus(bool focused) {
  if (focused) {
    Events::ApplicationResumed.Call();
  } else {
    Events::ApplicationPaused.Call();
  }
}

void ApplicationManager::OnApplicationPause(bool paused) {
  if (paused) {
    Events::ApplicationPaused.Call();
  } else {
    Events::ApplicationResumed.Call();
  }
}

// --- SequenceManager ----------------------------------------------------------------------------

SequenceManager* SequenceManager::GetInstance() { return SequenceInstance().Get(); }

void SequenceManager::OnCreated() {
  (void)kReset;
  // The slot takes the latest instance: creating a second manager replaces the first here without
  // destroying it.
  SequenceInstance() = this;
  eng::Engine::Current()->KeepAcrossLoads(GetGameObject());
}

// --- KestrinLogManager --------------------------------------------------------------------------

KestrinLogManager* KestrinLogManager::GetInstance() { return LogInstance().Get(); }

void KestrinLogManager::OnCreated() {
  LogInstance() = this;
  // Without a settings asset the manager still works with empty settings: a missing file must not
  // leave the event raises without their log sink.
  if (auto* resources = eng::Resources::Current()) {
    auto all = resources->LoadAll<KestrinLogTypeScriptable>();
    // Only the first asset counts when the content has several. Settings are read once, here, so
    // resources must be current before the loader runs.
    if (!all.empty()) settings = all.front();
  }
  eng::Engine::Current()->KeepAcrossLoads(GetGameObject());
  EventTrace::SetReceiver(this);
}

void KestrinLogManager::OnDestroyed() {
  // Detach only if this manager is still the receiver: a newer one may have taken the place, and
  // clearing it would cut off its traces.
  if (EventTrace::GetReceiver() == this) EventTrace::SetReceiver(nullptr);
}

const KestrinLogTypeScriptable& KestrinLogManager::Settings() const {
  // Static because the method returns a reference, which has to stay valid after the call.
  static const KestrinLogTypeScriptable empty;
  return settings ? *settings : empty;
}

void KestrinLogManager::Log(KestrinLogType, std::string_view) {}
void KestrinLogManager::Log(KestrinLogType, std::string_view, const eng::Object*) {}
void KestrinLogManager::Log(KestrinLogType, const Parameters&) {}
void KestrinLogManager::Log(KestrinLogType, std::string_view, const Parameters&) {}
void KestrinLogManager::OnEventTrace(KestrinLogType, const TraceText&) {}

std::string KestrinLogManager::WrapMessage(KestrinLogType category, std::string_view message) const {
  // Events with "Ping" gives "Kestrin Log: Events", a line break, then "Ping". A value outside the
  // enumeration, such as 7, shows "?" as its category.
  return "Kestrin Log: " + std::string(KestrinLogTypeName(category)) + "\n" + std::string(message);
}

// --- Loaders ------------------------------------------------------------------------------------

void ApplicationManagerLoader::StaticSetUp() {
  eng::CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
}

void SequenceManagerLoader::StaticSetUp() {
  eng::CreateGameObject("SequenceManager")->AddComponent<SequenceManager>();
}

void KestrinLogManagerLoader::StaticSetUp() {
  // Each call makes another object, as no existing manager is looked for.
  eng::CreateGameObject("KestrinLogManager")->AddComponent<KestrinLogManager>();
}

// --- TweenManager -------------------------------------------------------------------------------

void TweenManager::StaticSetUp() {
  // Static functions have no bound object whose destruction would silence them. Running the set-up
  // twice would log a duplicate subscription for both events and hold each callback twice.
  Events::ApplicationResumed += Callback<>::Of<&TweenManager::OnApplicationResumed>();
  Events::ApplicationPaused += Callback<>::Of<&TweenManager::OnApplicationPaused>();
  auto& tweens = eng::Engine::Current()->Tweens();
  tweens.SetCapacity(500, 100);
  auto& defaults = tweens.Defaults();
  defaults.updateType = eng::UpdateType::Normal;
  defaults.unscaled = false;
  defaults.ease = eng::Ease::Linear;
}

void TweenManager::OnApplicationPaused() {}
void TweenManager::OnApplicationResumed() {}

void KestrinLogTypeScriptable::DescribeFields(eng::Fields<KestrinLogTypeScriptable>& f) {
  // The bounds follow the enum's numbers, so a new category with value 5 needs the upper bound
  // raised too.
  f("logTypes", &KestrinLogTypeScriptable::logTypes).Range(0, 4);  // KestrinLogType::Singleton .. IAP
}

}  // namespace Kestrin
