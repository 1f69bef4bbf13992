#pragma once
// Pooled floor tiles. Levels lend one per saved point of their layout and give it a content; the pools take
// them back at every reset. Three kinds react to a racer's first touch: breakable tiles vanish, falling tiles
// dip, fade and drop out, tip-toe path tiles take the path colour.
#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/pools/poolable_element.h"

namespace eng {
class GameObject;
class Material;
class Renderer;
}  // namespace eng

namespace Zarvik::Game {

class TileContent;

class ITile : public Kestrin::PoolableElement {
 public:
  /// The object holding the tile's collider; inactive, the tile cannot be stood on.
  eng::Ref<eng::GameObject> colliderObj;
  /// The renderer showing the tile.
  eng::Ref<eng::Renderer> tileRenderer;
  /// Settings data, never owned.
  const TileContent* tileContent = nullptr;

  /// Its content's hash; -1 before it has one.
  int GetContentHash() const;
  const TileContent* GetTileContent() const { return tileContent; }
  void SetTileContent(const TileContent* content) { tileContent = content; }
  void SetTileSharedMaterial(eng::Material* material);
  /// The renderer back on its content's material.
  void UpdateSharedMaterialToTileContentSharedMaterial();
  void SetColliderIsActive(bool active);
  void ActivateCollider() { SetColliderIsActive(true); }
  void DeactivateCollider() { SetColliderIsActive(false); }
  eng::Renderer* GetTileRenderer() const;
  bool IsColliderActive() const;

  static void DescribeFields(eng::Fields<ITile>& f);
  /// Refuses a pooled tile that could not be drawn or stood on.
  static void CheckContent(const ITile& tile, eng::ContentCheck& check);

 protected:
  void OnCreated() override;
};

/// A tile that reacts to the first racer that touches it after it left the pool.
class ITileCharacterInteractable : public ITile {
 public:
  /// Bots tell touched tiles from untouched ones by it.
  bool IsInteracted() const { return isInteracted; }
  /// The first touch since the tile left the pool acts; later ones do nothing.
  void OnInteractedWithCharacter();

  static void DescribeFields(eng::Fields<ITileCharacterInteractable>& f);

 protected:
  void OnRetrieved() override;
  virtual void OnInteractedWithCharacterUtil() = 0;

 private:
  bool isInteracted = false;
};

/// Shared by the tiles that vanish through borrowed material copies.
class ITileWithLentMaterials : public ITileCharacterInteractable {
 public:
  eng::Material* GetLentTileMaterial() const { return tileMaterial; }
  eng::Material* GetLentTransparentMaterial() const { return tileTransparentMaterial; }

 protected:
  void OnReturned() override;
  /// A copy of the source material with no overlay, on the renderer.
  void TakeTileMaterial();
  /// A copy of the transparent material at full alpha, on the renderer.
  void TakeTransparentMaterial();
  void ReturnLentMaterials();

  eng::Material* tileMaterial = nullptr;
  eng::Material* tileTransparentMaterial = nullptr;
};

/// Vanishes when first touched: solid no more at once, flashes, fades and returns itself to its pool.
class ITileBreakable : public ITileWithLentMaterials {
 public:
  static void DescribeFields(eng::Fields<ITileBreakable>& f);

 protected:
  void OnInteractedWithCharacterUtil() override;
};

/// Dips, flashes, fades and drops out when touched once the countdown has ended. A fallen tile stays lent to
/// its level, its renderer hidden, until the pools take it back.
class ITileFallio : public ITileWithLentMaterials {
 public:
  bool IsReadyToHide() const { return isReadyToHide; }
  static void DescribeFields(eng::Fields<ITileFallio>& f);

 protected:
  void OnRetrieved() override;
  void OnReturned() override;
  void OnInteractedWithCharacterUtil() override;

 private:
  void OnGameStarted();
  void OnGameLosed();
  void OnGameSucceed();
  void StopOnGameEnd();
  void StartDisappearing();
  void HideTile();

  bool isReadyToHide = false;
  Kestrin::SubscriptionSet listening;
};

/// A tip-toe path tile: the first touch gives it the level's path colour.
class ITileTipToeRight : public ITileCharacterInteractable {
 public:
  static void DescribeFields(eng::Fields<ITileTipToeRight>& f);

 protected:
  void OnInteractedWithCharacterUtil() override;
};

// One pooled type per kind and shape.
class TileRect : public ITile {
 public:
  ENG_COMPONENT(TileRect)
  static void DescribeFields(eng::Fields<TileRect>& f);
};
class TileHex : public ITile {
 public:
  ENG_COMPONENT(TileHex)
  static void DescribeFields(eng::Fields<TileHex>& f);
};
class TileBreakableRect : public ITileBreakable {
 public:
  ENG_COMPONENT(TileBreakableRect)
  static void DescribeFields(eng::Fields<TileBreakableRect>& f);
};
class TileBreakableHex : public ITileBreakable {
 public:
  ENG_COMPONENT(TileBreakableHex)
  static void DescribeFields(eng::Fields<TileBreakableHex>& f);
};
class TileFallioRect : public ITileFallio {
 public:
  ENG_COMPONENT(TileFallioRect)
  static void DescribeFields(eng::Fields<TileFallioRect>& f);
};
class TileFallioHex : public ITileFallio {
 public:
  ENG_COMPONENT(TileFallioHex)
  static void DescribeFields(eng::Fields<TileFallioHex>& f);
};
class TileTipToeRightRect : public ITileTipToeRight {
 public:
  ENG_COMPONENT(TileTipToeRightRect)
  static void DescribeFields(eng::Fields<TileTipToeRightRect>& f);
};
class TileTipToeRightHex : public ITileTipToeRight {
 public:
  ENG_COMPONENT(TileTipToeRightHex)
  static void DescribeFields(eng::Fields<TileTipToeRightHex>& f);
};

}  // namespace Zarvik::Game
