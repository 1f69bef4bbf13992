#pragma once
// What an object can see, drawn as a flat fan: every frame, after everything has moved, a fan of rays in the
// horizontal plane around the object's facing is cast against the obstacle layers, the rays at obstacle
// borders are refined by bisection, and the fan mesh is rebuilt from the hit points into the object's own
// mesh filter (its renderer draws it).
//   {"$type": "LineOfSight", "viewRadius": 8, "viewAngle": 90, "obstacleMask": 256, "edgeResolveIterations": 4,
//    "meshResolution": 1, "edgeDstThreshold": 0.5, "maskCutawayDst": 0}
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "framework/core/base.h"

namespace Kestrin::Utils {

class LineOfSight : public Core::Base {
 public:
  ENG_COMPONENT(LineOfSight)

  /// One ray of the fan.
  struct ViewCastInfo {
    bool hit = false;
    /// World point: where the ray hit, else its far end.
    eng::Vector3 point{};
    /// The hit distance, else viewRadius.
    float dst = 0;
    /// Global yaw of the ray, degrees.
    float angle = 0;
  };

  /// The last points found on the near side (pointA) and the far side (pointB) of an obstacle border;
  /// a side that refinement never reached stays the zero vector.
  struct EdgeInfo {
    eng::Vector3 pointA{};
    eng::Vector3 pointB{};
  };

  /// Length of every ray, world units.
  float viewRadius = 0;
  /// Width of the fan in degrees, centred on the object's facing.
  float viewAngle = 0;
  /// Layers the rays stop at (bit n: layer n).
  int obstacleMask = 0;
  /// Bisection steps per obstacle border.
  int edgeResolveIterations = 4;
  /// Rays per degree. When viewAngle * meshResolution rounds to 0 the fan is one ray straight ahead.
  float meshResolution = 1;
  /// Difference in hit distance between neighbouring rays that counts as a border.
  float edgeDstThreshold = 0.5f;
  /// Every outer vertex is pushed this far along the object's local forward axis.
  float maskCutawayDst = 0;
  /// The mesh filter of the same object, found at the first frame.
  eng::Ref<eng::MeshFilter> viewMeshFilter;
  /// "View Mesh", made at the first frame and rebuilt in place every frame.
  std::shared_ptr<eng::Mesh> viewMesh;

  /// Casts the fan and rebuilds viewMesh from it. Does nothing before the first frame made the mesh.
  void DrawFieldOfView();
  /// One ray from the object's position along DirFromAngle(globalAngle, true), at most viewRadius long,
  /// against obstacleMask (triggers are not hit).
  ViewCastInfo ViewCast(float globalAngle);
  /// (sin a, 0, cos a): 0 degrees is +z, 90 is +x. Unless `angleIsGlobal`, the object's world yaw is added.
  eng::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal);
  /// Bisects between two neighbouring rays; every probe is compared with `minViewCast` as given.
  EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);

  static void DescribeFields(eng::Fields<LineOfSight>& f);

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;
};

}  // namespace Kestrin::Utils
