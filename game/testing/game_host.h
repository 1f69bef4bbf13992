#pragma once
// A FrameworkHost with the game's types registered, for tests of the game and the meta rooms SDK.
#include "framework/testing/framework_host.h"

namespace Zarvik::Testing {

class GameHost : public Kestrin::FrameworkHost {
 public:
  GameHost() : GameHost(Options{}) {}
  explicit GameHost(Options options);
};

}  // namespace Zarvik::Testing
