/*
 * Turns one level's data into the look of its tile. UpdateView fetches the level's data and stores
 * it in info, and the smaller Update methods then read that copy to switch markers, text and
 * material. They can be called singly, but they show whatever info last held, so UpdateView has to
 * run first.
 */
#include "game/flow/world_map/world_map_tile.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "framework/core/base.h"
#include "framework/layout/layout_groups.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/levels_manager.h"
#include "game/flow/world_map/world_map_manager.h"

namespace Zarvik::Lobby {

namespace {
// A marker left unset is skipped, so a tile need not have them all.
void SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void WorldMapTile::DescribeFields(eng::Fields<WorldMapTile>& f) {
  f("viewRenderer", &WorldMapTile::viewRenderer)("viewSelected", &WorldMapTile::viewSelected)(
      "viewLocked", &WorldMapTile::viewLocked)("viewLastMark", &WorldMapTile::viewLastMark)(
      "viewCompleted", &WorldMapTile::viewCompleted)("viewAds", &WorldMapTile::viewAds)(
      "viewText", &WorldMapTile::viewText)("viewTextLayoutGroup", &WorldMapTile::viewTextLayoutGroup)(
      "viewTextLock", &WorldMapTile::viewTextLock)("isFinish", &WorldMapTile::isFinish)(
      "isLocationFinish", &WorldMapTile::isLocationFinish);
}

void WorldMapTile::UpdateView(int level, int tileCount) {
  if (!manager) manager = eng::Ref<WorldMapManager>(WorldMapManager::GetInstance());
  if (auto* levels = Game::LevelsManager::GetInstance()) info = levels->GetLevelInfo(level, tileCount);
  // The end tile stops here, after the info step, so IsActive can still answer for it.
  if (isFinish) return;
  UpdateLocationFinish();
  UpdateNumberInfo();
  UpdateModeInfo();
  UpdateSelected();
  UpdateCompleted();
  UpdateLocked();
  UpdateAdsView();
}

void WorldMapTile::UpdateLocationFinish() { SetActive(viewLastMark, isLocationFinish); }

void WorldMapTile::UpdateNumberInfo() {
  if (viewText) viewText->SetText(std::to_string(info.LevelNumber));
  const bool locked = info.LevelStatus == Game::LevelStatus::next;
  if (viewTextLock) viewTextLock->GetGameObject()->SetActive(locked);
  if (!viewTextLayoutGroup) return;
  // Rebuilt from empty on each update, since the lock takes a place in the row only while it is
  // active; appending alone would add the text twice.
  viewTextLayoutGroup->elements.clear();
  if (viewText) viewTextLayoutGroup->elements.emplace_back(viewText.Get());
  // Reads the active state set above, so the lock must be switched first.
  if (viewTextLock && viewTextLock->GetGameObject()->IsActiveSelf())
    viewTextLayoutGroup->elements.emplace_back(viewTextLock.Get());
  viewTextLayoutGroup->UpdateLayout();
}

void WorldMapTile::UpdateModeInfo() {
  if (!viewRenderer || !info.GameModeInfo) return;
  // The mode's material is shared by every tile of that mode; the renderer only points at it.
  viewRenderer->SetSharedMaterial(const_cast<eng::Material*>(info.GameModeInfo->TileLobbySharedMaterial()));
}

void WorldMapTile::UpdateSelected() {
  // A location's last tile gets neither this marker nor the completed one; it carries viewLastMark
  // instead, while the lock and ads markers still apply.
  SetActive(viewSelected, info.LevelStatus == Game::LevelStatus::current && !isLocationFinish);
}

void WorldMapTile::UpdateCompleted() {
  SetActive(viewCompleted, info.LevelStatus == Game::LevelStatus::completed && !isLocationFinish);
}

void WorldMapTile::UpdateLocked() { SetActive(viewLocked, info.LevelStatus == Game::LevelStatus::next); }

void WorldMapTile::UpdateAdsView() { SetActive(viewAds, info.IsWatchAdsToPlay); }

}  // namespace Zarvik::Lobby
