#pragma once
// The run-long framework services made before the first scene: the application manager, the sequence
// manager, the tweening set-up and the log manager, each with the loader the auto-loader starts.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "framework/core/auto_loader.h"
#include "framework/core/base.h"
#include "framework/core/kestrin_log_type.h"
#include "framework/events/event_trace.h"

namespace Kestrin {

/// Turns the engine's frame, scene-loaded, focus and pause notices into framework events.
class ApplicationManager : public eng::Component {
 public:
  ENG_COMPONENT(ApplicationManager)

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
};

/// A Base that outlives every scene, for sequences that must not die with a scene object.
class SequenceManager : public Core::Base {
 public:
  ENG_COMPONENT(SequenceManager)
  static SequenceManager* GetInstance();

 protected:
  void OnCreated() override;
};

/// Settings of the log manager: the categories meant to be logged (nothing reads them).
class KestrinLogTypeScriptable : public eng::Asset {
 public:
  std::vector<KestrinLogType> logTypes;
  static void DescribeFields(eng::Fields<KestrinLogTypeScriptable>& f);
};

/// The framework's log sink. Its log operations accept their arguments and write nothing; the event
/// raises are its only callers.
class KestrinLogManager : public eng::Component, public EventTrace::Receiver {
 public:
  using Parameters = std::map<std::string, std::string>;
  ENG_COMPONENT(KestrinLogManager)
  static KestrinLogManager* GetInstance();

  void Log(KestrinLogType category, std::string_view message);
  void Log(KestrinLogType category, std::string_view message, const eng::Object* context);
  void Log(KestrinLogType category, const Parameters& parameters);
  void Log(KestrinLogType category, std::string_view message, const Parameters& parameters);
  /// "Kestrin Log: " + the category's name + a line break + the message.
  std::string WrapMessage(KestrinLogType category, std::string_view message) const;

  void OnEventTrace(KestrinLogType category, const TraceText& text) override;
  /// The settings found at creation; empty settings when the content has none.
  const KestrinLogTypeScriptable& Settings() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  const KestrinLogTypeScriptable* settings = nullptr;
};

struct ApplicationManagerLoader : IAutoLoadable {
  static void StaticSetUp();
};
struct SequenceManagerLoader : IAutoLoadable {
  static void StaticSetUp();
};
struct KestrinLogManagerLoader : IAutoLoadable {
  static void StaticSetUp();
};

/// Sets the tweening library up with the defaults every animation relies on: linear ease and
/// per-frame scaled updates when a tween names neither, room for 500 tweens and 100 sequences.
class TweenManager : public IAutoLoadable {
 public:
  static void StaticSetUp();

 private:
  static void OnApplicationPaused();
  static void OnApplicationResumed();
};

}  // namespace Kestrin
