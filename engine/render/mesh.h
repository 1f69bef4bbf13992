#pragma once
// Meshes as data: vertex attributes in parallel arrays and triangles as vertex indices. The GL back end
// uploads them again whenever Version() changes.
//
// Triangles wind clockwise when seen from their front (the engine is left-handed, +z forward), so a GL back
// end sets glFrontFace(GL_CW). Normals, uvs and colours are either empty or hold one entry per vertex.
//
// Blend shapes (morph targets) are offsets per vertex that a skinned mesh renderer adds by weight: 0 is the
// base, 100 the target.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace eng {

/// A morph target: what each vertex (and its normal) moves by at weight 100.
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  /// Empty, or one per vertex.
  std::vector<Vector3> deltaNormals;
};

class Mesh : public Asset, public std::enable_shared_from_this<Mesh> {
 public:
  Mesh() = default;

  /// A run-time copy with its own arrays, named "<name> (Instance)".
  static std::shared_ptr<Mesh> CopyOf(const Mesh& source);

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& Uvs() const { return uvs_; }
  const std::vector<Color>& Colors() const { return colors_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& Triangles() const { return triangles_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  /// Replaces the vertices and recalculates the bounds. A different count drops normals, uvs and colours
  /// (they no longer match). Throws std::out_of_range, changing nothing, when the triangles index past the
  /// new vertices: set the triangles first when shrinking, or Clear().
  void SetVertices(std::vector<Vector3> vertices);
  /// Throws std::invalid_argument, changing nothing, unless the count is 0 or VertexCount().
  void SetNormals(std::vector<Vector3> normals);
  void SetUvs(std::vector<Vector2> uvs);
  void SetColors(std::vector<Color> colors);
  /// Throws std::invalid_argument (count not a multiple of 3) or std::out_of_range (an index outside the
  /// vertices), changing nothing.
  void SetTriangles(std::vector<int> triangles);
  /// Removes every vertex, attribute, triangle and blend shape.
  void Clear();
  /// Takes every array, blend shape and the bounds of `source` (the name stays).
  void CopyDataFrom(const Mesh& source);

  /// Adds a target and returns its index. Throws std::invalid_argument, changing nothing, when a count is
  /// not VertexCount() (normals' offsets may be empty) or the name is taken. A new vertex count drops
  /// every target.
  int AddBlendShape(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals = {});
  const std::vector<BlendShape>& BlendShapes() const { return blendShapes_; }
  int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  /// -1 when no target has that name.
  int GetBlendShapeIndex(std::string_view name) const;
  void ClearBlendShapes();
  /// The vertices with each target's offsets times weights[i] / 100 added (weights past the targets are
  /// ignored, missing ones count as 0), and the normals likewise, normalised again (empty without normals).
  void Blend(std::span<const float> weights, std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;

  /// Smooth normals per vertex from the area-weighted normals of the triangles that use it; vertices
  /// shared by no triangle get the zero vector. Flat shading needs vertices that are not shared.
  void RecalculateNormals();
  /// Box around every vertex (an empty box at the origin without vertices).
  void RecalculateBounds();
  /// In the mesh's own space; kept in step with the vertices unless SetBounds overrides it.
  const Bounds& GetBounds() const { return bounds_; }
  /// Overrides the box until the vertices change again.
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }

  /// Changes with every change of the arrays.
  std::uint64_t Version() const { return version_; }

 private:
  template <class A>
  void CheckAttribute(const std::vector<A>& values, const char* what) const;

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_{};
  std::uint64_t version_ = 0;
};

}  // namespace eng
