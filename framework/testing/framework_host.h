#pragma once
// A TestHost with the framework on it: the framework's types registered and, when asked, its start-up
// services run before the first scene, as the game does.
#include "engine/testing/test_host.h"

namespace Kestrin {

class FrameworkHost : public eng::TestHost {
 public:
  struct Options : eng::TestHost::Options {
    /// Run the framework's start-up services (the auto-loader) before the first scene.
    bool bootFramework = false;
  };

  FrameworkHost() : FrameworkHost(Options{}) {}
  explicit FrameworkHost(Options options);
};

}  // namespace Kestrin
