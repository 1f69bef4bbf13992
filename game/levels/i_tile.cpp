/*
 * Carries a pooled tile through its lending: it is reset when retrieved, reacts to one touch, and
 * gives back what it borrowed when returned. The touch gate in ITileCharacterInteractable calls
 * the reaction of the concrete kind. Breakable and falling tiles react with a tween sequence that
 * swaps in a borrowed opaque material for the flash and a transparent one for the fade; the tweens
 * reach these through the tile's own pointer members. Falling tiles also listen to game events,
 * which decide whether a touch starts the sequence, is kept for later or has no effect. Tip-toe
 * tiles just switch to another content.
 */
#include "game/levels/i_tile.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"
#include "game/levels/tile_shared_materials_manager.h"

namespace Zarvik::Game {

namespace {

// The flash, fade and dip timings every vanishing tile shares.
constexpr float kBreakFlash = 0.15f;
// A breakable tile takes 0.15 + 0.15 = 0.3 from touch to return, flash and fade together.
constexpr float kFade = 0.15f;
constexpr float kDipDepth = -0.165f;
// Time for one half of the dip; down and back up take 0.27 together.
constexpr float kDipHalf = 0.135f;
constexpr float kFallFlash = 0.7f;

eng::TweenManager& Tweens() { return eng::Engine::Current()->Tweens(); }

eng::Color WithAlpha(eng::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

void ITile::DescribeFields(eng::Fields<ITile>& f) {
  f("colliderObj", &ITile::colliderObj)("tileRenderer", &ITile::tileRenderer);
}
void ITileCharacterInteractable::DescribeFields(eng::Fields<ITileCharacterInteractable>& f) { f.Inherit<ITile>(); }
// The three kinds below name ITileCharacterInteractable as their base here even where
// ITileWithLentMaterials lies between, because that class describes no fields of its own.
void ITileBreakable::DescribeFields(eng::Fields<ITileBreakable>& f) { f.Inherit<ITileCharacterInteractable>(); }
void ITileFallio::DescribeFields(eng::Fields<ITileFallio>& f) { f.Inherit<ITileCharacterInteractable>(); }
void ITileTipToeRight::DescribeFields(eng::Fields<ITileTipToeRight>& f) { f.Inherit<ITileCharacterInteractable>(); }

// Defines DescribeFields for a concrete tile that adds no fields to its base. A new pooled tile
// class needs a line here to match its declaration.
#define ZARVIK_POOLED_TILE_FIELDS(Name, Base) \
  void Name::DescribeFields(eng::Fields<Name>& f) { f.Inherit<Base>(); }
ZARVIK_POOLED_TILE_FIELDS(TileRect, ITile)
ZARVIK_POOLED_TILE_FIELDS(TileHex, ITile)
ZARVIK_POOLED_TILE_FIELDS(TileBreakableRect, ITileBreakable)
ZARVIK_POOLED_TILE_FIELDS(TileBreakableHex, ITileBreakable)
ZARVIK_POOLED_TILE_FIELDS(TileFallioRect, ITileFallio)
ZARVIK_POOLED_TILE_FIELDS(TileFallioHex, ITileFallio)
ZARVIK_POOLED_TILE_FIELDS(TileTipToeRightRect, ITileTipToeRight)
ZARVIK_POOLED_TILE_FIELDS(TileTipToeRightHex, ITileTipToeRight)
#undef ZARVIK_POOLED_TILE_FIELDS

// ---- every tile ----

void ITile::CheckContent(const ITile& tile, eng::ContentCheck& check) {
  // The collider and renderer checks are independent, so a template lacking both gets both
  // refusals at once.
  const eng::GameObject* collider = tile.colliderObj.Get();
  if (!collider)
    check.Refuse("colliderObj", "a tile needs the object holding its collider, so that levels can switch it");
  else if (!collider->GetComponentInChildren<eng::Collider>(true))
    check.Refuse("colliderObj", "the tile's collider object " + collider->GetName() + " holds no collider");
  if (!tile.tileRenderer.Get()) check.Refuse("tileRenderer", "a tile needs the renderer that shows its content");
}

// Levels index tiles by this value, so all tiles without content share the key -1.
int ITile::GetContentHash() const { return tileContent ? tileContent->GetContentHash() : -1; }

eng::Renderer* ITile::GetTileRenderer() const { return tileRenderer.Get(); }

void ITile::SetTileSharedMaterial(eng::Material* material) {
  if (eng::Renderer* r = tileRenderer.Get()) r->SetSharedMaterial(material);
}

void ITile::UpdateSharedMaterialToTileContentSharedMaterial() {
  // Without a content the renderer keeps whatever material it has.
  if (tileContent) SetTileSharedMaterial(tileContent->GetTileSharedMaterial());
}

namespace {

// One mesh per tile shape, shared by every tile of it, so tiles of one content draw as one batch. The tiles
// hold the meshes; a shape whose tiles are all gone is built again by the next one.
std::shared_ptr<eng::Mesh> SharedTileMesh(const eng::ShapeParameters& shape) {
  // Weak pointers let a mesh go once no tile holds it, so an entry may outlive its mesh and has to
  // be locked before use.
  static std::vector<std::pair<eng::ShapeParameters, std::weak_ptr<eng::Mesh>>> meshes;
  for (auto& [params, mesh] : meshes)
    if (params == shape)
      if (std::shared_ptr<eng::Mesh> live = mesh.lock()) return live;
  std::shared_ptr<eng::Mesh> built = eng::BuildShape(shape);
  // Reached only when no live mesh fits the shape, so this drops that shape's dead entry along
  // with any other expired ones. The list then holds one entry per shape and cannot grow with
  // repeated rebuilding.
  std::erase_if(meshes, [&](const auto& entry) { return entry.first == shape || entry.second.expired(); });
  meshes.emplace_back(shape, built);
  return built;
}

}  // namespace

void ITile::OnCreated() {
  PoolableElement::OnCreated();
  // Tiles without a renderer, without a mesh filter or with a filter whose shape is None keep the
  // mesh they came with.
  if (eng::Renderer* r = tileRenderer.Get())
    if (auto* filter = r->GetGameObject()->GetComponent<eng::MeshFilter>();
        filter && filter->Shape().shape != eng::PrimitiveShape::None)
      filter->SetSharedMesh(SharedTileMesh(filter->Shape()));
  // Bots sphere-cast tiles on their own layer, apart from the "Ground" the navigation is baked from.
  const int layer = eng::Layers::NameToLayer("NotInteractable");
  // A negative number means the layer name is unknown; the object then stays on its own layer.
  if (eng::GameObject* obj = colliderObj.Get(); obj && layer >= 0) obj->SetLayer(layer);
}

void ITile::SetColliderIsActive(bool active) {
  // Switches the whole object, so anything else placed on it goes on and off with the collider.
  if (eng::GameObject* obj = colliderObj.Get()) obj->SetActive(active);
}

bool ITile::IsColliderActive() const {
  const eng::GameObject* obj = colliderObj.Get();
  return obj && obj->IsActiveSelf();
}

// ---- touched once ----

void ITileCharacterInteractable::OnRetrieved() {
  ITile::OnRetrieved();
  // Makes the tile touchable again for its new lending.
  isInteracted = false;
}

void ITileCharacterInteractable::OnInteractedWithCharacter() {
  if (isInteracted) return;
  // Set before the reaction runs, so a further touch reported meanwhile is ignored. The flag also
  // records touches the reaction chose not to act on, which ITileFallio reads when the countdown
  // ends.
  isInteracted = true;
  OnInteractedWithCharacterUtil();
}

// ---- lent materials ----

void ITileWithLentMaterials::OnReturned() {
  ITileCharacterInteractable::OnReturned();
  ReturnLentMaterials();
}

void ITileWithLentMaterials::ReturnLentMaterials() {
  TileSharedMaterialsManager* manager = TileSharedMaterialsManager::GetInstance();
  // The manager may be absent; the pointers are cleared below all the same.
  if (tileMaterial && manager) manager->ReturnTileMaterial(tileMaterial);
  if (tileTransparentMaterial && manager) manager->ReturnTileTransparentMaterial(tileTransparentMaterial);
  // Tween steps look at these members whenever they run, so clearing them turns any later step
  // into a no-op on a material that now belongs to the manager.
  tileMaterial = nullptr;
  tileTransparentMaterial = nullptr;
}

void ITileWithLentMaterials::TakeTileMaterial() {
  TileSharedMaterialsManager* manager = TileSharedMaterialsManager::GetInstance();
  // Without a manager the member stays null and the renderer keeps its material. The sequence
  // still runs its full time, its material steps doing nothing.
  if (!manager) return;
  tileMaterial = manager->RetrieveTileMaterial();
  // Lent materials are reused, and the last flash left this one at full overlay.
  tileMaterial->SetFloat(KestrinOverrideColorLerpPropertyID, 0);
  SetTileSharedMaterial(tileMaterial);
}

void ITileWithLentMaterials::TakeTransparentMaterial() {
  TileSharedMaterialsManager* manager = TileSharedMaterialsManager::GetInstance();
  if (!manager) return;
  tileTransparentMaterial = manager->RetrieveTileTransparentMaterial();
  // The previous fade ended at alpha 0, so a reused material would start invisible. Only alpha is
  // changed; the other channels stay.
  tileTransparentMaterial->SetColor(KestrinMainColorPropertyID,
                                    WithAlpha(tileTransparentMaterial->GetColor(KestrinMainColorPropertyID), 1));
  SetTileSharedMaterial(tileTransparentMaterial);
}

namespace {

// Tweens read the lent material when they run: the tile takes it in an earlier step of the same sequence.
eng::Tween LentOverlayLerp(eng::Material* const* slot, float to, float duration) {
  // The address of the tile's member is captured, not the material, because the member may still
  // be null when the sequence is built. A null slot reads as 0 and ignores writes.
  return Tweens()
      .To([slot] { return *slot ? (*slot)->GetFloat(Kestrin::Core::Base::KestrinOverrideColorLerpPropertyID) : 0.0f; },
          [slot](float v) {
            if (*slot) (*slot)->SetFloat(Kestrin::Core::Base::KestrinOverrideColorLerpPropertyID, v);
          },
          to, duration)
      .SetEase(eng::Ease::InSine);
}

// Reads the colour anew at each step and replaces only its alpha. As above, the slot is looked up
// when the tween runs, which the fade needs: its material is taken just before it starts.
eng::Tween LentAlpha(eng::Material* const* slot, float to, float duration) {
  const int id = Kestrin::Core::Base::KestrinMainColorPropertyID;
  return Tweens()
      .To([slot, id] { return *slot ? (*slot)->GetColor(id).a : 0.0f; },
          [slot, id](float v) {
            if (*slot) (*slot)->SetColor(id, WithAlpha((*slot)->GetColor(id), v));
          },
          to, duration)
      .SetEase(eng::Ease::InSine);
}

}  // namespace

// ---- breakable ----

void ITileBreakable::OnInteractedWithCharacterUtil() {
  // The material must be taken before the flash tween runs, or the flash would have nothing to
  // write to. The final step returns the tile to its pool, and OnReturned then hands back both
  // materials.
  TakeTileMaterial();
  DeactivateCollider();
  Sequence({LentOverlayLerp(&tileMaterial, 1, kBreakFlash), OnFinish([this] { TakeTransparentMaterial(); }),
            LentAlpha(&tileTransparentMaterial, 0, kFade),
            OnFinish([this] { Kestrin::PoolsManager::ReturnElement(this); })});
}

// ---- falling ----

void ITileFallio::OnRetrieved() {
  ITileWithLentMaterials::OnRetrieved();
  // Stays false until the countdown event, so touches before it do not drop the tile.
  isReadyToHide = false;
  if (eng::Renderer* r = tileRenderer.Get()) {
    // A game that ended during a dip leaves the view lowered, so it is put back. A renderer on the
    // tile's own object is left out, since this would move the tile away from its place in the
    // layout.
    if (r->GetGameObject() != GetGameObject()) r->GetTransform()->SetLocalPosition({0, 0, 0});
    // HideTile uses one of two switches depending on where the renderer sits; both are turned back
    // on here.
    r->GetGameObject()->SetActive(true);
    r->SetEnabled(true);
  }
  // Subscribed anew at each retrieval and cleared in OnReturned, so a tile waiting in the pool
  // does not react and handlers do not pile up over repeated lendings.
  listening.Add(Kestrin::Events::CountdownPostFinish, Kestrin::Bind<&ITileFallio::OnGameStarted>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&ITileFallio::OnGameLosed>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&ITileFallio::OnGameSucceed>(this));
}

void ITileFallio::OnReturned() {
  listening.Clear();
  ITileWithLentMaterials::OnReturned();
}

void ITileFallio::OnGameStarted() {
  isReadyToHide = true;
  // A touch during the countdown has already used up the tile's single reaction, so it is acted on
  // here or the tile would never fall.
  if (IsInteracted()) StartDisappearing();
}

void ITileFallio::OnInteractedWithCharacterUtil() {
  // Too early a touch is only remembered, and OnGameStarted picks it up. After the game has ended
  // the flag is false again and touches change nothing.
  if (isReadyToHide) StartDisappearing();
}

void ITileFallio::OnGameLosed() { StopOnGameEnd(); }
void ITileFallio::OnGameSucceed() { StopOnGameEnd(); }

void ITileFallio::StopOnGameEnd() {
  isReadyToHide = false;
  // Steps not yet reached do not run: a tile stopped during its dip or flash keeps its collider,
  // and its lent materials stay with it until it is returned.
  KillSequences(false);  // the tile keeps its look of this moment
}

void ITileFallio::StartDisappearing() {
  TakeTileMaterial();
  // The dip moves the view only; a tile without a separate view object stays in place.
  eng::Transform* view = tileRenderer.Get() && tileRenderer->GetGameObject() != GetGameObject() ? tileRenderer->GetTransform() : nullptr;
  // Moves only the height and keeps x and z as they are at each step. Without a view the tween
  // still takes its time, so the flash starts at the same moment for every tile.
  auto dip = [view](float y, float duration) {
    return Tweens()
        .To([view] { return view ? view->GetLocalPosition().y : 0.0f; },
            [view](float v) {
              if (!view) return;
              eng::Vector3 p = view->GetLocalPosition();
              p.y = v;
              view->SetLocalPosition(p);
            },
            y, duration)
        .SetEase(eng::Ease::InSine);
  };
  // Timeline from the start: down to -0.165 at 0.135, level again at 0.27, flash complete at 0.97,
  // faded out at 1.12.
  Sequence({dip(kDipDepth, kDipHalf), dip(0, kDipHalf), LentOverlayLerp(&tileMaterial, 1, kFallFlash), OnFinish([this] {
              // The tile can be stood on through the dip and the flash, and gives way only as the
              // fade begins.
              DeactivateCollider();
              TakeTransparentMaterial();
            }),
            LentAlpha(&tileTransparentMaterial, 0, kFade), OnFinish([this] { HideTile(); })});
}

void ITileFallio::HideTile() {
  eng::Renderer* r = tileRenderer.Get();
  // With no renderer there is nothing to hide.
  if (!r) return;
  // A renderer on the tile's own object is switched off alone: the tile stays lent and active.
  if (r->GetGameObject() == GetGameObject())
    r->SetEnabled(false);
  else
    r->GetGameObject()->SetActive(false);
}

// ---- tip-toe path ----

void ITileTipToeRight::OnInteractedWithCharacterUtil() {
  GenerationManager* generation = GenerationManager::GetInstance();
  LevelTipToe* level = generation ? generation->TryGetSpawnedTipToeLevel() : nullptr;
  // Leaving early keeps the tile's present content, but the touch is spent and will not be tried
  // again in this lending.
  if (!level) return;
  const auto* settings = dynamic_cast<const TilesContentSettingsTipToe*>(level->GetTilesContentSettings());
  if (!settings) return;
  // The content must be set first, because the next call takes the material from it. The level's
  // index is not updated: the tile stays listed under the hash it was spawned with, while
  // GetContentHash now gives the new one.
  SetTileContent(settings->GetRightTileContent());
  UpdateSharedMaterialToTileContentSharedMaterial();
}

}  // namespace Zarvik::Game
