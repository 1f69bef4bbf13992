#pragma once
// Draws a mesh whose blend shapes (morph targets) are weighted per renderer: weight 0 is the base, 100 the
// target, by the target's index in the mesh. The mesh comes as a MeshFilter's does (an assigned mesh or a
// built shape), so a gauge or a bag needs no art:
//   {"$type": "SkinnedMeshRenderer", "shape": "gauge", "size": {"x": 1, "y": 0.2, "z": 0.2},
//    "material": "Materials/Fuel", "blendShapeWeights": [50]}
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace eng {

class SkinnedMeshRenderer : public Renderer {
 public:
  ENG_COMPONENT(SkinnedMeshRenderer)

  /// See MeshSource: the mesh assigned, else the shape's.
  Mesh* GetSharedMesh() const { return source_.GetSharedMesh(); }
  void SetSharedMesh(Mesh* mesh) { source_.SetSharedMesh(mesh); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { source_.SetSharedMesh(std::move(mesh)); }
  const ShapeParameters& Shape() const { return source_.Shape(); }
  void SetShape(const ShapeParameters& shape) { source_.SetShape(shape); }

  /// 0 for a target never weighted.
  float GetBlendShapeWeight(int index) const;
  /// Clamped to [0, 100]; not a number counts as 0. An index the mesh has no target for is logged as an
  /// error and changes nothing.
  void SetBlendShapeWeight(int index, float weight);
  /// Every weight set, by target index.
  const std::vector<float>& BlendShapeWeights() const { return weights_; }

  /// The shared mesh while no weight is above 0; else this renderer's blended copy, made again when the
  /// weights or the mesh change.
  Mesh* GetDrawnMesh() const override;
  /// Also needs a mesh with at least one triangle.
  bool IsDrawable() const override;
  /// The drawn mesh's bounds in world space.
  Bounds GetBounds() const override;

  static void DescribeFields(Fields<SkinnedMeshRenderer>& f);

 private:
  void SetWeights(std::vector<float> weights);

  mutable MeshSource source_;
  std::vector<float> weights_;
  std::uint64_t weightsVersion_ = 0;
  // The blended copy and what it was blended from.
  mutable std::shared_ptr<Mesh> blended_;
  mutable std::uint64_t blendedFrom_ = 0;  // the instance id of the mesh
  mutable std::uint64_t blendedMeshVersion_ = 0, blendedWeightsVersion_ = 0;
};

}  // namespace eng
