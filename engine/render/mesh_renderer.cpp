/*
 * Looks up the object's MeshFilter anew on each call, so a swapped mesh or shape is picked up
 * without caching; asking for bounds or drawability can therefore build the shape's mesh.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"

namespace eng {

Mesh* MeshRenderer::GetDrawnMesh() const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->GetSharedMesh() : nullptr;
}

bool MeshRenderer::IsDrawable() const {
  if (!Renderer::IsDrawable()) return false;
  const Mesh* mesh = GetDrawnMesh();
  return mesh && mesh->TriangleCount() > 0;
}

Bounds MeshRenderer::GetBounds() const {
  const Mesh* mesh = GetDrawnMesh();
  return mesh ? ToWorld(mesh->GetBounds()) : Renderer::GetBounds();
}

void MeshRenderer::DescribeFields(Fields<MeshRenderer>& f) { f.Inherit<Renderer>(); }

}  // namespace eng
