#pragma once

namespace Zarvik {

/// Registers the bonus choice's screen and cards. Called by RegisterGameTypes.
void RegisterChoiceTypes();

}  // namespace Zarvik
