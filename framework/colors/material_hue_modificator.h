#pragma once
// Re-hues a material while keeping its shading. Artists make a material's shadow (and rim) colour darker
// or paler than its main colour; when the main colour changes, each of those takes the new hue and keeps
// the saturation and brightness distance it had from the main colour in the source material.
#include <map>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace Kestrin::Utils {

/// Secondary colours a modificator follows besides the shadow colour, which it always follows.
enum class MaterialHueModificatorParam {
  /// The rim colour, "_RimColor".
  WithRim = 0,
};

class MaterialHueModificator {
 public:
  /// Follows one secondary colour of one material. The distances are measured once, here, so repeated
  /// calls re-hue from the source shading rather than from the last result.
  class MaterialHueModificatorHelper {
   public:
    /// Measures the secondary colour's distance from the main colour on `material`, which must outlive
    /// this entry. The secondary colour's own hue is not kept.
    MaterialHueModificatorHelper(eng::Material* material, int mainColorPropertyId, int modifyColorPropertyId);

    /// Writes `mainColor` as it is (alpha included) to the main property, and to the secondary property
    /// its hue with the measured saturation and brightness distances, each clamped to 0..1, alpha 1.
    void ModifyMaterial(eng::Color mainColor);

    /// Shader property of the main colour.
    int MainColorPropertyId() const { return mainColorPropertyId; }
    /// Shader property of the secondary colour.
    int ModifyColorPropertyId() const { return modifyColorPropertyId; }
    /// The material read and written; not owned.
    eng::Material* SourceMaterial() const { return sourceMaterial; }

    /// Main saturation minus secondary saturation, at creation.
    float saturationDif01 = 0;
    /// Main brightness minus secondary brightness, at creation.
    float brightnessDif01 = 0;

   private:
    int mainColorPropertyId;
    int modifyColorPropertyId;
    eng::Material* sourceMaterial;
  };

  /// Which shader property each parameter follows; built on first use.
  static const std::map<MaterialHueModificatorParam, int>& ParameterPropertyMatrix();

  /// One entry for the shadow colour, then one per parameter in order. `sourceMaterial` is required and
  /// must outlive this object. Throws std::logic_error "Add parameter to Shader Properties matrix." for a
  /// parameter missing from ParameterPropertyMatrix.
  MaterialHueModificator(eng::Material* sourceMaterial, const std::vector<MaterialHueModificatorParam>& parameters);

  /// The source material (the first entry's).
  eng::Material* GetMaterial() const;
  /// Re-hues the source material in place from `mainColor`, entry by entry.
  void ModifyMaterial(eng::Color mainColor);
  /// Re-hues the source material in place to `mainColorHue01`, keeping its main saturation and brightness.
  /// The main colour's alpha becomes 1.
  void ModifyMaterialHue01(float mainColorHue01);
  /// A new material, a copy of the source re-hued from `mainColor`; the source is left as it is.
  std::shared_ptr<eng::Material> CreateMaterial(eng::Color mainColor) const;

  /// The entries, shadow first.
  const std::vector<MaterialHueModificatorHelper>& Modificators() const { return modificators; }

 private:
  std::vector<MaterialHueModificatorHelper> modificators;
};

}  // namespace Kestrin::Utils
