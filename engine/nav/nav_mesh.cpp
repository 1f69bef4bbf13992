/*
 * Holds the small parts round the baker: result names, the bake that starts from a scene object,
 * and the settings' field list.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"

namespace eng {

const char* NavBakeResultName(NavBakeResult result) {
  switch (result) {
    case NavBakeResult::Baked: return "Baked";
    case NavBakeResult::NoGeometry: return "NoGeometry";
    case NavBakeResult::NoWalkableSurface: return "NoWalkableSurface";
    case NavBakeResult::InvalidSettings: return "InvalidSettings";
    case NavBakeResult::TooLarge: return "TooLarge";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn about an
  // unnamed result.
  return "?";
}

NavBakeResult NavMesh::Bake(const GameObject& root, std::uint32_t layerMask, const NavMeshSettings& settings) {
  // Starts empty on each call, so nothing carries over between bakes.
  NavGeometry geometry;
  CollectNavGeometry(root, layerMask, geometry);
  return Bake(geometry, settings);
}

void NavMeshSettings::DescribeFields(Fields<NavMeshSettings>& f) {
  f("agentRadius", &NavMeshSettings::agentRadius)("agentHeight", &NavMeshSettings::agentHeight)(
      "agentClimb", &NavMeshSettings::agentClimb)("agentMaxSlope", &NavMeshSettings::agentMaxSlope)(
      "cellSize", &NavMeshSettings::cellSize)("cellHeight", &NavMeshSettings::cellHeight);
}

}  // namespace eng
