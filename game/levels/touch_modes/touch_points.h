#pragma once
// The load-time rule the touch modes' extra layouts share with the path's: a saved tile rotation must not be
// of zero length.
#include <string>
#include <vector>

#include "engine/assets/content_validation.h"
#include "framework/utils/base_point.h"

namespace Zarvik::Game {

/// Refuses, as `field`[i].rotation, every point of `points` whose rotation is of zero length.
void CheckTouchPoints(const std::vector<Kestrin::Utils::BasePoint>& points, const std::string& field,
                      eng::ContentCheck& check);

}  // namespace Zarvik::Game
