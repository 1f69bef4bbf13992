#pragma once
// Lends material copies to vanishing tiles and drives the one transparent material through which hidden
// tiles of a colour call fade. Copies are made only when a queue is empty, and reused after.
#include <deque>
#include <memory>
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace eng {
class Material;
}  // namespace eng

namespace Zarvik::Game {

class TileSharedMaterialsManager : public Kestrin::BaseSingleton<TileSharedMaterialsManager> {
 public:
  ENG_COMPONENT(TileSharedMaterialsManager)
  static constexpr const char* TransparentMaterialSequenceID = "trn";

  eng::Material* RetrieveTileMaterial();
  void ReturnTileMaterial(eng::Material* material);
  eng::Material* RetrieveTileTransparentMaterial();
  void ReturnTileTransparentMaterial(eng::Material* material);
  /// The one transparent material every hidden tile shares.
  eng::Material* GetSharedTransparentMaterial();
  /// Stops a running fade, then sets the alpha, keeping red, green and blue.
  void SetSharedTransparentColorFade(float fade);
  /// Stops a running fade, sets `from` at once and fades to `to`.
  void RunSharedTransparentMaterialFadeAnimation(float from, float to, float duration);

  /// Copies made so far, lent or queued.
  std::size_t MadeCopiesCount() const { return made.size(); }

 protected:
  void OnCreated() override;

 private:
  const eng::Material* Source() const;
  const eng::Material* TransparentSource() const;

  std::deque<eng::Material*> tileMaterialPool;
  std::deque<eng::Material*> tileTransparentMaterialPool;
  std::vector<std::shared_ptr<eng::Material>> made;  // the copies live as long as the manager
  std::shared_ptr<eng::Material> sharedTransparent;  // the run's own copy, so the loaded asset stays as read
};

}  // namespace Zarvik::Game
