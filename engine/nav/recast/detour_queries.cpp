// The queries on the baked mesh, over Detour.
#include <cmath>
#include <limits>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/recast/nav_mesh_impl.h"
#include "recastnavigation/DetourCommon.h"

namespace eng {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The point of the polygons nearest to a centre by straight-line distance, measured on each polygon's
/// detail triangles (the surface as baked), not on its outline's heights.
class NearestOnSurface : public dtPolyQuery {
 public:
  explicit NearestOnSurface(const float* center) : center_(center) {}

  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef*, int count) override {
    for (int i = 0; i < count; ++i) {
      const dtPoly* poly = polys[i];
      if (poly->getType() != DT_POLYTYPE_GROUND) continue;
      const auto index = static_cast<std::size_t>(poly - tile->polys);
      const dtPolyDetail& detail = tile->detailMeshes[index];
      for (int j = 0; j < detail.triCount; ++j) {
        const unsigned char* t = &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
        const float* v[3];
        for (int k = 0; k < 3; ++k) {
          v[k] = t[k] < poly->vertCount
                     ? &tile->verts[poly->verts[t[k]] * 3]
                     : &tile->detailVerts[(detail.vertBase + static_cast<unsigned>(t[k] - poly->vertCount)) * 3];
        }
        float closest[3];
        dtClosestPtPointTriangle(closest, center_, v[0], v[1], v[2]);
        const float d = dtVdistSqr(closest, center_);
        // Strictly nearer only: ties keep the first met, and Detour meets polygons in a fixed order.
        if (d < best) {
          best = d;
          dtVcopy(point, closest);
        }
      }
    }
  }

  float best = std::numeric_limits<float>::infinity();
  float point[3] = {0, 0, 0};

 private:
  const float* center_;
};

}  // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::Clear() { impl_.reset(); }
bool NavMesh::HasMesh() const { return impl_ != nullptr; }
int NavMesh::PolygonCount() const { return impl_ ? impl_->polygons : 0; }
std::uint64_t NavMesh::Fingerprint() const { return impl_ ? impl_->fingerprint : 0; }

NavPath NavMesh::FindPath(const Vector3& start, const Vector3& target) const {
  NavPath result;
  if (!impl_) return result;
  const float extents[3] = {kSnapExtents.x, kSnapExtents.y, kSnapExtents.z};
  auto snap = [&](const Vector3& p, dtPolyRef& ref, float* onMesh) {
    ref = 0;
    if (!Finite(p)) return false;
    const float at[3] = {p.x, p.y, p.z};
    return dtStatusSucceed(impl_->query->findNearestPoly(at, extents, &impl_->filter, &ref, onMesh)) && ref != 0;
  };
  dtPolyRef startRef = 0, endRef = 0;
  float from[3], to[3];
  if (!snap(start, startRef, from)) {
    result.status = NavPathStatus::StartOffMesh;
    return result;
  }
  if (!snap(target, endRef, to)) {
    result.status = NavPathStatus::TargetOffMesh;
    return result;
  }
  result.status = NavPathStatus::Unreachable;
  int count = 0;
  const auto maxPath = static_cast<int>(impl_->path.size());
  const dtStatus found =
      impl_->query->findPath(startRef, endRef, from, to, &impl_->filter, impl_->path.data(), &count, maxPath);
  // A partial result ends on the polygon nearest the target that the start reaches: that is no path to it.
  if (dtStatusFailed(found) || dtStatusDetail(found, DT_PARTIAL_RESULT) || count == 0 ||
      impl_->path[static_cast<std::size_t>(count - 1)] != endRef)
    return result;
  int corners = 0;
  const auto maxCorners = static_cast<int>(impl_->corners.size() / 3);
  const dtStatus straight = impl_->query->findStraightPath(from, to, impl_->path.data(), count, impl_->corners.data(),
                                                           nullptr, nullptr, &corners, maxCorners);
  if (dtStatusFailed(straight) || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL) || corners < 2) return result;
  result.corners.reserve(static_cast<std::size_t>(corners));
  for (int i = 0; i < corners; ++i) {
    const float* c = &impl_->corners[static_cast<std::size_t>(i) * 3];
    result.corners.push_back({c[0], c[1], c[2]});
  }
  result.status = NavPathStatus::Found;
  return result;
}

std::optional<Vector3> NavMesh::FindNearest(const Vector3& center, float radius) const {
  if (!impl_ || !Finite(center) || !std::isfinite(radius) || radius < 0) return std::nullopt;
  const float at[3] = {center.x, center.y, center.z};
  // Detour searches a box; the box holds the ball, and the distances are then taken in the ball.
  const float box[3] = {radius, radius, radius};
  NearestOnSurface nearest(at);
  impl_->query->queryPolygons(at, box, &impl_->filter, &nearest);
  if (nearest.best > radius * radius) return std::nullopt;
  return Vector3{nearest.point[0], nearest.point[1], nearest.point[2]};
}

}  // namespace eng
