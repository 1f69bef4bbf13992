#pragma once
// A settings asset of the A/B tests with nothing in it yet; it is loaded like every settings asset.
#include "framework/core/scriptable_manager.h"

namespace Zarvik::Global {

class ABTestEditorSettings : public Kestrin::IAutoLoadableScriptable {};

}  // namespace Zarvik::Global
