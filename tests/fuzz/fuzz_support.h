#pragma once
// What every fuzz target shares: one engine for the whole run (in-memory store, every layer's types) and a
// silent log, since a loader that reports a bad input well is the common case and printing it would cost
// more than the loading.
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"

namespace fuzz {

struct Run {
  std::shared_ptr<eng::MemoryKeyValueStore> store;
  std::unique_ptr<eng::Engine> engine;
};

/// The run's engine, made on first use and kept to the end of the process. FUZZ_VERBOSE=1 in the
/// environment keeps the log on stderr, to see what a loader made of one input.
Run& TheRun();

/// A property of the target that must hold: when it does not, names it on stderr (the line the fuzz scripts
/// tell crashes apart by) and stops the run as a crash.
void Check(bool holds, const char* property);

/// Writes a problem the loader reported to stderr under FUZZ_VERBOSE=1.
void Reported(const std::exception& problem);

}  // namespace fuzz
