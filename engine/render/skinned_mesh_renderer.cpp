/*
 * Draws a mesh deformed by per-renderer blend shape weights, blending on the CPU only when
 * something has changed. Setting weights raises weightsVersion_, and GetDrawnMesh compares that,
 * the mesh's instance id and its version with those of the last blend. GetBounds goes through
 * GetDrawnMesh too, so asking for bounds can trigger a blend.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// NaN is tested first because std::clamp would pass it through.
float ClampWeight(float w) { return std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 100.0f); }
}  // namespace

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < weights_.size() ? weights_[static_cast<std::size_t>(index)]
                                                                         : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  const Mesh* mesh = GetSharedMesh();
  const int count = mesh ? mesh->BlendShapeCount() : 0;
  if (index < 0 || index >= count) {
    Log::Error("SkinnedMeshRenderer on \"" + GetGameObject()->GetName() + "\": no blend shape " +
                   std::to_string(index) + " (the mesh has " + std::to_string(count) + ")",
               this);
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // Grows only as far as needed: setting index 2 on an empty list leaves 0, 0 and the new weight.
  if (weights_.size() <= i) weights_.resize(i + 1, 0.0f);
  const float w = ClampWeight(weight);
  // An unchanged weight keeps the version, which spares a needless blend.
  if (weights_[i] == w) return;
  weights_[i] = w;
  ++weightsVersion_;
}

void SkinnedMeshRenderer::SetWeights(std::vector<float> weights) {
  for (float& w : weights) w = ClampWeight(w);
  weights_ = std::move(weights);
  ++weightsVersion_;
}

Mesh* SkinnedMeshRenderer::GetDrawnMesh() const {
  Mesh* mesh = source_.GetSharedMesh();
  if (!mesh) return nullptr;
  // The list may be longer than the mesh's targets, for instance after a mesh change; the extra
  // weights are left out of this test.
  const std::size_t shapes = std::min(weights_.size(), static_cast<std::size_t>(mesh->BlendShapeCount()));
  if (std::all_of(weights_.begin(), weights_.begin() + static_cast<std::ptrdiff_t>(shapes),
                  [](float w) { return w == 0; }))
    return mesh;
  if (!blended_ || blendedFrom_ != mesh->GetInstanceId() || blendedMeshVersion_ != mesh->Version() ||
      blendedWeightsVersion_ != weightsVersion_) {
    // A different mesh gets a fresh copy, while a new version of the same mesh is copied into the
    // existing one. If only weights changed, the copy stays and just its vertices and normals are
    // replaced below.
    if (!blended_ || blendedFrom_ != mesh->GetInstanceId()) {
      blended_ = Mesh::CopyOf(*mesh);
      blended_->ClearBlendShapes();
    } else if (blendedMeshVersion_ != mesh->Version()) {
      blended_->CopyDataFrom(*mesh);
      blended_->ClearBlendShapes();
    }
    std::vector<Vector3> vertices, normals;
    // Blends from the source mesh, not from the previous result, so weights do not add up from one
    // call to the next.
    mesh->Blend(weights_, vertices, normals);
    blended_->SetVertices(std::move(vertices));
    blended_->SetNormals(std::move(normals));
    blendedFrom_ = mesh->GetInstanceId();
    blendedMeshVersion_ = mesh->Version();
    blendedWeightsVersion_ = weightsVersion_;
  }
  return blended_.get();
}

bool SkinnedMeshRenderer::IsDrawable() const {
  if (!Renderer::IsDrawable()) return false;
  // Asks the source mesh, so testing for drawability does not run a blend.
  const Mesh* mesh = source_.GetSharedMesh();
  return mesh && mesh->TriangleCount() > 0;
}

Bounds SkinnedMeshRenderer::GetBounds() const {
  const Mesh* mesh = GetDrawnMesh();
  return mesh ? ToWorld(mesh->GetBounds()) : Renderer::GetBounds();
}

void SkinnedMeshRenderer::DescribeFields(Fields<SkinnedMeshRenderer>& f) {
  f.Inherit<Renderer>();
  DescribeMeshSource<SkinnedMeshRenderer, &SkinnedMeshRenderer::source_>(f);
  // Loading goes through SetWeights, so weights from content are clamped and raise the version as
  // well.
  f.Property(
       "blendShapeWeights", [](const SkinnedMeshRenderer& r) { return r.weights_; },
       [](SkinnedMeshRenderer& r, std::vector<float> w) { r.SetWeights(std::move(w)); })
      .Range(0, 100);
}

}  // namespace eng
