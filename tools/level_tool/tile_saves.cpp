/*
 * Turns lists of points into JSON and stores them in a level component, each save replacing what
 * its key held before. The three point saves share one path, from PointsJson through PointJson to
 * Number, which settles how floats are written, and each ends with a log line.
 * SaveBreakableTilesPositions and SaveFloorsPositions write the same key in two different shapes,
 * so the later call wins. SavePredefinedColors reads the size of "tilesPoints", so it has to come
 * after SaveTilesPositions.
 */
#include "tools/level_tool/tile_saves.h"

#include <charconv>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/levels/colour_call/default_levels.h"
#include "game/levels/touch_modes/level_fallio.h"

namespace LevelTool {

float TilesPositionsFingerprint(std::span<const Kestrin::Utils::BasePoint> points) {
  // Only positions count: a tile turned in place leaves the sum unchanged.
  float sum = 0;
  for (const auto& point : points) sum += eng::Vector3::Distance(point.position, eng::Vector3{});
  return sum;
}

std::string FloatText(float value) {
  // 64 characters are more than the shortest form of a float can take, so the error code is not
  // checked. to_chars writes no closing zero, hence the length from result.ptr.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {

eng::Json Number(float value) {
  // -0 and 0 are one place; whole numbers stay integers, as in hand-written files.
  if (value == 0) return eng::Json(0);
  // 2^24, the limit up to which a float holds every whole number exactly; it also keeps the cast
  // to long long in range. 5.0f is stored as 5, while 2.5f goes on to the text form below.
  constexpr float kExactIntegers = 16777216.0f;
  if (std::trunc(value) == value && std::fabs(value) <= kExactIntegers) return eng::Json(static_cast<long long>(value));
  // The shortest text of the float, read back as a double: 0.1f is written 0.1, not 0.10000000149011612.
  const std::string text = FloatText(value);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return eng::Json(d);
}

}  // namespace

eng::Json PointJson(const Kestrin::Utils::BasePoint& point) {
  const auto& p = point.position;
  const auto& r = point.rotation;
  eng::Json json = eng::Json::object();
  json["position"] = eng::Json::array({Number(p.x), Number(p.y), Number(p.z)});
  json["rotation"] = eng::Json::array({Number(r.x), Number(r.y), Number(r.z), Number(r.w)});
  return json;
}

namespace {

eng::Json PointsJson(std::span<const Kestrin::Utils::BasePoint> points) {
  eng::Json list = eng::Json::array();
  for (const auto& point : points) list.push_back(PointJson(point));
  return list;
}

}  // namespace

bool SaveTilesPositions(std::span<const Kestrin::Utils::BasePoint> points, eng::Json& levelComponent) {
  if (points.empty()) {
    eng::Log::Error("Trying to save tiles positions having zero tiles on scene.");
    return false;
  }
  levelComponent["tilesPoints"] = PointsJson(points);
  eng::Log::Info("Tiles positions saved " + FloatText(TilesPositionsFingerprint(points)) + "!");
  return true;
}

void SaveBreakableTilesPositions(std::span<const Kestrin::Utils::BasePoint> points, eng::Json& levelComponent) {
  levelComponent["breakableTilesPoints"] = PointsJson(points);
  eng::Log::Info("Tiles positions saved " + FloatText(TilesPositionsFingerprint(points)) + "!");
}

void SaveFloorsPositions(std::span<const Kestrin::Utils::BasePoint> points, eng::Json& levelComponent) {
  const auto floors = Zarvik::Game::LevelFallio::GroupIntoFloors({points.begin(), points.end()});
  eng::Json list = eng::Json::array();
  for (const auto& floor : floors) {
    eng::Json entry = eng::Json::object();
    entry["tilesPoints"] = PointsJson(floor.tilesPoints);
    list.push_back(std::move(entry));
  }
  levelComponent["breakableTilesPoints"] = std::move(list);
  // The floors' save is told apart by when it was made rather than by a fingerprint.
  eng::Log::Info("Tiles positions saved " + eng::Clock::FormatUtc(eng::Clock::Current().NowUnixMillis()) + "!");
}

bool SavePredefinedColors(const std::vector<int>& contentIndexes, eng::Json& levelComponent) {
  // A working copy: the call below trims the list, and the caller's must stay as it is.
  std::vector<int> indexes = contentIndexes;
  // Without a saved tile list the limit is the number of indexes itself, so nothing is trimmed.
  const auto points = levelComponent.contains("tilesPoints") && levelComponent["tilesPoints"].is_array()
                          ? levelComponent["tilesPoints"].size()
                          : indexes.size();
  // Weights already in the component are kept. Otherwise indexes 0, 2, 1 give highest = 2 and the
  // weights [1, 1, 1]; with no indexes highest stays -1 and there are no weights.
  if (!levelComponent.contains("nextCountdownContentRatio") || !levelComponent["nextCountdownContentRatio"].is_array()) {
    int highest = -1;
    for (int i : indexes) highest = i > highest ? i : highest;
    levelComponent["nextCountdownContentRatio"] = std::vector<int>(static_cast<std::size_t>(highest + 1), 1);
  }
  const std::size_t weights = levelComponent["nextCountdownContentRatio"].size();
  const bool allUsed = Zarvik::Game::LevelDefaultWithPredefinedColors::FinishContentIndexSave(indexes, points, weights);
  // Stored even when allUsed is false: the result reports on the save and does not stop it.
  levelComponent["tilesContentIndex"] = indexes;
  return allUsed;
}

}  // namespace LevelTool
