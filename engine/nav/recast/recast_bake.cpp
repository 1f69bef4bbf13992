// The solo-mesh Recast pipeline: voxelise the triangles, keep what a walker fits on, trace it into polygons,
// and hand those to Detour as one tile.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/recast/nav_mesh_impl.h"
#include "recastnavigation/DetourNavMeshBuilder.h"
#include "recastnavigation/Recast.h"

namespace eng {

namespace {

// Past these the grid would take hundreds of megabytes, or the span heights (13 bits) would wrap.
constexpr long long kMaxCells = 4096LL * 4096LL;
constexpr float kMaxHeightCells = 8000.0f;

// Recast's knobs that are not the walker's: these follow the values its authors suggest for a cell-sized
// walker, except that no island is too small to keep (a lone tile is a real place to stand).
constexpr float kEdgeMaxLength = 12.0f;
constexpr float kEdgeMaxError = 1.3f;
constexpr int kMergeRegionArea = 20 * 20;
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6.0f;

// Ratios of settings that are meant to be whole cells (0.3 / 0.3) must not round up or down on float noise.
constexpr float kCellSlack = 1e-3f;

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

bool Valid(const NavMeshSettings& s) {
  for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
    if (!Finite(v)) return false;
  return s.agentRadius >= 0 && s.agentHeight > 0 && s.agentClimb >= 0 && s.agentMaxSlope >= 0 &&
         s.agentMaxSlope < 90 && s.cellSize > 0 && s.cellHeight > 0;
}

/// The triangles Recast can use: indices in range, corners finite.
struct Soup {
  std::vector<float> vertices;
  std::vector<int> triangles;
};

Soup UsableTriangles(const NavGeometry& g) {
  Soup soup;
  soup.vertices.reserve(g.vertices.size() * 3);
  for (const Vector3& v : g.vertices) soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
  const auto count = static_cast<int>(g.vertices.size());
  for (std::size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
    bool ok = true;
    for (std::size_t k = 0; k < 3; ++k) {
      const int index = g.triangles[i + k];
      ok = ok && index >= 0 && index < count && Finite(g.vertices[static_cast<std::size_t>(index)]);
    }
    if (ok) soup.triangles.insert(soup.triangles.end(), g.triangles.begin() + static_cast<std::ptrdiff_t>(i),
                                  g.triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return soup;
}

std::uint64_t Fnv1a(const unsigned char* data, int size) {
  std::uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

}  // namespace

NavBakeResult NavMesh::Bake(const NavGeometry& geometry, const NavMeshSettings& settings) {
  Clear();
  if (!Valid(settings)) return NavBakeResult::InvalidSettings;
  const Soup soup = UsableTriangles(geometry);
  if (soup.triangles.empty()) return NavBakeResult::NoGeometry;
  const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
  const int triangleCount = static_cast<int>(soup.triangles.size() / 3);

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch - kCellSlack)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch + kCellSlack));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs - kCellSlack));
  cfg.maxEdgeLen = static_cast<int>(kEdgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = kEdgeMaxError;
  cfg.minRegionArea = 0;
  cfg.mergeRegionArea = kMergeRegionArea;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
  cfg.detailSampleMaxError = cfg.ch;

  // Bounds of the triangles actually used (an unused stray vertex must not stretch the grid).
  for (int k = 0; k < 3; ++k) {
    cfg.bmin[k] = std::numeric_limits<float>::max();
    cfg.bmax[k] = std::numeric_limits<float>::lowest();
  }
  for (int index : soup.triangles) {
    for (int k = 0; k < 3; ++k) {
      const float v = soup.vertices[static_cast<std::size_t>(index) * 3 + static_cast<std::size_t>(k)];
      cfg.bmin[k] = std::min(cfg.bmin[k], v);
      cfg.bmax[k] = std::max(cfg.bmax[k], v);
    }
  }
  // A floor at the very top of the box must not be clipped away by rounding.
  cfg.bmax[1] += cfg.ch;
  const double columns = std::ceil((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs) + 1;
  const double rows = std::ceil((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs) + 1;
  if (columns * rows > static_cast<double>(kMaxCells) || (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > kMaxHeightCells)
    return NavBakeResult::TooLarge;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  cfg.width = std::max(cfg.width, 1);
  cfg.height = std::max(cfg.height, 1);

  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return NavBakeResult::TooLarge;
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), vertexCount, soup.triangles.data(),
                          triangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, soup.triangles.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb))
    return NavBakeResult::TooLarge;
  // No ledge filter: it would take one more cell off every open rim on top of the erosion by the radius,
  // and a strip of 1-unit tiles would lose its whole width. The erosion alone treats a drop as a rim.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return NavBakeResult::TooLarge;
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return NavBakeResult::TooLarge;

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return NavBakeResult::TooLarge;
  if (contours->nconts == 0) return NavBakeResult::NoWalkableSurface;
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return NavBakeResult::TooLarge;
  if (polys->npolys == 0) return NavBakeResult::NoWalkableSurface;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return NavBakeResult::TooLarge;
  if (polys->nverts >= 0xffff) return NavBakeResult::TooLarge;
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = 1;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return NavBakeResult::TooLarge;

  auto impl = std::make_unique<Impl>();
  impl->fingerprint = Fnv1a(data, size);
  impl->mesh.reset(dtAllocNavMesh());
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return NavBakeResult::TooLarge;
  }
  impl->polygons = polys->npolys;
  // A search opens each polygon at most once; Detour's node pool holds at most 65535.
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), std::clamp(impl->polygons + 1, 64, 65535))))
    return NavBakeResult::TooLarge;
  impl->path.resize(static_cast<std::size_t>(impl->polygons));
  impl->corners.resize((static_cast<std::size_t>(impl->polygons) + 2) * 3);
  impl_ = std::move(impl);
  return NavBakeResult::Baked;
}

}  // namespace eng
