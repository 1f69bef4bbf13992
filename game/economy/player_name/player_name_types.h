#pragma once

namespace Zarvik {

/// The player's name, its field and texts, and the invented names and flags.
void RegisterPlayerNameTypes();

}  // namespace Zarvik
