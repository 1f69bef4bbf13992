/*
 * Builds a visibility fan mesh from raycasts. The first frame creates the mesh and hands it to the
 * object's mesh filter; each late frame then recasts the whole fan. DrawFieldOfView sweeps
 * ViewCast from one side of the view angle to the other, asks FindEdge for extra points wherever
 * two neighbouring rays disagree, and turns the ordered world points into local vertices around a
 * shared apex. No points are carried over between frames, so the mesh depends only on the current
 * transform, settings and obstacles.
 */
#include "framework/utils/line_of_sight.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"

namespace Kestrin::Utils {

namespace {
// Far beyond any sensible fan (a full circle at 100 rays per degree is 36000); it only keeps a broken
// setting from overflowing the step count.
constexpr int kMaxStepCount = 1 << 16;

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4). A count that rounds to 0 or below, or is not a
// number, gives 0: the fan is then a single ray straight ahead instead of a division by zero.
int StepCount(float viewAngle, float meshResolution) {
  const float rounded = std::nearbyint(viewAngle * meshResolution);
  if (!(rounded > 0)) return 0;
  if (rounded >= static_cast<float>(kMaxStepCount)) return kMaxStepCount;
  return static_cast<int>(rounded);
}

// Compares the squared length, so the cutoff is a length of 0.00001 units. It filters out the edge
// points FindEdge left at their zero default.
bool IsZero(const eng::Vector3& v) { return v.SqrMagnitude() < 1e-10f; }
}  // namespace

void LineOfSight::OnFirstFrame() {
  viewMeshFilter = GetComponent<eng::MeshFilter>();
  viewMesh = std::make_shared<eng::Mesh>();
  viewMesh->SetName("View Mesh");
  if (eng::MeshFilter* filter = viewMeshFilter.Get()) {
    filter->SetSharedMesh(viewMesh);
  } else {
    // The fan is still built (and can be read from viewMesh), but nothing draws it.
    const std::string name = GetGameObject() ? GetGameObject()->GetName() : std::string();
    eng::Log::Error("LineOfSight on \"" + name + "\": the object has no MeshFilter to draw the view mesh", this);
  }
}

void LineOfSight::OnLateFrame() { DrawFieldOfView(); }

void LineOfSight::DrawFieldOfView() {
  if (!viewMesh || !GetTransform()) return;
  const eng::Transform& t = *GetTransform();
  // Only the yaw steers the rays, so pitching or rolling the object leaves the fan horizontal in
  // the world.
  const float yaw = t.GetEulerAngles().y;
  const int stepCount = StepCount(viewAngle, meshResolution);

  std::vector<eng::Vector3> viewPoints;
  auto addIfNotZero = [&viewPoints](const eng::Vector3& p) {
    if (!IsZero(p)) viewPoints.push_back(p);
  };

  if (stepCount == 0) {
    viewPoints.push_back(ViewCast(yaw).point);
  } else {
    // There is one more ray than there are steps, so both borders of the fan get a ray: 90 degrees
    // in 90 steps casts 91 rays, from yaw - 45 to yaw + 45.
    const float stepAngle = viewAngle / static_cast<float>(stepCount);
    ViewCastInfo oldViewCast;
    for (int i = 0; i <= stepCount; ++i) {
      const float angle = yaw - viewAngle / 2 + stepAngle * static_cast<float>(i);
      const ViewCastInfo newViewCast = ViewCast(angle);
      if (i > 0) {
        const bool edgeDstThresholdExceeded = std::abs(oldViewCast.dst - newViewCast.dst) > edgeDstThreshold;
        // Two hits at clearly different distances count as a border too, since one obstacle may
        // stand in front of another. Two misses never do.
        if (oldViewCast.hit != newViewCast.hit || (oldViewCast.hit && newViewCast.hit && edgeDstThresholdExceeded)) {
          // The edge points go in before the new ray's own point, near side first, which keeps
          // viewPoints in sweep order; the triangles below join neighbours in that order.
          const EdgeInfo edge = FindEdge(oldViewCast, newViewCast);
          addIfNotZero(edge.pointA);
          addIfNotZero(edge.pointB);
        }
      }
      viewPoints.push_back(newViewCast.point);
      oldViewCast = newViewCast;
    }
  }

  const int n = static_cast<int>(viewPoints.size());
  std::vector<eng::Vector3> vertices(static_cast<std::size_t>(n) + 1);
  vertices[0] = eng::Vector3{};
  const eng::Vector3 cutaway{0, 0, maskCutawayDst};
  // Hit points are in world space while the mesh is drawn relative to its object, hence the
  // conversion. The apex at index 0 is the object's own position and gets no cutaway offset.
  for (int i = 0; i < n; ++i)
    vertices[static_cast<std::size_t>(i) + 1] = t.InverseTransformPoint(viewPoints[static_cast<std::size_t>(i)]) + cutaway;

  std::vector<int> triangles;
  // Each triangle joins the apex to two neighbouring points: three points give (0, 1, 2) and (0,
  // 2, 3). A single ray gives no triangle, so the mesh then has vertices but no surface.
  if (n >= 2) {
    triangles.reserve(static_cast<std::size_t>(n - 1) * 3);
    for (int i = 0; i < n - 1; ++i) {
      triangles.push_back(0);
      triangles.push_back(i + 1);
      triangles.push_back(i + 2);
    }
  }

  viewMesh->Clear();
  viewMesh->SetVertices(std::move(vertices));
  viewMesh->SetTriangles(std::move(triangles));
  viewMesh->RecalculateNormals();
}

LineOfSight::ViewCastInfo LineOfSight::ViewCast(float globalAngle) {
  const eng::Vector3 dir = DirFromAngle(globalAngle, true);
  const eng::Vector3 origin = GetTransform()->GetPosition();
  eng::RaycastHit hit;
  // The cast to unsigned keeps the bit pattern, so a mask whose top layer bit makes the int
  // negative still selects that layer.
  if (eng::Physics::Raycast(origin, dir, hit, viewRadius, static_cast<std::uint32_t>(obstacleMask)))
    return {true, hit.point, hit.distance, globalAngle};
  return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

eng::Vector3 LineOfSight::DirFromAngle(float angleInDegrees, bool angleIsGlobal) {
  if (!angleIsGlobal) angleInDegrees += GetTransform()->GetEulerAngles().y;
  const float a = angleInDegrees * eng::Mathf::Deg2Rad;
  return {std::sin(a), 0, std::cos(a)};
}

// Each step halves the angle between the two rays: from 10 and 11 degrees, four steps leave a gap
// of 1/16 degree. With no iterations both points stay zero and the caller adds neither.
LineOfSight::EdgeInfo LineOfSight::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
  float minAngle = minViewCast.angle;
  float maxAngle = maxViewCast.angle;
  EdgeInfo edge;
  for (int i = 0; i < edgeResolveIterations; ++i) {
    const float angle = (minAngle + maxAngle) / 2;
    const ViewCastInfo newViewCast = ViewCast(angle);
    const bool edgeDstThresholdExceeded = std::abs(minViewCast.dst - newViewCast.dst) > edgeDstThreshold;
    // A probe that resembles the near ray moves the lower bound up; one that differs in hit state
    // or distance moves the upper bound down, so the border stays between the two.
    if (newViewCast.hit == minViewCast.hit && !edgeDstThresholdExceeded) {
      minAngle = angle;
      edge.pointA = newViewCast.point;
    } else {
      maxAngle = angle;
      edge.pointB = newViewCast.point;
    }
  }
  return edge;
}

void LineOfSight::DescribeFields(eng::Fields<LineOfSight>& f) {
  f("viewRadius", &LineOfSight::viewRadius)("viewAngle", &LineOfSight::viewAngle)(
      "obstacleMask", &LineOfSight::obstacleMask)("edgeResolveIterations", &LineOfSight::edgeResolveIterations)(
      "meshResolution", &LineOfSight::meshResolution)("edgeDstThreshold", &LineOfSight::edgeDstThreshold)(
      "maskCutawayDst", &LineOfSight::maskCutawayDst);
}

}  // namespace Kestrin::Utils
