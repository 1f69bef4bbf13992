#pragma once

namespace Zarvik {

/// The leaderboard view and its cards.
void RegisterLeaderboardTypes();

}  // namespace Zarvik
