/*
 * Recolours a material's main colour and carries its secondary colours along. Each entry measures,
 * when built, how far one secondary colour lies from the main one, and later applies those
 * distances to a new main colour. The constructor adds the shadow entry first, so the list is
 * never empty and its front entry can answer for the whole material. In-place changes reuse the
 * stored distances, while CreateMaterial measures again on a copy.
 */
#include "framework/colors/material_hue_modificator.h"

#include <stdexcept>

#include "engine/math/mathf.h"
#include "framework/colors/hsv_color.h"
#include "framework/core/base.h"

namespace Kestrin::Utils {

using Core::Base;
using eng::Mathf;

MaterialHueModificator::MaterialHueModificatorHelper::MaterialHueModificatorHelper(eng::Material* material,
                                                                                   int mainColorPropertyId,
                                                                                   int modifyColorPropertyId)
    : mainColorPropertyId(mainColorPropertyId),
      modifyColorPropertyId(modifyColorPropertyId),
      sourceMaterial(material) {
  const HSVColor main(material->GetColor(mainColorPropertyId));
  const HSVColor secondary(material->GetColor(modifyColorPropertyId));
  // The differences are signed: a main saturation of 0.5 with a secondary of 0.8 stores -0.3, and
  // subtracting that later makes the secondary more saturated again.
  saturationDif01 = main.GetSaturation01() - secondary.GetSaturation01();
  brightnessDif01 = main.GetBrightness01() - secondary.GetBrightness01();
}

void MaterialHueModificator::MaterialHueModificatorHelper::ModifyMaterial(eng::Color mainColor) {
  HSVColor shaded(mainColor);
  // Only the result is clamped, so the stored distance survives for the next call. With a distance
  // of 0.3, a main brightness of 0.2 gives 0 here, and a later 0.9 gives 0.6 again.
  shaded.SetBrightness01(Mathf::Clamp01(shaded.GetBrightness01() - brightnessDif01));
  shaded.SetSaturation01(Mathf::Clamp01(shaded.GetSaturation01() - saturationDif01));
  sourceMaterial->SetColor(mainColorPropertyId, mainColor);
  sourceMaterial->SetColor(modifyColorPropertyId, shaded.ToColor());
}

const std::map<MaterialHueModificatorParam, int>& MaterialHueModificator::ParameterPropertyMatrix() {
  // Built on first use: the property ids are themselves statics of another file.
  static const std::map<MaterialHueModificatorParam, int> matrix{
      {MaterialHueModificatorParam::WithRim, Base::KestrinRimColorPropertyID},
  };
  return matrix;
}

MaterialHueModificator::MaterialHueModificator(eng::Material* sourceMaterial,
                                               const std::vector<MaterialHueModificatorParam>& parameters) {
  modificators.reserve(parameters.size() + 1);
  modificators.emplace_back(sourceMaterial, Base::KestrinMainColorPropertyID, Base::KestrinShadowColorPropertyID);
  const auto& matrix = ParameterPropertyMatrix();
  for (const MaterialHueModificatorParam parameter : parameters) {
    const auto found = matrix.find(parameter);
    // Building entries only reads the material, so a throw here leaves its colours untouched.
    if (found == matrix.end()) throw std::logic_error("Add parameter to Shader Properties matrix.");
    modificators.emplace_back(sourceMaterial, Base::KestrinMainColorPropertyID, found->second);
  }
}

eng::Material* MaterialHueModificator::GetMaterial() const { return modificators.front().SourceMaterial(); }

void MaterialHueModificator::ModifyMaterial(eng::Color mainColor) {
  for (auto& entry : modificators) entry.ModifyMaterial(mainColor);
}

void MaterialHueModificator::ModifyMaterialHue01(float mainColorHue01) {
  const auto& first = modificators.front();
  // Reads the main colour as it is now, not as it was at creation, so the saturation and
  // brightness kept are those of the latest change.
  HSVColor main(first.SourceMaterial()->GetColor(first.MainColorPropertyId()));
  ModifyMaterial(main.SetHue01(mainColorHue01).ToColor());
}

std::shared_ptr<eng::Material> MaterialHueModificator::CreateMaterial(eng::Color mainColor) const {
  std::shared_ptr<eng::Material> copy = eng::Material::CopyOf(*GetMaterial());
  // Every entry measures the copy before any of them writes to it, so a later entry (the rim) keeps the
  // source's distance rather than one taken from the main colour an earlier entry already replaced.
  std::vector<MaterialHueModificatorHelper> onCopy;
  onCopy.reserve(modificators.size());
  for (const auto& entry : modificators)
    onCopy.emplace_back(copy.get(), entry.MainColorPropertyId(), entry.ModifyColorPropertyId());
  for (auto& entry : onCopy) entry.ModifyMaterial(mainColor);
  return copy;
}

}  // namespace Kestrin::Utils
