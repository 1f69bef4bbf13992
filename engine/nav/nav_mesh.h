#pragma once
// A navigation mesh: the surfaces a walker can stand on, baked once from a level's colliders, and the two
// questions bots ask of it: how do I get there, and where is the nearest walkable point.
//
//   eng::NavMesh nav;
//   if (nav.Bake(*levelRoot, groundMask | tileMask, settings) != eng::NavBakeResult::Baked) ...
//   eng::NavPath path = nav.FindPath(from, tile->GetTransform()->GetPosition());
//   if (path.Found()) walk(path.corners);
//
// The mesh is a snapshot of the colliders at the bake: it does not follow colliders that are later switched
// off or moved (bots walk onto vanished tiles and fall, as intended). Bake again to change it.
//
// Surfaces connect only where they come within a cell of each other (`cellSize`, see NavMeshSettings): there
// are no jump links, so platforms a real gap apart (a fuel-race gap of 4 units or more) are separate islands,
// while tiles laid with small gaps between them (narrower than a cell) bake as one floor.
//
// The same geometry and settings always bake the same mesh and answer the same corners (single-threaded,
// no randomness). Not for use from several threads at once: the queries share one search buffer.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_geometry.h"

namespace eng {

class GameObject;

/// The walker the mesh is baked for, and the grid it is baked on. A plain record, so a settings asset can
/// hold one and content can tune it.
///
/// Why these defaults: the racers are about 2 tall and 0.4 to 0.5 wide, and the tiles are 1 to 2 across
/// with gaps of about 0.2 between them. A cell of 0.3 is wider than those gaps, so every voxel column over a
/// gap still overlaps a tile and the floor bakes without seams, for square tiles and for hexagons alike (a
/// square cell never fits inside a strip narrower than its side, whatever the strip's direction); a gap of
/// 4 is more than 13 empty cells and stays open. A cell that a surface only partly covers counts as covered,
/// and the erosion by the radius takes such rims back: the mesh's open edges lie between 0 and
/// `agentRadius` inside the real edges, so a walker's centre on the mesh is always over the surface, and a
/// strip of 1-unit tiles keeps a walkable middle. A climb of 0.4 takes tile tops that differ by a step; a
/// 45 degree slope takes the ramps up to a second floor.
struct NavMeshSettings {
  /// How far paths keep from walls; open edges lose up to this much (see above).
  float agentRadius = 0.3f;
  /// Clearance a walker needs over a surface; lower ceilings make it unwalkable.
  float agentHeight = 2.0f;
  /// The highest step a walker climbs between neighbouring surfaces.
  float agentClimb = 0.4f;
  /// Steepest walkable surface, in degrees from level.
  float agentMaxSlope = 45.0f;
  /// Horizontal voxel size: gaps narrower than one cell always close, gaps of two cells or more never do.
  float cellSize = 0.3f;
  /// Vertical voxel size; heights of the mesh are good to about this much.
  float cellHeight = 0.1f;

  static void DescribeFields(Fields<NavMeshSettings>& f);
};

enum class NavBakeResult {
  Baked,
  /// No collider under the root matched the mask, or the geometry had no triangles.
  NoGeometry,
  /// There was geometry, but none of it is walkable for these settings (walls only, too steep, too low).
  NoWalkableSurface,
  /// A setting is not finite, a size is not positive or the slope is outside [0, 90).
  InvalidSettings,
  /// The level needs more cells or vertices than one mesh holds: raise `cellSize`.
  TooLarge,
};

/// "Baked", "NoGeometry", ... for messages.
const char* NavBakeResultName(NavBakeResult result);

enum class NavPathStatus {
  Found,
  /// Nothing is baked (never baked, or the last bake failed).
  NoMesh,
  /// No mesh within NavMesh::kSnapExtents of the start.
  StartOffMesh,
  /// No mesh within NavMesh::kSnapExtents of the target.
  TargetOffMesh,
  /// Start and target lie on parts of the mesh that do not connect.
  Unreachable,
};

struct NavPath {
  NavPathStatus status = NavPathStatus::NoMesh;
  /// When found: the start and target as snapped onto the mesh, and the turns between them, in walking
  /// order (at least two points). Empty otherwise.
  std::vector<Vector3> corners;

  bool Found() const { return status == NavPathStatus::Found; }
};

class NavMesh {
 public:
  /// Half extents of the box searched around a path's start and target for the polygon to start or end on.
  /// One unit sideways covers a walker standing on the rim the mesh keeps clear (`agentRadius`) or a step
  /// past it, without reaching across a real gap. Two units up and down cover how callers give heights:
  /// a start at the ground point or at height 0, a target at a tile's position, which may be its centre
  /// rather than its top surface.
  static constexpr Vector3 kSnapExtents{1.0f, 2.0f, 1.0f};

  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Bakes from the world-space triangles of the solid colliders under `root` (itself included) whose layer
  /// is in `layerMask` (bit n: layer n); see CollectNavGeometry. Replaces any earlier mesh; on failure no
  /// mesh is left and the queries answer NoMesh.
  NavBakeResult Bake(const GameObject& root, std::uint32_t layerMask, const NavMeshSettings& settings = {});
  /// Bakes from triangles given directly, as above.
  NavBakeResult Bake(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  /// Drops the mesh.
  void Clear();

  bool HasMesh() const;
  /// Number of polygons, 0 without a mesh.
  int PolygonCount() const;
  /// A hash of the baked mesh's bytes (0 without a mesh): two bakes of the same input compare equal.
  std::uint64_t Fingerprint() const;

  /// A path over every part of the mesh from `start` to `target`, each snapped to the nearest polygon within
  /// kSnapExtents. Only a path that reaches the target's polygon counts as found: when the target lies on an
  /// island the start cannot reach, the answer is Unreachable with no corners, not a walk to the nearest
  /// edge (bots ask "is there a path to this tile", and a walk to the edge of a gap is not one).
  NavPath FindPath(const Vector3& start, const Vector3& target) const;

  /// The point on the mesh surface nearest to `center` by straight-line (3D) distance, when that distance
  /// is at most `radius`; none otherwise, without a mesh, or for a negative or non-finite radius.
  std::optional<Vector3> FindNearest(const Vector3& center, float radius) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
