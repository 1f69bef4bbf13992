/*
 * Turns tile contents into shared materials, sets or animates float properties on them, and picks
 * the pooled tile type for a kind and shape. Direct writes and animations both go through the
 * content's one material and first stop whatever animation runs on the same property, so a
 * property has one writer at a time. The running sequences sit in a map shared by all contents.
 * Settings number their contents through a virtual OnEditorValidate, which the content check calls
 * before it looks at the list.
 */
#include "game/levels/tile_content.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "framework/colors/material_hue_modificator.h"
#include "framework/core/base.h"
#include "engine/core/engine.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/services.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_tile.h"

namespace Zarvik::Game {

namespace {

using Kestrin::Core::Base;

// The running content animations, one per (material, property), keyed by the material's instance id, which
// no later material reuses. The sequences belong to the run-long sequence owner; a handle left here after
// its sequence ended is dead, and killing it does nothing.
using AnimationKey = std::pair<std::uint64_t, int>;
std::map<AnimationKey, eng::Sequence>& RunningAnimations() {
  static std::map<AnimationKey, eng::Sequence> running;
  return running;
}

// The result can also be null when the settings hold no source material; the caller treats both
// cases alike.
const eng::Material* TileSourceMaterial() {
  try {
    return Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().tileSettings.sourceMaterial;
  } catch (const std::exception&) {
    return nullptr;  // no settings loaded: contents still draw, on a plain tile material
  }
}

}  // namespace

void TileContent::DescribeFields(eng::Fields<TileContent>& f) {
  f("contentHash", &TileContent::contentHash)("color", &TileContent::color)("picture", &TileContent::picture);
}

void TileContentTrivia::DescribeFields(eng::Fields<TileContentTrivia>& f) {
  f.Inherit<TileContent>()("questionSprite", &TileContentTrivia::questionSprite)(
      "answerSprite", &TileContentTrivia::answerSprite)("questionText", &TileContentTrivia::questionText)(
      "answerText", &TileContentTrivia::answerText);
}

// The colour, picture and hash are read only when the material is first built, so a later change
// to those fields does not reach it. The content must be numbered before this call for the
// material's name to carry the right hash. The content keeps ownership of the returned pointer.
eng::Material* TileContent::GetTileSharedMaterial() const {
  if (!cachedSharedMaterial) {
    if (const eng::Material* source = TileSourceMaterial()) {
      // The hue change works from a copy, which keeps the source material of the settings out of
      // it; the copy has to live until CreateMaterial returns.
      std::shared_ptr<eng::Material> base = eng::Material::CopyOf(*source);
      cachedSharedMaterial = Kestrin::Utils::MaterialHueModificator(base.get(), {}).CreateMaterial(color);
    } else {
      cachedSharedMaterial = std::make_shared<eng::Material>("Game/Tile");
      cachedSharedMaterial->SetColor(color);
    }
    // Name and texture are set after the branch, so the plain fallback material gets them too.
    cachedSharedMaterial->SetName("Tile content " + std::to_string(contentHash));
    cachedSharedMaterial->SetTexture(Base::KestrinMainTexturePropertyID, picture);
  }
  return cachedSharedMaterial.get();
}

std::string ColorOverlaySequenceId(std::int64_t materialInstanceId, int propertyId) {
  return std::to_string(materialInstanceId) + std::to_string(propertyId);
}

// Asking for the id builds the material if it does not exist yet, because the id needs its
// instance number.
std::string TileContent::GetColorOverlaySequenceId(int propertyId) const {
  return ColorOverlaySequenceId(static_cast<std::int64_t>(GetTileSharedMaterial()->GetInstanceId()), propertyId);
}

void KillSharedMaterialAnimation(const eng::Material& material, int propertyId) {
  auto& running = RunningAnimations();
  auto it = running.find({material.GetInstanceId(), propertyId});
  if (it == running.end()) return;
  // The handle is copied out first, since erase destroys the one stored in the map.
  eng::Sequence sequence = it->second;
  running.erase(it);
  // A handle outlives its tween engine only between engines (tests): that animation died with its engine.
  eng::Engine* engine = eng::Engine::Current();
  if (engine && sequence.Manager() == &engine->Tweens()) sequence.Kill(false);
}

void TileContent::SetSharedMaterialFloat(int propertyId, float value) const {
  eng::Material* material = GetTileSharedMaterial();
  // Without this a running animation would overwrite the new value on its next step.
  KillSharedMaterialAnimation(*material, propertyId);
  material->SetFloat(propertyId, value);
}

void TileContent::SetOverlayColorLerp(float value) const {
  SetSharedMaterialFloat(Base::KestrinOverrideColorLerpPropertyID, value);
}

void TileContent::SetOverlayMainColorsLerp(float value) const {
  SetSharedMaterialFloat(Base::KestrinOverrideMainColorsLerpPropertyID, value);
}

void TileContent::RunOverlayColorLerpAnimation(float from, float to, float duration) const {
  RunSharedMaterialFloatAnimation(Base::KestrinOverrideColorLerpPropertyID, from, to, duration);
}

void TileContent::RunOverlayMainColorsLerpAnimation(float from, float to, float duration) const {
  RunSharedMaterialFloatAnimation(Base::KestrinOverrideMainColorsLerpPropertyID, from, to, duration);
}

// The old animation is stopped before the owner is looked up, so with no owner the property stays
// at the value it had reached. The setter captures a raw material pointer, which relies on the
// content holding its material while the sequence runs.
void TileContent::RunSharedMaterialFloatAnimation(int propertyId, float from, float to, float duration) const {
  eng::Material* material = GetTileSharedMaterial();
  KillSharedMaterialAnimation(*material, propertyId);
  Kestrin::SequenceManager* owner = Kestrin::SequenceManager::GetInstance();
  if (!owner) return;  // nothing outlives the scene to run it on
  // The tween starts at `from` on its own first step; the value is left alone until then.
  eng::Tween tween =
      eng::Engine::Current()
          ->Tweens()
          .To([from] { return from; }, [material, propertyId](float v) { material->SetFloat(propertyId, v); }, to,
              duration)
          .SetEase(eng::Ease::InSine)
          .SetTarget(material);
  eng::Sequence sequence = owner->Sequence({tween});
  // The text id is only a label on the sequence; stopping goes by the pair stored in the map
  // below.
  sequence.SetId(GetColorOverlaySequenceId(propertyId));
  // The kill above removed any earlier entry for this key, so no live handle is overwritten here.
  RunningAnimations()[{material->GetInstanceId(), propertyId}] = sequence;
}

// ---- settings ----

void TilesContentSettings::DescribeFields(eng::Fields<TilesContentSettings>& f) {
  f("tilesContent", &TilesContentSettings::tilesContent);
}

void TilesContentSettingsTipToe::DescribeFields(eng::Fields<TilesContentSettingsTipToe>& f) {
  f.Inherit<TilesContentSettings>()("rightTileContent", &TilesContentSettingsTipToe::rightTileContent);
}

void TilesContentSettingsTrivia::DescribeFields(eng::Fields<TilesContentSettingsTrivia>& f) {
  f.Inherit<TilesContentSettings>()("triviaTilesContent", &TilesContentSettingsTrivia::triviaTilesContent);
}

std::vector<const TileContent*> TilesContentSettings::GetTilesContent() const {
  std::vector<const TileContent*> out;
  out.reserve(tilesContent.size());
  // The loop must bind by reference, as the address of a copy would dangle. The pointers last only
  // until the settings list is resized or replaced.
  for (const TileContent& c : tilesContent) out.push_back(&c);
  return out;
}

void TilesContentSettings::OnEditorValidate() {
  for (std::size_t i = 0; i < tilesContent.size(); ++i) tilesContent[i].SetContentHash(static_cast<int>(i));
}

// With four contents numbered 0 to 3 the right tile gets 4, so its hash never equals that of a
// listed content.
void TilesContentSettingsTipToe::OnEditorValidate() {
  TilesContentSettings::OnEditorValidate();
  rightTileContent.SetContentHash(static_cast<int>(tilesContent.size()));
}

// Trivia contents stay in their own list because storing them by value as TileContent would slice
// off the question and answer; pointers to the base keep the whole object reachable.
std::vector<const TileContent*> TilesContentSettingsTrivia::GetTilesContent() const {
  std::vector<const TileContent*> out;
  out.reserve(triviaTilesContent.size());
  for (const TileContentTrivia& c : triviaTilesContent) out.push_back(&c);
  return out;
}

// The inherited list is emptied rather than numbered, since GetTilesContent here reads only the
// trivia list.
void TilesContentSettingsTrivia::OnEditorValidate() {
  tilesContent.clear();
  for (std::size_t i = 0; i < triviaTilesContent.size(); ++i)
    triviaTilesContent[i].SetContentHash(static_cast<int>(i));
}

namespace {
// An enum variable can hold a number outside its named values, so the shape is tested at run time.
void CheckShape(TileShape shape) {
  if (shape != TileShape::Rect && shape != TileShape::Hexagon)
    throw std::invalid_argument("No tiles type with shape " + std::to_string(static_cast<int>(shape)));
}
}  // namespace

// The kind does not depend on the shape, but an unknown shape still throws here instead of passing
// unnoticed.
TileKind TilesContentSettings::GetPoolableTileKind(TileShape shape) const {
  CheckShape(shape);
  return TileKind::Plain;
}

TileKind TilesContentSettingsTipToe::GetPoolableTileKind(TileShape shape) const {
  CheckShape(shape);
  return TileKind::TipToePath;
}

// The kind comes from the virtual call, so tip-toe settings answer with their path tile: Hexagon
// gives TileTipToeRightHex, where plain settings give TileHex.
std::type_index TilesContentSettings::GetPoolableTileType(TileShape shape) const {
  return PoolableTileType(GetPoolableTileKind(shape), shape);
}

// The kind is fixed, so derived settings do not change which breakable tile is used.
std::type_index TilesContentSettings::GetPoolableBreakableTileType(TileShape shape) const {
  return PoolableTileType(TileKind::Breakable, shape);
}

std::type_index PoolableTileType(TileKind kind, TileShape shape) {
  CheckShape(shape);
  // The check above leaves two shapes, so false here means Hexagon.
  const bool rect = shape == TileShape::Rect;
  switch (kind) {
    case TileKind::Plain: return rect ? typeid(TileRect) : typeid(TileHex);
    case TileKind::Breakable: return rect ? typeid(TileBreakableRect) : typeid(TileBreakableHex);
    case TileKind::Falling: return rect ? typeid(TileFallioRect) : typeid(TileFallioHex);
    case TileKind::TipToePath: return rect ? typeid(TileTipToeRightRect) : typeid(TileTipToeRightHex);
  }
  // Reached only when the kind holds a value outside the four named ones.
  throw std::invalid_argument("No tiles kind " + std::to_string(static_cast<int>(kind)));
}

// The settings come in as a mutable reference because the check writes the hashes into them.
void TilesContentSettings::CheckContent(TilesContentSettings& settings, eng::ContentCheck& check) {
  // The numbering the editor kept up on every edit is made here, before any level reads a hash.
  settings.OnEditorValidate();
  // The virtual call counts the list the settings really use, so trivia settings are judged by
  // their trivia contents.
  const auto contents = settings.GetTilesContent();
  // The cast only selects the field name to report, so the message points at the list that has to
  // be filled.
  if (contents.empty())
    check.Refuse(dynamic_cast<TilesContentSettingsTrivia*>(&settings) ? "triviaTilesContent" : "tilesContent",
                 "a tile level colours its tiles from these contents: list at least one");
}

}  // namespace Zarvik::Game
