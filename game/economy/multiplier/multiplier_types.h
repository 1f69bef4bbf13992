#pragma once

namespace Zarvik {

/// The level-end multiplier's arrow, blocks, runner and reward labels.
void RegisterMultiplierTypes();

}  // namespace Zarvik
