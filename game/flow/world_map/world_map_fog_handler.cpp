/*
 * Blends the scene's global fog toward the settings of the location in view. The lookup it uses is
 * shared with the map's camera and fog plane, so all of them take their values from the same
 * record. On a location change the on/off state and mode switch at once, while colour, density and
 * both distances are tweened over one duration.
 */
#include "game/flow/world_map/world_map_fog_handler.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/levels/location_settings.h"

namespace Zarvik::Lobby {

const Game::WorldFogSettings* FindWorldFogSettings(int index) {
  const Game::LocationSettings* settings = Game::LocationSettings::LoadFirst();
  // The index comes from an event, so both ends are checked before it is used; callers get null
  // and leave their theme unchanged.
  if (!settings || index < 0 || index >= static_cast<int>(settings->locations.size())) {
    eng::Log::Error("There is no location " + std::to_string(index) + " to theme the world map with.");
    return nullptr;
  }
  // Points into the settings' own list: the caller does not own it and must not keep it beyond the
  // life of those settings.
  return &settings->locations[static_cast<std::size_t>(index)].worldMapFogSettings;
}

void WorldMapFogHandler::DescribeFields(eng::Fields<WorldMapFogHandler>& f) {
  f("changeDuration", &WorldMapFogHandler::changeDuration);
}

void WorldMapFogHandler::OnCreated() {
  listening.Add(LobbyWorldMapEvents::ScrollLocationChange, Kestrin::Bind<&WorldMapFogHandler::ChangeFogSettings>(this));
}

void WorldMapFogHandler::ChangeFogSettings(int locationIndex) {
  const Game::WorldFogSettings* fog = FindWorldFogSettings(locationIndex);
  if (!fog) return;
  // These two have no values in between, so they change before the blend begins.
  eng::RenderSettings::SetFogEnabled(fog->isEnabled);
  eng::RenderSettings::SetFogMode(fog->fogMode);
  // A second change during a blend must stop all four old tweens, or old and new would write the
  // same fog values in turn.
  for (eng::Tween* t : {&colorTween, &densityTween, &startTween, &endTween}) t->Kill(false);
  auto& tweens = eng::Engine::Current()->Tweens();
  // The getters read the live fog, so a blend that was cut short continues from where it stood.
  // The lambdas capture nothing, so they hold no pointer to this component.
  colorTween = tweens.To([] { return eng::RenderSettings::GetFogColor(); },
                         [](eng::Color c) { eng::RenderSettings::SetFogColor(c); }, fog->color, changeDuration);
  densityTween = tweens.To([] { return eng::RenderSettings::GetFogDensity(); },
                           [](float v) { eng::RenderSettings::SetFogDensity(v); }, fog->fogDensity, changeDuration);
  startTween = tweens.To([] { return eng::RenderSettings::GetFogStartDistance(); },
                         [](float v) { eng::RenderSettings::SetFogStartDistance(v); }, fog->startDist, changeDuration);
  endTween = tweens.To([] { return eng::RenderSettings::GetFogEndDistance(); },
                       [](float v) { eng::RenderSettings::SetFogEndDistance(v); }, fog->endDist, changeDuration);
}

}  // namespace Zarvik::Lobby
