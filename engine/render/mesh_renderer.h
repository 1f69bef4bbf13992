#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material.
//   "components": [{"$type": "MeshFilter", "shape": "box"},
//                  {"$type": "MeshRenderer", "material": "Materials/Tile"}]
#include "engine/assets/type_registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
 public:
  ENG_COMPONENT(MeshRenderer)

  /// The mesh of the MeshFilter on the same object, or null.
  Mesh* GetDrawnMesh() const override;
  /// Also needs a mesh with at least one triangle.
  bool IsDrawable() const override;
  /// The mesh's bounds in world space.
  Bounds GetBounds() const override;

  static void DescribeFields(Fields<MeshRenderer>& f);
};

}  // namespace eng
