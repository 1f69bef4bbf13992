/*
 * Keeps a mesh's parallel vertex arrays, triangles and blend shapes consistent. Setters validate
 * their input before touching any member, then move it in and raise the version, which tells a
 * back end to upload again. Attributes, triangles and blend shapes are checked against the current
 * vertices, so vertices must be set first. Blend reads the stored arrays and writes its result to
 * the caller's vectors, leaving the mesh and its version unchanged.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

std::shared_ptr<Mesh> Mesh::CopyOf(const Mesh& source) {
  auto copy = std::make_shared<Mesh>();
  copy->SetName(source.GetName() + " (Instance)");
  copy->CopyDataFrom(source);
  return copy;
}

void Mesh::CopyDataFrom(const Mesh& source) {
  if (&source == this) return;
  vertices_ = source.vertices_;
  normals_ = source.normals_;
  uvs_ = source.uvs_;
  colors_ = source.colors_;
  triangles_ = source.triangles_;
  blendShapes_ = source.blendShapes_;
  bounds_ = source.bounds_;
  // Raises this mesh's own counter instead of taking the source's, so holders of this mesh see a
  // change even if both counters were equal.
  ++version_;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  // Without triangles the highest index is -1, so any vertex count passes, even 0. With a highest
  // index of 3, three vertices throw and four are accepted.
  const int highest = triangles_.empty() ? -1 : *std::max_element(triangles_.begin(), triangles_.end());
  if (highest >= static_cast<int>(vertices.size()))
    throw std::out_of_range("Mesh::SetVertices: the triangles use vertex " + std::to_string(highest) + " but only " +
                            std::to_string(vertices.size()) + " vertices were given");
  // With an unchanged count the attributes stay as they were, so after moving vertices the normals
  // are still the old ones until they are set or recalculated.
  if (vertices.size() != vertices_.size()) {
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    blendShapes_.clear();
  }
  vertices_ = std::move(vertices);
  // This also discards a box given through SetBounds.
  RecalculateBounds();
  ++version_;
}

template <class A>
void Mesh::CheckAttribute(const std::vector<A>& values, const char* what) const {
  // An empty array passes and removes the attribute.
  if (!values.empty() && values.size() != vertices_.size())
    throw std::invalid_argument(std::string("Mesh::Set") + what + ": " + std::to_string(values.size()) +
                                " values for " + std::to_string(vertices_.size()) + " vertices");
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  CheckAttribute(normals, "Normals");
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUvs(std::vector<Vector2> uvs) {
  CheckAttribute(uvs, "Uvs");
  uvs_ = std::move(uvs);
  ++version_;
}

void Mesh::SetColors(std::vector<Color> colors) {
  CheckAttribute(colors, "Colors");
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument("Mesh::SetTriangles: " + std::to_string(triangles.size()) +
                                " indices is not a whole number of triangles");
  // The whole list is checked before the move, so a bad index leaves the old triangles in place.
  for (int index : triangles)
    if (index < 0 || index >= VertexCount())
      throw std::out_of_range("Mesh::SetTriangles: index " + std::to_string(index) + " outside the " +
                              std::to_string(VertexCount()) + " vertices");
  triangles_ = std::move(triangles);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
  blendShapes_.clear();
  bounds_ = {};
  ++version_;
}

int Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals) {
  if (deltaVertices.size() != vertices_.size())
    throw std::invalid_argument("Mesh::AddBlendShape: " + std::to_string(deltaVertices.size()) +
                                " vertex offsets for " + std::to_string(vertices_.size()) + " vertices");
  if (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())
    throw std::invalid_argument("Mesh::AddBlendShape: " + std::to_string(deltaNormals.size()) +
                                " normal offsets for " + std::to_string(vertices_.size()) + " vertices");
  // Names must be unique because GetBlendShapeIndex returns the first match.
  if (GetBlendShapeIndex(name) >= 0)
    throw std::invalid_argument("Mesh::AddBlendShape: there is already a blend shape \"" + name + "\"");
  blendShapes_.push_back({std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
  ++version_;
  return BlendShapeCount() - 1;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Mesh::ClearBlendShapes() {
  blendShapes_.clear();
  ++version_;
}

void Mesh::Blend(std::span<const float> weights, std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const {
  // Starting from the base arrays each time means results never accumulate between calls.
  vertices = vertices_;
  normals = normals_;
  const std::size_t shapes = std::min(weights.size(), blendShapes_.size());
  bool normalsMoved = false;
  for (std::size_t s = 0; s < shapes; ++s) {
    // Weights are not clamped: 50 moves a vertex by half its offset, 150 by one and a half times,
    // and a negative weight moves it the opposite way.
    const float w = weights[s] / 100.0f;
    if (w == 0) continue;
    const BlendShape& shape = blendShapes_[s];
    // Indexing needs no check here, since AddBlendShape demands one offset per vertex and
    // SetVertices drops the shapes when the count changes.
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] += shape.deltaVertices[i] * w;
    if (normals.empty() || shape.deltaNormals.empty()) continue;
    for (std::size_t i = 0; i < normals.size(); ++i) normals[i] += shape.deltaNormals[i] * w;
    normalsMoved = true;
  }
  // If no normal offsets were applied, the base normals are returned exactly as stored, not
  // normalised.
  if (normalsMoved)
    for (auto& n : normals) n = n.Normalized();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size());
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const auto a = static_cast<std::size_t>(triangles_[t]);
    const auto b = static_cast<std::size_t>(triangles_[t + 1]);
    const auto c = static_cast<std::size_t>(triangles_[t + 2]);
    // Unnormalised: its length is twice the area, so big triangles weigh more.
    const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // Each corner receives the same face normal, so a vertex shared by several triangles sums them
    // all; normalising afterwards yields the smooth direction.
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  for (auto& n : sums) n = n.Normalized();
  normals_ = std::move(sums);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, not zero, so the origin isn't pulled in: x values 2 and 5 give 2 to
  // 5, not 0 to 5.
  Vector3 lo = vertices_.front();
  Vector3 hi = lo;
  for (const auto& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace eng
