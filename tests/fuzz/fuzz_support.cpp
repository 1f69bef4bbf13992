/*
 * Stops the process on a broken property and lends every fuzz target one lazily built engine.
 * TheRun quiets the log and registers each layer's types before it constructs the engine, and
 * Verbose decides whether the log and Reported write anything.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "framework/core/framework_types.h"
#include "tools/tools_types.h"

namespace fuzz {

namespace {
bool Verbose() {
  // Read once per process; a later change of the variable has no effect.
  static const bool verbose = [] {
    const char* v = std::getenv("FUZZ_VERBOSE");
    return v && std::string_view(v) == "1";
  }();
  return verbose;
}
}  // namespace

void Reported(const std::exception& problem) {
  if (Verbose()) std::fprintf(stderr, "reported: %s\n", problem.what());
}

void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", property);
  __builtin_trap();
}

Run& TheRun() {
  static Run run = [] {
    if (!Verbose()) eng::Log::SetSink([](const eng::LogEntry&) {});
    eng::RegisterPhysicsTypes();
    Kestrin::RegisterFrameworkTypes();
    Tools::RegisterToolsTypes();
    Run r;
    r.store = std::make_shared<eng::MemoryKeyValueStore>();
    eng::EngineConfig config;
    // Shared with the Run, so a target can empty it between inputs.
    config.store = r.store;
    r.engine = std::make_unique<eng::Engine>(config);
    return r;
  }();
  return run;
}

}  // namespace fuzz
