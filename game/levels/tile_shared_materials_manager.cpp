/*
 * Two first-in, first-out queues lend material copies to tiles, while one separate copy is shared
 * by its users and faded for them all at once. A retrieve makes a copy only when its queue is
 * empty; `made` owns the lent copies, so the queues and the borrowers hold bare pointers. A
 * returned material is queued as it comes back, with whatever colour it then has. The fade runs as
 * a sequence under one ID, so that setting the alpha directly can stop it first.
 */
#include "game/levels/tile_shared_materials_manager.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

namespace {
// Null when the settings asset cannot be had: the exception ends here and CopyOrPlain falls back
// to a plain material.
const GameSettings::TilesSettings* TileSettings() {
  try {
    return &Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().tileSettings;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// `fallback` is applied to the plain material only, never to a copy of a configured source.
std::shared_ptr<eng::Material> CopyOrPlain(const eng::Material* source, eng::Color fallback) {
  if (source) return eng::Material::CopyOf(*source);
  auto plain = std::make_shared<eng::Material>("Game/Tile");
  plain->SetColor(fallback);
  return plain;
}
}  // namespace

void TileSharedMaterialsManager::OnCreated() {
  BaseSingleton::OnCreated();
  sharedTransparent = CopyOrPlain(TransparentSource(), {1, 1, 1, 0});
}

const eng::Material* TileSharedMaterialsManager::Source() const {
  const auto* s = TileSettings();
  return s ? s->sourceMaterial : nullptr;
}

const eng::Material* TileSharedMaterialsManager::TransparentSource() const {
  const auto* s = TileSettings();
  return s ? s->sharedTransparentMaterial : nullptr;
}

eng::Material* TileSharedMaterialsManager::RetrieveTileMaterial() {
  if (tileMaterialPool.empty()) {
    made.push_back(CopyOrPlain(Source(), {1, 1, 1, 1}));
    tileMaterialPool.push_back(made.back().get());
  }
  eng::Material* m = tileMaterialPool.front();
  tileMaterialPool.pop_front();
  return m;
}

// Each loan is to be returned once: a material queued twice would be lent to two tiles.
void TileSharedMaterialsManager::ReturnTileMaterial(eng::Material* material) { tileMaterialPool.push_back(material); }

eng::Material* TileSharedMaterialsManager::RetrieveTileTransparentMaterial() {
  if (tileTransparentMaterialPool.empty()) {
    made.push_back(CopyOrPlain(TransparentSource(), {1, 1, 1, 1}));
    tileTransparentMaterialPool.push_back(made.back().get());
  }
  eng::Material* m = tileTransparentMaterialPool.front();
  tileTransparentMaterialPool.pop_front();
  return m;
}

void TileSharedMaterialsManager::ReturnTileTransparentMaterial(eng::Material* material) {
  tileTransparentMaterialPool.push_back(material);
}

eng::Material* TileSharedMaterialsManager::GetSharedTransparentMaterial() {
  if (!sharedTransparent) sharedTransparent = CopyOrPlain(TransparentSource(), {1, 1, 1, 0});
  return sharedTransparent.get();
}

void TileSharedMaterialsManager::SetSharedTransparentColorFade(float fade) {
  // A fade left running would overwrite the new alpha on its next step.
  KillSequence(TransparentMaterialSequenceID, false);
  eng::Material* m = GetSharedTransparentMaterial();
  eng::Color c = m->GetColor();
  c.a = fade;
  m->SetColor(c);
}

void TileSharedMaterialsManager::RunSharedTransparentMaterialFadeAnimation(float from, float to, float duration) {
  SetSharedTransparentColorFade(from);
  eng::Material* m = GetSharedTransparentMaterial();
  // Each step reads the colour anew and changes only its alpha, starting from the `from` set
  // above.
  eng::Tween fade = eng::Engine::Current()
                        ->Tweens()
                        .To([m] { return m->GetColor().a; },
                            [m](float a) {
                              eng::Color c = m->GetColor();
                              c.a = a;
                              m->SetColor(c);
                            },
                            to, duration)
                        .SetEase(eng::Ease::InSine);
  // The ID is what lets the next SetSharedTransparentColorFade find this fade and stop it.
  Sequence({fade}).SetId(TransparentMaterialSequenceID);
}

}  // namespace Zarvik::Game
