/*
 * Supplies the mesh for a mesh filter, either one that was set explicitly or one built from shape
 * parameters. A built mesh is cached with the parameters that produced it and refilled when they
 * change. GetMesh replaces the shared mesh with a private copy on first use, and setting a shared
 * mesh ends that ownership.
 */
#include "engine/render/mesh_filter.h"

#include "engine/assets/fields.h"
#include "engine/assets/named_enum.h"
#include "engine/render/procedural_mesh.h"

namespace eng {

namespace {
// Naming, reading and writing all use this table, so a new shape needs an entry here, a larger
// count and a case in BuildShape.
constexpr detail::EnumNames<PrimitiveShape, 8> kShapeNames{{{PrimitiveShape::None, ""},
                                                             {PrimitiveShape::Box, "box"},
                                                             {PrimitiveShape::Hexagon, "hexagon"},
                                                             {PrimitiveShape::Sphere, "sphere"},
                                                             {PrimitiveShape::Capsule, "capsule"},
                                                             {PrimitiveShape::Plane, "plane"},
                                                             {PrimitiveShape::Gauge, "gauge"},
                                                             {PrimitiveShape::Bag, "bag"}}};
}  // namespace

std::string_view PrimitiveShapeName(PrimitiveShape shape) { return detail::EnumName(kShapeNames, shape); }

namespace detail {
template <>
void ReadValue<PrimitiveShape>(const Json& j, PrimitiveShape& v, ReadContext& ctx) {
  ReadEnumName(j, v, ctx, kShapeNames);
}
template <>
Json WriteValue<PrimitiveShape>(const PrimitiveShape& v, const WriteContext&) {
  return WriteEnumName(v, kShapeNames);
}
}  // namespace detail

std::shared_ptr<Mesh> BuildShape(const ShapeParameters& p) {
  // A count of 0 or less selects the shape's own default: a sphere gets 24 for 0 and 12 for 12.
  auto segments = [&](int fallback) { return p.segments > 0 ? p.segments : fallback; };
  switch (p.shape) {
    case PrimitiveShape::Box:
      return ProceduralMesh::Box(p.size);
    case PrimitiveShape::Hexagon:
      return ProceduralMesh::HexagonalPrism(p.radius, p.height);
    case PrimitiveShape::Sphere:
      return ProceduralMesh::Sphere(p.radius, segments(24));
    case PrimitiveShape::Capsule:
      return ProceduralMesh::Capsule(p.radius, p.height, segments(24));
    case PrimitiveShape::Plane:
      return ProceduralMesh::Plane(p.size.x, p.size.z, segments(1));
    case PrimitiveShape::Gauge:
      return ProceduralMesh::Gauge(p.size);
    case PrimitiveShape::Bag:
      return ProceduralMesh::Bag(p.radius, segments(24));
    case PrimitiveShape::None:
      break;
  }
  return nullptr;
}

Mesh* MeshSource::GetSharedMesh() {
  // A mesh that was set wins over the shape, even if Get() now returns null.
  if (mesh_.WasSet()) return mesh_.Get();
  // This must come before the build, because BuildShape returns null for None and the result is
  // dereferenced below.
  if (shape_.shape == PrimitiveShape::None) return nullptr;
  if (!built_ || !(builtFrom_ == shape_)) {
    std::shared_ptr<Mesh> fresh = BuildShape(shape_);
    // Refill the mesh already handed out, so a back end that caches it by address sees a new version.
    if (built_) {
      built_->CopyDataFrom(*fresh);
      built_->SetName(fresh->GetName());
    } else {
      built_ = std::move(fresh);
    }
    builtFrom_ = shape_;
  }
  return built_.get();
}

void MeshSource::SetSharedMesh(Mesh* mesh) {
  // Shares ownership if a shared_ptr already owns the mesh; otherwise the lock gives an empty
  // pointer and the caller must keep the mesh alive.
  held_ = mesh ? mesh->weak_from_this().lock() : nullptr;
  mesh_ = mesh;
  own_ = false;
}

void MeshSource::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  // The raw pointer is read first, as the move empties the argument.
  mesh_ = mesh.get();
  held_ = std::move(mesh);
  own_ = false;
}

Mesh* MeshSource::GetMesh() {
  // Later calls return the same copy, so edits to it persist.
  if (own_ && mesh_) return mesh_.Get();
  Mesh* shared = GetSharedMesh();
  if (!shared) return nullptr;
  std::shared_ptr<Mesh> copy = Mesh::CopyOf(*shared);
  // From here GetSharedMesh returns this copy too, and changing the shape parameters no longer has
  // an effect.
  mesh_ = copy.get();
  held_ = std::move(copy);
  own_ = true;
  return mesh_.Get();
}

void MeshFilter::DescribeFields(Fields<MeshFilter>& f) { DescribeMeshSource<MeshFilter, &MeshFilter::source_>(f); }

}  // namespace eng
