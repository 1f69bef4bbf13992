#pragma once
// Tile contents: a colour and a picture, numbered by their place in a settings list. Each content makes one
// material the first time it is drawn and keeps it for the whole run, so every tile of that content, in every
// level, changes with one animation. Contents are settings data shared by levels and tile skins: code holds
// pointers to them and never copies them.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/color.h"
#include "game/levels/tile_shape.h"

namespace eng {
class Material;
class Sprite;
class Texture;
}  // namespace eng

namespace Zarvik::Game {

class TileContent {
 public:
  virtual ~TileContent() = default;

  /// The index in its settings list, written when the settings are loaded.
  int contentHash = 0;
  eng::Color color{1, 1, 1, 1};
  eng::Texture* picture = nullptr;

  int GetContentHash() const { return contentHash; }
  void SetContentHash(int hash) { contentHash = hash; }
  eng::Color GetTileColor() const { return color; }
  eng::Texture* GetTileTexture() const { return picture; }

  /// The run-long material of this content: the tile source material re-hued to `color`, showing `picture`.
  eng::Material* GetTileSharedMaterial() const;
  /// Stops this content's running animation of the property, then sets it.
  void SetOverlayColorLerp(float value) const;
  void SetOverlayMainColorsLerp(float value) const;
  /// Animates the property from `from` to `to`; the start value is written by the first step, not now.
  void RunOverlayColorLerpAnimation(float from, float to, float duration) const;
  void RunOverlayMainColorsLerpAnimation(float from, float to, float duration) const;
  /// The text id of this content's animation of one property.
  std::string GetColorOverlaySequenceId(int propertyId) const;

  static void DescribeFields(eng::Fields<TileContent>& f);

 private:
  void SetSharedMaterialFloat(int propertyId, float value) const;
  void RunSharedMaterialFloatAnimation(int propertyId, float from, float to, float duration) const;

  // Made at first use and kept for the run; the assets themselves stay as loaded.
  mutable std::shared_ptr<eng::Material> cachedSharedMaterial;
};

/// A content of the trivia mode: a question and its answer beside the colour.
class TileContentTrivia : public TileContent {
 public:
  const eng::Sprite* questionSprite = nullptr;
  const eng::Sprite* answerSprite = nullptr;
  std::string questionText;
  std::string answerText;
  static void DescribeFields(eng::Fields<TileContentTrivia>& f);
};

/// "{0}{1}": the material's instance id directly followed by the property id. The text alone can name two
/// different pairs (12 + 345 and 123 + 45), so animations are told apart by the pair itself, never by it.
std::string ColorOverlaySequenceId(std::int64_t materialInstanceId, int propertyId);

/// Stops the run-long animation of one property of one material, if one runs.
void KillSharedMaterialAnimation(const eng::Material& material, int propertyId);

/// Which pooled tile a level of a shape spawns.
enum class TileKind { Plain, Breakable, Falling, TipToePath };

class TilesContentSettings : public eng::Asset {
 public:
  std::vector<TileContent> tilesContent;

  /// The level's contents, in settings order: the stored objects themselves.
  virtual std::vector<const TileContent*> GetTilesContent() const;
  /// Numbers the contents by their index.
  virtual void OnEditorValidate();
  /// The pooled tile type of the layout's tiles; "No tiles type with shape {0}" for another shape.
  virtual TileKind GetPoolableTileKind(TileShape shape) const;
  /// The pooled tile of the layout for `shape` (a registered component type).
  std::type_index GetPoolableTileType(TileShape shape) const;
  std::type_index GetPoolableBreakableTileType(TileShape shape) const;

  static void DescribeFields(eng::Fields<TilesContentSettings>& f);
  /// Numbers the contents and refuses settings a tile level cannot colour its tiles from.
  static void CheckContent(TilesContentSettings& settings, eng::ContentCheck& check);
};

class TilesContentSettingsTipToe : public TilesContentSettings {
 public:
  /// The colour a path tile takes when stepped on; numbered one past the last content.
  TileContent rightTileContent;

  void OnEditorValidate() override;
  TileKind GetPoolableTileKind(TileShape shape) const override;
  const TileContent* GetRightTileContent() const { return &rightTileContent; }

  static void DescribeFields(eng::Fields<TilesContentSettingsTipToe>& f);
};

class TilesContentSettingsTrivia : public TilesContentSettings {
 public:
  std::vector<TileContentTrivia> triviaTilesContent;

  /// A new list of the trivia contents themselves, in order, on every call.
  std::vector<const TileContent*> GetTilesContent() const override;
  void OnEditorValidate() override;
  const std::vector<TileContentTrivia>& GetTriviaTilesContent() const { return triviaTilesContent; }

  static void DescribeFields(eng::Fields<TilesContentSettingsTrivia>& f);
};

/// The pooled type of a kind and shape; throws std::invalid_argument "No tiles type with shape {0}" for a
/// shape other than Rect and Hexagon.
std::type_index PoolableTileType(TileKind kind, TileShape shape);

}  // namespace Zarvik::Game
