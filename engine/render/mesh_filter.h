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
// segments 0 means the shape's own default. A set "mesh" wins over "shape".
#include <memory>
#include <string_view>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace eng {

enum class PrimitiveShape { None, Box, Hexagon, Sphere, Capsule, Plane };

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

class MeshFilter : public Component {
 public:
  ENG_COMPONENT(MeshFilter)

  /// The mesh drawn: the one assigned, else the shape's (built on first use and rebuilt, into the same Mesh
  /// object, after the shape changes), else null. Shared with whoever else uses it.
  Mesh* GetSharedMesh();
  /// Assigns a mesh that others may share; a shared_ptr-owned mesh is kept alive, any other must outlive
  /// its use (assets do) or it reads as none once destroyed.
  void SetSharedMesh(Mesh* mesh);
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  /// This filter's own mesh: on first access a copy of the shared one, which is drawn from then on and can
  /// be changed freely; later the same copy. Null when there is nothing to copy.
  Mesh* GetMesh();

  const ShapeParameters& Shape() const { return shape_; }
  /// Draws a built shape (when no mesh is assigned).
  void SetShape(const ShapeParameters& shape) { shape_ = shape; }

  static void DescribeFields(Fields<MeshFilter>& f);

 private:
  Ref<Mesh> mesh_;
  std::shared_ptr<Mesh> held_;  // keeps a shared_ptr-owned assigned mesh alive
  bool own_ = false;            // mesh_ is this filter's own copy
  ShapeParameters shape_;
  std::shared_ptr<Mesh> built_;
  ShapeParameters builtFrom_;
};

}  // namespace eng
