#pragma once
// Takes the input snapshot at the platform-events stage, after the window has drained its events. Input
// sources (the SDL feed, scripted input) and the event system make sure it is there (Input::Attach).
#include "engine/core/engine_module.h"

namespace eng {

class InputModule : public EngineModule {
 public:
  std::string_view ModuleName() const override { return "InputModule"; }
  std::vector<StageEntry> StageEntries() override;
};

}  // namespace eng
