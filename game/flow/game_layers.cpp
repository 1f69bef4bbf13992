/*
 * Serves the layer accessors from one shared table. Get builds the table when it is missing, and
 * the hook registered with StaticResets empties it, so the next accessor call builds a fresh one.
 * The accessors return references into the table, so none may be kept across a reset.
 */
#include "game/flow/game_layers.h"

#include <optional>

#include "engine/core/static_reset.h"

namespace Zarvik::Global {
namespace {

using Kestrin::Utils::LayerInfo;

// Made on first use, not at program start: the names are the project's, applied when the engine starts.
struct Table {
  LayerInfo ground{"Ground"};
  LayerInfo characterCapsule{"CharacterCapsule"};
  LayerInfo notInteractable{"NotInteractable"};
  LayerInfo mission{"Mission"};
  LayerInfo toFirstCamera{"ToFirstCamera"};
  LayerInfo store{"Store"};
};

// A local static is constructed at the first call, so the order in which files initialise their
// statics does not matter.
std::optional<Table>& Resolved() {
  static std::optional<Table> table;
  return table;
}
const bool kReset = eng::StaticResets::Add([] { Resolved().reset(); });

const Table& Get() {
  (void)kReset;
  if (!Resolved()) Resolved().emplace();
  return *Resolved();
}

}  // namespace

const LayerInfo& GameLayers::Ground() { return Get().ground; }
const LayerInfo& GameLayers::CharacterCapsule() { return Get().characterCapsule; }
const LayerInfo& GameLayers::NotInteractable() { return Get().notInteractable; }
const LayerInfo& GameLayers::Mission() { return Get().mission; }
const LayerInfo& GameLayers::ToFirstCamera() { return Get().toFirstCamera; }
const LayerInfo& GameLayers::Store() { return Get().store; }

}  // namespace Zarvik::Global
