#pragma once
// The editor's layout saves, done on a level template's JSON: each replaces one saved point list of the
// level component and logs the fingerprint the designer compares between saves.
#include <span>
#include <string>
#include <vector>

#include "engine/assets/content_error.h"
#include "framework/utils/base_point.h"

namespace LevelTool {

/// The sum of the points' distances from the world origin, added up in float in list order as the game's
/// save does, so the fingerprint matches the one the game's editor would print for the same layout.
float TilesPositionsFingerprint(std::span<const Kestrin::Utils::BasePoint> points);

/// A float as the game writes it in messages: the shortest text that reads back as the same float (5, 2.5,
/// 1e+20), never depending on the locale.
std::string FloatText(float value);

/// A point in its stored form, vectors as arrays: {"position": [x, y, z], "rotation": [x, y, z, w]}. Whole
/// numbers are written without a fraction, as hand-written content has them.
eng::Json PointJson(const Kestrin::Utils::BasePoint& point);

/// Replaces the level component's "tilesPoints" with `points`, in order, and logs "Tiles positions saved
/// {0}!" with the fingerprint. With no points it logs the error "Trying to save tiles positions having zero
/// tiles on scene.", leaves `levelComponent` as it was and returns false.
bool SaveTilesPositions(std::span<const Kestrin::Utils::BasePoint> points, eng::Json& levelComponent);

/// The tip-toe decoys' save: replaces the component's "breakableTilesPoints" with `points`, in order, and
/// logs "Tiles positions saved {0}!" with their fingerprint. No decoys is a layout too (an empty list, "0").
void SaveBreakableTilesPositions(std::span<const Kestrin::Utils::BasePoint> points, eng::Json& levelComponent);

/// The falling floors' save: `points` grouped into floors as the level groups them (each joins the first
/// floor whose first point lies less than 0.1 above or below it, else opens a new one), replacing the
/// component's "breakableTilesPoints" with one {"tilesPoints": [...]} per floor; then it logs "Tiles
/// positions saved {0}!" with the date and time of the current clock (UTC, "MM/dd/yyyy HH:mm:ss").
void SaveFloorsPositions(std::span<const Kestrin::Utils::BasePoint> points, eng::Json& levelComponent);

/// The predefined-colour save's part, after SaveTilesPositions: `contentIndexes` (one per saved point, in
/// point order) replace the component's "tilesContentIndex", trimmed to its "tilesPoints"; the error "Only
/// {0} of {1} content used. All tile content should be used." is logged when the distinct indexes are not as
/// many as the component's "nextCountdownContentRatio" weights. A component without weights gets a weight
/// of 1 for every content up to the highest index used. Returns whether every content is used.
bool SavePredefinedColors(const std::vector<int>& contentIndexes, eng::Json& levelComponent);

}  // namespace LevelTool
