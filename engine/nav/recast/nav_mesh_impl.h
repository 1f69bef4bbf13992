#pragma once
// Private to engine/nav/recast: the Detour side of NavMesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "recastnavigation/DetourNavMesh.h"
#include "recastnavigation/DetourNavMeshQuery.h"

namespace eng {

struct NavMesh::Impl {
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  /// Every polygon carries flag 1 and the one walkable area; the default filter takes all flags at cost 1.
  dtQueryFilter filter;
  int polygons = 0;
  std::uint64_t fingerprint = 0;
  /// Search buffers, sized once per bake: a path visits each polygon at most once.
  mutable std::vector<dtPolyRef> path;
  mutable std::vector<float> corners;
};

}  // namespace eng
