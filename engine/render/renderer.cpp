/*
 * Tracks which material a renderer draws with, whether it is the renderer's own, and the world box
 * of what it draws. Both SetMaterial overloads go through SetSharedMaterial, which clears own_,
 * and only then set it.
 */
#include "engine/render/renderer.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace eng {

void Renderer::SetSharedMaterial(Material* material) {
  // The lock yields null for a material no shared_ptr owns. It is taken before the old held_ is
  // released, so passing the material already held keeps it alive.
  held_ = material ? material->weak_from_this().lock() : nullptr;
  material_ = material;
  own_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // Read before the move below, which leaves the parameter null.
  material_ = material.get();
  held_ = std::move(material);
  own_ = false;
}

Material* Renderer::GetMaterial() {
  if (own_ && material_) return material_.Get();
  Material* shared = material_.Get();
  if (!shared) return nullptr;
  SetMaterial(Material::CopyOf(*shared));
  return material_.Get();
}

void Renderer::SetMaterial(Material* material) {
  SetSharedMaterial(material);
  own_ = material != nullptr;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  const bool any = material != nullptr;
  SetSharedMaterial(std::move(material));
  own_ = any;
}

Bounds Renderer::GetBounds() const {
  const Transform* t = GetTransform();
  return {t ? t->GetPosition() : Vector3{}, {}};
}

Bounds Renderer::ToWorld(const Bounds& local) const {
  const Transform* t = GetTransform();
  if (!t) return local;
  const Matrix4x4 m = t->LocalToWorldMatrix();
  const Vector3 lo = local.min();
  const Vector3 hi = local.max();
  Bounds out{m.MultiplyPoint3x4(lo), {}};
  // The bits of i pick the corner: 5 takes hi.x, lo.y, hi.z. Corner 0 seeds the box, so the world
  // origin is not drawn in by mistake.
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  return out;
}

void Renderer::DescribeFields(Fields<Renderer>& f) {
  f.Property(
       "material", [](const Renderer& r) { return r.GetSharedMaterial(); },
       [](Renderer& r, Material* m) { r.SetSharedMaterial(m); })(
      "sortingOrder", &Renderer::sortingOrder_);
}

}  // namespace eng
