/*
 * Brings up the services from one fixed table, top to bottom, and records each by name so that a
 * repeated load skips what has already started. A registered static reset empties the record,
 * after which the next load runs the whole table again.
 */
#include "framework/core/auto_loader.h"

#include <array>

#include "engine/core/static_reset.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/services.h"
#include "framework/pools/pools_manager.h"

namespace Kestrin {
namespace {
struct Step {
  const char* type;
  void (*setUp)();
};

// The names double as keys of the once-only check, so two steps must not share one.
constexpr std::array<Step, 6> kSteps{{
    {"ScriptableManager", &ScriptableManager::StaticSetUp},
    {"PoolsManager", &PoolsManager::StaticSetUp},
    {"ApplicationManagerLoader", &ApplicationManagerLoader::StaticSetUp},
    {"SequenceManagerLoader", &SequenceManagerLoader::StaticSetUp},
    {"TweenManager", &TweenManager::StaticSetUp},
    {"KestrinLogManagerLoader", &KestrinLogManagerLoader::StaticSetUp},
}};

std::vector<std::string>& StartedList() {
  static std::vector<std::string> started;
  return started;
}
const bool kReset = eng::StaticResets::Add([] { StartedList().clear(); });
}  // namespace

void AutoLoader::LoadAutoLoadableObjects() {
  (void)kReset;
  auto& started = StartedList();
  for (const auto& step : kSteps) {
    bool ran = false;
    for (const auto& s : started) ran = ran || s == step.type;
    if (ran) continue;  // a set-up runs once per run
    // Recorded before the call, so a nested load from inside the set-up skips this step, and a
    // step that throws stays listed.
    started.emplace_back(step.type);
    step.setUp();
  }
}

const std::vector<std::string>& AutoLoader::Order() {
  static const std::vector<std::string> order = [] {
    std::vector<std::string> o;
    for (const auto& s : kSteps) o.emplace_back(s.type);
    return o;
  }();
  return order;
}

const std::vector<std::string>& AutoLoader::Started() { return StartedList(); }

}  // namespace Kestrin
