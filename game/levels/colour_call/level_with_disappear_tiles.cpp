/*
 * Keeps a tile level going from one colour call to the next through events. The countdown's start
 * passes contents and weights to the call, its end requests the first call, and each announced end
 * comes back to OnFinishTrackNextTileContent, which sorts out what does not match the called
 * content and starts RunHideAndReturnSequence. The last step of that sequence requests the next
 * call, which closes the loop. A request needs contents to have been given before it, so the start
 * and end of the countdown must keep their order. The sequence is a free function, so any other
 * owner can run it with its own tiles and its own final step.
 */
#include "game/levels/colour_call/level_with_disappear_tiles.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_tile.h"
#include "game/levels/tile_shared_materials_manager.h"

namespace Zarvik::Game {

void LevelWithDisappearTiles::DescribeFields(eng::Fields<LevelWithDisappearTiles>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelWithDisappearTiles::tileContentSettings);
}

void LevelWithDisappearTiles::OnCreated() {
  ILevelWithTiles::OnCreated();
  SubscribeOnEvents();
}

void LevelWithDisappearTiles::OnDestroyed() {
  ILevelWithTiles::OnDestroyed();
  GameEvents::RequestStopTrackNextTileWithContent.Call();
  UnsubscribeFromEvents();
}

// The callbacks are bound to this object, so they must be gone before it is. Holding them in one
// set lets UnsubscribeFromEvents drop them together, with no second list to keep in step.
void LevelWithDisappearTiles::SubscribeOnEvents() {
  levelEvents.Add(GameEvents::GameLosed, Kestrin::Bind<&LevelWithDisappearTiles::OnGameLosed>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&LevelWithDisappearTiles::OnGameSucceed>(this))
      .Add(Kestrin::Events::CountdownStart, Kestrin::Bind<&LevelWithDisappearTiles::OnCountdownStart>(this))
      .Add(Kestrin::Events::CountdownPostFinish, Kestrin::Bind<&LevelWithDisappearTiles::OnCountdownPostFinish>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent,
           Kestrin::Bind<&LevelWithDisappearTiles::OnFinishTrackNextTileContent>(this));
}

void LevelWithDisappearTiles::UnsubscribeFromEvents() { levelEvents.Clear(); }

void LevelWithDisappearTiles::OnGameLosed() { GameEvents::RequestStopTrackNextTileWithContent.Call(); }
void LevelWithDisappearTiles::OnGameSucceed() { GameEvents::RequestStopTrackNextTileWithContent.Call(); }

// A rebuilt level is switched off at once but destroyed only at the frame's end; until then it must not
// answer for the new level (it would hand over its own contents after the new level's, and win).
bool LevelWithDisappearTiles::IsLive() const { return GetGameObject()->IsActiveInHierarchy(); }

// Contents and weights travel together, and the weights are matched to the contents by position,
// so both getters must use the same order. Each countdown gives the call a fresh picker, so a bag
// half drawn in an earlier run is not continued.
void LevelWithDisappearTiles::OnCountdownStart() {
  if (!IsLive()) return;
  GameEvents::SetTrackNextTileWithContentTilesContent.Call(GetTilesContent(), GetContentsProbabilityPercentageList());
}

void LevelWithDisappearTiles::OnCountdownPostFinish() {
  if (IsLive()) GameEvents::RequestTrackNextTileWithContent.Call();
}

namespace {

// What one hide sequence works on, kept by its callbacks. Tiles are pooled for the whole run, but a weak
// handle still keeps a tile destroyed in between from being touched.
struct HiddenSet {
  // Plain pointers, unlike the tiles: the contents must outlive the whole sequence, since its last
  // overlay animation is started long after the function has returned.
  std::vector<const TileContent*> contents;
  std::vector<eng::Ref<ITile>> tiles;

  template <class F>
  void ForEachTile(F&& f) const {
    for (const auto& ref : tiles)
      if (ITile* tile = ref.Get()) f(*tile);
  }
};

// The manager is looked up again at each fade, so without one the fade is skipped and the sequence
// keeps its timing.
void FadeSharedTransparent(float from, float to) {
  if (auto* materials = TileSharedMaterialsManager::GetInstance())
    materials->RunSharedTransparentMaterialFadeAnimation(from, to, LevelWithDisappearTiles::kStepTime);
}

}  // namespace

// Tiles and contents are compared by hash, not by pointer. With contents of hashes 3, 7 and 9 and
// a call of 7, contents 3 and 9 flash and the tiles carrying them go, while tiles of 7 stay solid.
// A null call compares against -1, so whatever has another hash is hidden.
void LevelWithDisappearTiles::OnFinishTrackNextTileContent(const TileContent* calledContent) {
  if (!IsLive()) return;
  const int calledHash = calledContent ? calledContent->GetContentHash() : -1;
  std::vector<const TileContent*> contents;
  for (const TileContent* content : GetTilesContent())
    if (content->GetContentHash() != calledHash) contents.push_back(content);
  std::vector<ITile*> tiles;
  for (ITile* tile : GetAllTiles())
    if (tile->GetContentHash() != calledHash) tiles.push_back(tile);
  RunHideAndReturnSequence(*this, std::move(contents), tiles, [] { GameEvents::RequestTrackNextTileWithContent.Call(); });
}

void RunHideAndReturnSequence(Kestrin::Core::Base& owner, std::vector<const TileContent*> hiddenContents,
                              const std::vector<ITile*>& hiddenTiles, std::function<void()> onReturned) {
  constexpr float kStepTime = LevelWithDisappearTiles::kStepTime;
  // Shared by the callbacks below, which run after this function has returned; the set lives until
  // the last of them is released.
  auto hidden = std::make_shared<HiddenSet>();
  hidden->contents = std::move(hiddenContents);
  for (ITile* tile : hiddenTiles) hidden->tiles.emplace_back(tile);
  // Racers lose their ground now, while the tiles still show.
  hidden->ForEachTile([](ITile& tile) { tile.DeactivateCollider(); });

  // Read once, so a change to the setting during a sequence takes effect from the next one.
  const float hideTime = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().tileSettings.hideTileTime;
  // Stays null without a manager. The material swap is then skipped, but the colliders still go
  // off and on at the usual times, so the round goes on with the tiles drawn.
  eng::Material* transparent = nullptr;
  if (auto* materials = TileSharedMaterialsManager::GetInstance()) transparent = materials->GetSharedTransparentMaterial();
  else if (!hidden->tiles.empty())
    eng::Log::Error("No TileSharedMaterialsManager in the scene: the hidden tiles cannot fade and stay drawn.",
                    owner.GetGameObject());

  // Four steps of 0.15 s plus the hide time: with a hideTileTime of 2, the tiles are solid again
  // 2.6 s after the call's end.
  owner.Sequence({
      owner.OnFinish([hidden] {
        for (const TileContent* c : hidden->contents) c->RunOverlayColorLerpAnimation(0, 1, kStepTime);
      }),
      owner.Delay(kStepTime),
      owner.OnFinish([hidden, transparent] {
        // The swap comes before the fade starts, so that the tiles are already on the material
        // being faded. As they share it, one animation fades them all, however many there are.
        if (transparent) hidden->ForEachTile([transparent](ITile& tile) { tile.SetTileSharedMaterial(transparent); });
        FadeSharedTransparent(1, 0);
      }),
      owner.Delay(kStepTime),
      owner.Delay(hideTime),
      owner.OnFinish([] { FadeSharedTransparent(0, 1); }),
      owner.Delay(kStepTime),
      owner.OnFinish([hidden] {
        // Done once the fade back to 1 has had its full step; swapping earlier would make the
        // tiles jump to full strength. The overlay then runs down from 1, the value the first step
        // brought it to.
        hidden->ForEachTile([](ITile& tile) { tile.UpdateSharedMaterialToTileContentSharedMaterial(); });
        for (const TileContent* c : hidden->contents) c->RunOverlayColorLerpAnimation(1, 0, kStepTime);
      }),
      owner.Delay(kStepTime),
      owner.OnFinish([hidden, onReturned = std::move(onReturned)] {
        // Colliders come back before onReturned, because that callback may start the next call at
        // once, and whoever reacts to its start should find the ground solid.
        hidden->ForEachTile([](ITile& tile) { tile.ActivateCollider(); });
        if (onReturned) onReturned();
      }),
  });
}

}  // namespace Zarvik::Game
