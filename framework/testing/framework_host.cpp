/*
 * Builds a test host in a fixed order: the base is made unstarted, types and the optional boot
 * hook go in, and only then does the engine start, if asked.
 */
#include "framework/testing/framework_host.h"

#include "framework/core/auto_loader.h"
#include "framework/core/framework_types.h"

namespace Kestrin {
namespace {

eng::TestHost::Options Unstarted(const FrameworkHost::Options& options) {
  eng::TestHost::Options o = options;
  o.start = false;
  return o;
}

}  // namespace

FrameworkHost::FrameworkHost(Options options) : eng::TestHost(Unstarted(options)) {
  RegisterFrameworkTypes();
  if (options.bootFramework) GetEngine().SetBootHook([](eng::Engine&) { AutoLoader::LoadAutoLoadableObjects(); });
  if (options.start) GetEngine().Start();
}

}  // namespace Kestrin
