/*
 * Swaps a racer's shared skin material for the frozen one and back, at the events of the Character
 * found on its own object or above it. OnFrozen stores the material in use; unfreezing and reset
 * share one revert that puts it back.
 */
#include "game/racers/character/character_freeze_visual.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/events/callback.h"
#include "game/racers/character.h"

namespace Zarvik::Game {

void CharacterFreezeVisual::DescribeFields(eng::Fields<CharacterFreezeVisual>& f) {
  f("skinRenderer", &CharacterFreezeVisual::skinRenderer)("frozenMaterial", &CharacterFreezeVisual::frozenMaterial);
}

void CharacterFreezeVisual::OnCreated() {
  Base::OnCreated();
  // Lives and dies with its racer, so the handlers are never taken out.
  if (Character* c = GetGameObject()->GetComponentInParent<Character>(true)) {
    c->onFrozen.Add(Kestrin::Bind<&CharacterFreezeVisual::OnFrozen>(this));
    c->onUnfrozen.Add(Kestrin::Bind<&CharacterFreezeVisual::OnUnfrozen>(this));
    c->onReset.Add(Kestrin::Bind<&CharacterFreezeVisual::OnReset>(this));
  }
}

void CharacterFreezeVisual::OnFrozen() {
  eng::Renderer* r = skinRenderer.Get();
  if (!r) return;
  defaultMaterial = r->GetSharedMaterial();
  r->SetSharedMaterial(frozenMaterial);
}

void CharacterFreezeVisual::TryRevertToDefaultMaterial() {
  eng::Renderer* r = skinRenderer.Get();
  // A reset can reach a racer that was never frozen; its defaultMaterial is still empty, so the
  // call ends here.
  if (!r || !defaultMaterial.Get() || r->GetSharedMaterial() != frozenMaterial) return;
  r->SetSharedMaterial(defaultMaterial.Get());
  // Emptied once used, so a reset after an unfreeze changes nothing.
  defaultMaterial = nullptr;
}

}  // namespace Zarvik::Game
