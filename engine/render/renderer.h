#pragma once
// The base of everything drawn in the world. A renderer draws with one material, which is either shared
// (the asset or run-time material it was given, which other renderers may use too) or its own copy.
//
// Own versus shared: GetMaterial() copies the shared material the first time and draws with the copy from
// then on, so changes through it reach this renderer only; GetSharedMaterial() returns what is drawn now,
// and changes through it reach every renderer that draws with the same material.
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/render/material.h"

namespace eng {

class Mesh;

class Renderer : public Component {
 public:
  /// The material drawn with now (this renderer's own copy once GetMaterial made one); null when none
  /// was given or it was destroyed.
  Material* GetSharedMaterial() const { return material_.Get(); }
  /// Draws with `material`, shared with whoever else uses it. A shared_ptr-owned material (Material::CopyOf)
  /// is kept alive by the renderer; any other must outlive its use (assets do) or it reads as none.
  void SetSharedMaterial(Material* material);
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own material: the first call copies the shared one and draws with the copy; later
  /// calls return the same copy. Null when there is no material to copy.
  Material* GetMaterial();
  /// Draws with `material` as this renderer's own: GetMaterial returns it without copying.
  void SetMaterial(Material* material);
  void SetMaterial(std::shared_ptr<Material> material);
  /// Whether the material drawn now is this renderer's own.
  bool HasOwnMaterial() const { return own_ && material_; }

  /// Draw order among renderers of the same queue; higher draws later (on top).
  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// The mesh the mesh pass draws with the material; null for renderers that draw no mesh.
  virtual Mesh* GetDrawnMesh() const { return nullptr; }
  /// Whether the back end draws it this frame: enabled on an active object, with what it needs to draw.
  virtual bool IsDrawable() const { return IsActiveAndEnabled() && GetSharedMaterial(); }
  /// Box in world space around what it draws (at the object's position with no size when nothing).
  virtual Bounds GetBounds() const;

  static void DescribeFields(Fields<Renderer>& f);

 protected:
  /// `local` through the object's local-to-world matrix, as a world box around its eight corners.
  Bounds ToWorld(const Bounds& local) const;

 private:
  Ref<Material> material_;
  std::shared_ptr<Material> held_;  // keeps shared_ptr-owned materials alive, own copies included
  bool own_ = false;
  int sortingOrder_ = 0;
};

}  // namespace eng
