/*
 * Checks how an engine holds modules and runs their stage entries around the component hooks.
 * Probe modules and a marker component append to one log owned by the test, so a single vector
 * shows the order of stages, hooks and destructors. The tests cover sorting by stage and order,
 * lookup by exact type, refusal of duplicates and clashes, adding a module in the middle of a
 * stage, and teardown. Because modules still write as they are destroyed, the log has to be
 * declared before the host.
 */
#include "engine/core/engine_module.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

using Log = std::vector<std::string>;
using eng::EngineStage;

// A module that writes "Name:Stage" to a shared log at each of its entries and "~Name" when it goes.
class Probe : public eng::EngineModule {
 public:
  // The log is held by reference and written to even by the destructor, so it must outlive the
  // module. Each pair in the list is a stage and the order within it.
  Probe(std::string name, Log& log, std::vector<std::pair<EngineStage, int>> at)
      : name_(std::move(name)), log_(log), at_(std::move(at)) {}
  ~Probe() override { log_.push_back("~" + name_); }
  std::string_view ModuleName() const override { return name_; }
  // Turns each (stage, order) pair into an entry whose callback logs the stage name. The callbacks
  // capture this, so they may run only while the module is alive.
  std::vector<eng::StageEntry> StageEntries() override {
    std::vector<eng::StageEntry> out;
    for (const auto& [stage, order] : at_) {
      const EngineStage s = stage;  // clang 14 cannot capture a structured binding
      out.push_back({s, order, [this, s] { log_.push_back(name_ + ":" + std::string(eng::StageName(s))); }});
    }
    return out;
  }

 private:
  std::string name_;
  Log& log_;
  std::vector<std::pair<EngineStage, int>> at_;
};

// Distinct types, since an engine holds one module of each.
struct ProbeA : Probe {
  using Probe::Probe;
};
struct ProbeB : Probe {
  using Probe::Probe;
};
struct ProbeC : Probe {
  using Probe::Probe;
};

// Leaves StageEntries to the base class and so adds nothing to the stage plan, which lets a later
// test count the entries of the other modules alone.
struct Plain : eng::EngineModule {
  std::string_view ModuleName() const override { return "Plain"; }
};

// Marks where the component hooks fall between the stages.
struct HookMarks : eng::Component {
  ENG_COMPONENT(HookMarks)
  Log* log = nullptr;
  void OnPhysicsStep() override { log->push_back("physics step hook"); }
  void OnFrame() override { log->push_back("frame hook"); }
  void OnLateFrame() override { log->push_back("late hook"); }
};

TEST(EngineModules, EntriesRunInFrameOrderThenByOrderNotByWhoCameFirst) {
  Log log;
  {
    // The inner scope destroys the engine while the log is still there, so the destructor lines
    // can be checked after it.
    eng::TestHost host;
    eng::Engine& engine = host.GetEngine();
    auto* marks = eng::CreateGameObject("marks")->AddComponent<HookMarks>();
    // The hooks write through this pointer without a null check, so it has to be set before the
    // first step.
    marks->log = &log;
    host.Step();  // first-frame hooks out of the way
    log.clear();
    // Added last-first: the orders decide.
    engine.AddModule<ProbeC>("C", log,
                             std::vector<std::pair<EngineStage, int>>{{EngineStage::EndOfFrame, 5},
                                                                      {EngineStage::PlatformEvents, 300}});
    engine.AddModule<ProbeB>("B", log,
                             std::vector<std::pair<EngineStage, int>>{{EngineStage::PlatformEvents, 200},
                                                                      {EngineStage::Physics, 100},
                                                                      {EngineStage::LateFrame, 100}});
    engine.AddModule<ProbeA>("A", log,
                             std::vector<std::pair<EngineStage, int>>{{EngineStage::Render, 100},
                                                                      {EngineStage::UiEvents, 100},
                                                                      {EngineStage::Frame, 100},
                                                                      {EngineStage::PlatformEvents, 100}});
    host.Step(1, host.GetEngine().GetTime().fixedDeltaTime);  // exactly one physics step
    // Nine module entries and three component hooks. In Physics, Frame and LateFrame the component
    // hook comes before the module entries of that stage, while UiEvents runs between the physics
    // step and the frame hook.
    EXPECT_EQ(log, (Log{"A:PlatformEvents", "B:PlatformEvents", "C:PlatformEvents", "physics step hook",
                        "B:Physics", "A:UiEvents", "frame hook", "A:Frame", "late hook", "B:LateFrame",
                        "A:Render", "C:EndOfFrame"}));

    // The plan lists the same nine entries in running order without the component hooks, since
    // those belong to no module.
    const auto plan = engine.StagePlan();
    std::vector<std::string> names;
    for (const auto& e : plan) names.push_back(std::string(eng::StageName(e.stage)) + " " + std::string(e.module));
    EXPECT_EQ(names, (std::vector<std::string>{"PlatformEvents A", "PlatformEvents B", "PlatformEvents C",
                                               "Physics B", "UiEvents A", "Frame A", "LateFrame B", "Render A",
                                               "EndOfFrame C"}));
    // Drops the frame's lines so that only the destructors' lines are left to compare.
    log.clear();
  }
  EXPECT_EQ(log, (Log{"~A", "~B", "~C"})) << "destroyed with the engine, last added first";
}

TEST(EngineModules, FoundByTypeAddedOnceAndATakenOrderIsRefused) {
  Log log;  // outlives the engine, whose modules write to it as they go
  eng::TestHost host;
  eng::Engine& engine = host.GetEngine();
  auto& a = engine.AddModule<ProbeA>("A", log, std::vector<std::pair<EngineStage, int>>{{EngineStage::Render, 100}});
  EXPECT_EQ(engine.FindModule<ProbeA>(), &a);
  EXPECT_EQ(engine.FindModule<Plain>(), nullptr);
  Plain& plain = engine.EnsureModule<Plain>();
  EXPECT_EQ(&engine.EnsureModule<Plain>(), &plain) << "made once, then found";
  EXPECT_EQ(engine.FindModule<ProbeB>(), nullptr) << "by exact type, not by base class";
  // The second ProbeA is constructed before it is refused, so its destructor also leaves a line in
  // the log, checked at the end.
  EXPECT_THROW(engine.AddModule<ProbeA>("A again", log, std::vector<std::pair<EngineStage, int>>{}),
               std::logic_error);

  // Frame at order 1 is free, but Render at order 100 belongs to A. One clash refuses the whole
  // module, so the free entry must not stay in the plan either.
  try {
    engine.AddModule<ProbeB>("B", log,
                             std::vector<std::pair<EngineStage, int>>{{EngineStage::Frame, 1}, {EngineStage::Render, 100}});
    ADD_FAILURE() << "two modules at one (stage, order) were accepted";
  } catch (const std::logic_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("B wants stage Render at order 100, which A already runs at"), std::string::npos) << what;
  }
  EXPECT_EQ(engine.FindModule<ProbeB>(), nullptr) << "a refused module is not kept";
  EXPECT_EQ(engine.StagePlan().size(), 1u) << "nor are its other entries";
  // Only the two refused modules are gone at this point; the first ProbeA lives until the host is
  // destroyed.
  EXPECT_EQ(log, (Log{"~A again", "~B"}));
}

TEST(EngineModules, AModuleAddedWhileItsStageRunsStartsOnTheNextPass) {
  Log log;  // outlives the engine, whose modules write to it as they go
  eng::TestHost host;
  eng::Engine& engine = host.GetEngine();
  struct Adder : eng::EngineModule {
    Log* log = nullptr;
    std::string_view ModuleName() const override { return "Adder"; }
    std::vector<eng::StageEntry> StageEntries() override {
      return {{EngineStage::UiEvents, 100, [this] {
                 // Without this check the second pass would add another ProbeA, which throws.
                 if (!GetEngine()->FindModule<ProbeA>())
                   GetEngine()->AddModule<ProbeA>("Late", *log,
                                                  std::vector<std::pair<EngineStage, int>>{{EngineStage::UiEvents, 200}});
               }}};
    }
  };
  // The callback reads the pointer only when it runs, so setting it after AddModule but before the
  // first step is early enough.
  engine.AddModule<Adder>().log = &log;
  host.Step();
  EXPECT_EQ(log, Log{});
  host.Step();
  EXPECT_EQ(log, Log{"Late:UiEvents"});
}

TEST(EngineModules, ComponentsStillReachTheirModuleWhileTheEngineTearsDown) {
  Log log;
  struct Needy : eng::Component {
    ENG_COMPONENT(Needy)
    Log* log = nullptr;
    // Needs both Engine::Current() and the module lookup to keep working during teardown, which
    // holds because components are destroyed before modules.
    void OnDestroyed() override {
      log->push_back(eng::Engine::Current()->FindModule<ProbeA>() ? "module there" : "module gone");
    }
  };
  {
    eng::TestHost host;
    host.GetEngine().AddModule<ProbeA>("A", log, std::vector<std::pair<EngineStage, int>>{});
    eng::CreateGameObject("needy")->AddComponent<Needy>()->log = &log;
  }
  // The component's line comes before the module's destructor, which fixes the order of teardown.
  EXPECT_EQ(log, (Log{"module there", "~A"}));
}

}  // namespace
