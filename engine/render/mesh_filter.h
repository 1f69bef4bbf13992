#pragma once
// Which mesh an object draws: a mesh asset, a mesh made in code, or a shape built from a few numbers.
//   {"$type": "MeshFilter", "shape": "hexagon", "radius": 1, "height": 0.25}
//   {"$type": "MeshFilter", "mesh": "Meshes/Car"}
// Shapes and the fields they read (see procedural_mesh.h):
//   "box"      size
//   "hexagon"  radius, height      (flat-top hexagonal prism)
//   "sphere"   radius, segments
//   "capsule"  radius, height, segments
//   "plane"    size.x (width), size.z (depth), segments
//   "gauge"    size                 (a bar whose blend shape "Fill" grows it from its -x end)
//   "bag"      radius, segments     (a flat bag whose blend shape "Inflate" makes it a sphere)
// segments 0 means the shape's own default. A set "mesh" wins over "shape".
#include <memory>
#include <string_view>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace eng {

enum class PrimitiveShape { None, Box, Hexagon, Sphere, Capsule, Plane, Gauge, Bag };

/// "box", "hexagon", ...; "" for None.
std::string_view PrimitiveShapeName(PrimitiveShape shape);

// Content writes shapes by name, so a misspelt shape is a content error naming the file and the field.
namespace detail {
template <>
void ReadValue<PrimitiveShape>(const Json& j, PrimitiveShape& v, ReadContext& ctx);
template <>
Json WriteValue<PrimitiveShape>(const PrimitiveShape& v, const WriteContext& ctx);
}  // namespace detail

/// What a shape is built from.
struct ShapeParameters {
  PrimitiveShape shape = PrimitiveShape::None;
  Vector3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 1.0f;
  int segments = 0;
  friend bool operator==(const ShapeParameters&, const ShapeParameters&) = default;
};

/// The mesh `p` describes; null for None.
std::shared_ptr<Mesh> BuildShape(const ShapeParameters& p);

/// Where a renderer's mesh comes from: an assigned mesh, else a shape built from its parameters. Shared by
/// MeshFilter and SkinnedMeshRenderer.
class MeshSource {
 public:
  /// The mesh drawn: the one assigned, else the shape's (built on first use and rebuilt, into the same Mesh
  /// object, after the shape changes), else null. Shared with whoever else uses it.
  Mesh* GetSharedMesh();
  /// The assigned mesh alone (null when a shape or nothing is drawn).
  Mesh* AssignedMesh() const { return mesh_.Get(); }
  /// Assigns a mesh that others may share; a shared_ptr-owned mesh is kept alive, any other must outlive
  /// its use (assets do) or it reads as none once destroyed.
  void SetSharedMesh(Mesh* mesh);
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  /// The owner's own mesh: on first access a copy of the shared one, which is drawn from then on and can
  /// be changed freely; later the same copy. Null when there is nothing to copy.
  Mesh* GetMesh();

  const ShapeParameters& Shape() const { return shape_; }
  ShapeParameters& Shape() { return shape_; }
  void SetShape(const ShapeParameters& shape) { shape_ = shape; }

 private:
  Ref<Mesh> mesh_;
  std::shared_ptr<Mesh> held_;  // keeps a shared_ptr-owned assigned mesh alive
  bool own_ = false;            // mesh_ is the owner's own copy
  ShapeParameters shape_;
  std::shared_ptr<Mesh> built_;
  ShapeParameters builtFrom_;
};

/// The content fields of a mesh source: "mesh", then the shape's "shape", "size", "radius", "height" and
/// "segments".
template <class T, MeshSource T::*Source>
void DescribeMeshSource(Fields<T>& f);

class MeshFilter : public Component {
 public:
  ENG_COMPONENT(MeshFilter)

  /// See MeshSource.
  Mesh* GetSharedMesh() { return source_.GetSharedMesh(); }
  void SetSharedMesh(Mesh* mesh) { source_.SetSharedMesh(mesh); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { source_.SetSharedMesh(std::move(mesh)); }
  Mesh* GetMesh() { return source_.GetMesh(); }
  const ShapeParameters& Shape() const { return source_.Shape(); }
  /// Draws a built shape (when no mesh is assigned).
  void SetShape(const ShapeParameters& shape) { source_.SetShape(shape); }

  static void DescribeFields(Fields<MeshFilter>& f);

 private:
  MeshSource source_;
};

namespace detail {
// Ten kilometres: far beyond any level, and well inside what float vertices hold to the millimetre.
inline constexpr double kMaxShapeExtent = 1e4;
}  // namespace detail

template <class T, MeshSource T::*Source>
void DescribeMeshSource(Fields<T>& f) {
  f.Property(
       "mesh", [](const T& t) { return (t.*Source).AssignedMesh(); },
       [](T& t, Mesh* mesh) { (t.*Source).SetSharedMesh(mesh); })
      .Property(
          "shape", [](const T& t) { return (t.*Source).Shape().shape; },
          [](T& t, PrimitiveShape s) { (t.*Source).Shape().shape = s; })
      .Property(
          "size", [](const T& t) { return (t.*Source).Shape().size; },
          [](T& t, Vector3 v) { (t.*Source).Shape().size = v; })
      .Range(0, detail::kMaxShapeExtent)
      .Property(
          "radius", [](const T& t) { return (t.*Source).Shape().radius; },
          [](T& t, float v) { (t.*Source).Shape().radius = v; })
      .Range(0, detail::kMaxShapeExtent)
      .Property(
          "height", [](const T& t) { return (t.*Source).Shape().height; },
          [](T& t, float v) { (t.*Source).Shape().height = v; })
      .Range(0, detail::kMaxShapeExtent)
      .Property(
          "segments", [](const T& t) { return (t.*Source).Shape().segments; },
          [](T& t, int v) { (t.*Source).Shape().segments = v; })
      .Range(0, 256);  // a sphere of n segments has about n * n vertices
}

}  // namespace eng
