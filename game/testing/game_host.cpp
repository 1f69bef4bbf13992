/*
 * Builds the framework host unstarted, registers the game's types, and only then starts the
 * engine, so that start-up already knows those types.
 */
#include "game/testing/game_host.h"

#include "game/game_types.h"

namespace Zarvik::Testing {
namespace {

Kestrin::FrameworkHost::Options Unstarted(Kestrin::FrameworkHost::Options options) {
  options.start = false;
  return options;
}

}  // namespace

GameHost::GameHost(Options options) : Kestrin::FrameworkHost(Unstarted(options)) {
  RegisterGameTypes();
  // Tests the caller's own options; Unstarted cleared the flag only in its copy.
  if (options.start) GetEngine().Start();
}

}  // namespace Zarvik::Testing
