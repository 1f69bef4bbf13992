#pragma once

namespace Zarvik {

/// The lobby's settings column, pop-up and switches, and the lobby's small extras.
void RegisterSettingsTypes();

}  // namespace Zarvik
