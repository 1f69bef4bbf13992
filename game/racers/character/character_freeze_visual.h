#pragma once
// The frozen look of a racer: its skin drawn with the frozen material while the racer is frozen. The shared
// material is swapped, and put back only while the frozen one is still in place, so a skin changed while
// frozen keeps its new material.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class CharacterFreezeVisual : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterFreezeVisual)
  eng::Ref<eng::Renderer> skinRenderer;
  eng::Material* frozenMaterial = nullptr;

  void OnFrozen();
  void OnUnfrozen() { TryRevertToDefaultMaterial(); }
  void OnReset() { TryRevertToDefaultMaterial(); }
  void TryRevertToDefaultMaterial();
  eng::Material* GetDefaultMaterial() const { return defaultMaterial.Get(); }

  static void DescribeFields(eng::Fields<CharacterFreezeVisual>& f);

 protected:
  void OnCreated() override;

 private:
  eng::Ref<eng::Material> defaultMaterial;
};

}  // namespace Zarvik::Game
