#include "engine/core/engine_module.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace eng {

std::string_view StageName(EngineStage stage) {
  switch (stage) {
    case EngineStage::PlatformEvents: return "PlatformEvents";
    case EngineStage::Physics: return "Physics";
    case EngineStage::UiEvents: return "UiEvents";
    case EngineStage::Frame: return "Frame";
    case EngineStage::LateFrame: return "LateFrame";
    case EngineStage::Render: return "Render";
    case EngineStage::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}

void Engine::InstallModule(std::type_index type, std::unique_ptr<EngineModule> module) {
  const std::string name(module->ModuleName());
  if (FindModuleOfType(type)) throw std::logic_error("Engine: the module " + name + " was already added");
  module->engine_ = this;
  std::vector<StageEntry> entries = module->StageEntries();
  // Checked before anything is kept, so a refused module leaves the engine as it was.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::pair<int, int> key{static_cast<int>(entries[i].stage), entries[i].order};
    std::string holder;
    if (auto it = stageRuns_.find(key); it != stageRuns_.end()) holder = std::string(it->second.module->ModuleName());
    for (std::size_t j = 0; j < i && holder.empty(); ++j)
      if (entries[j].stage == entries[i].stage && entries[j].order == entries[i].order) holder = name;
    if (!holder.empty())
      throw std::logic_error("Engine: " + name + " wants stage " + std::string(StageName(entries[i].stage)) +
                             " at order " + std::to_string(entries[i].order) + ", which " + holder +
                             " already runs at; give one of them another order");
  }
  EngineModule* raw = module.get();
  modules_.push_back({type, std::move(module)});
  for (auto& e : entries)
    stageRuns_.emplace(std::pair<int, int>{static_cast<int>(e.stage), e.order}, StageRun{raw, std::move(e.run)});
}

EngineModule* Engine::FindModuleOfType(std::type_index type) const {
  for (const auto& slot : modules_)
    if (slot.type == type) return slot.module.get();
  return nullptr;
}

void Engine::RunStage(Stage s) {
  const int stage = static_cast<int>(s);
  const auto first = stageRuns_.lower_bound({stage, INT_MIN});
  const auto last = stageRuns_.lower_bound({stage + 1, INT_MIN});
  if (first == last) return;
  // A module added while the stage runs (a collider made by a UI click) joins from the stage's next pass.
  // Modules are never removed while the engine runs, so the entries stay where they are.
  std::vector<const std::function<void()>*> runs;
  for (auto it = first; it != last; ++it) runs.push_back(&it->second.run);
  for (const auto* run : runs)
    if (*run) (*run)();
}

std::vector<StagePlanEntry> Engine::StagePlan() const {
  std::vector<StagePlanEntry> plan;
  for (const auto& [key, run] : stageRuns_)
    plan.push_back({static_cast<EngineStage>(key.first), key.second, run.module->ModuleName()});
  return plan;
}

void Engine::DestroyModules() {
  stageRuns_.clear();
  // Last added first. One at a time, so a module going away can still find the ones added before it; one
  // added while they go (a component's hook reaching for a service) goes too.
  while (!modules_.empty()) {
    std::unique_ptr<EngineModule> module = std::move(modules_.back().module);
    modules_.pop_back();
    module.reset();
  }
  stageRuns_.clear();
}

}  // namespace eng
