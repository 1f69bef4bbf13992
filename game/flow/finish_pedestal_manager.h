#pragma once
// Finds the finish podium of the level built now. It searches anew on every call, so it never holds on to
// the podium of a level that has been replaced.
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Zarvik::Game {

class FinishPedestal;

class FinishPedestalManager : public Kestrin::BaseSingleton<FinishPedestalManager> {
 public:
  ENG_COMPONENT(FinishPedestalManager)
  bool HasPedestalOnLevel() const { return GetFinishPedestal() != nullptr; }
  /// The first active podium in the loaded scenes, or none.
  FinishPedestal* GetFinishPedestal() const;
};

}  // namespace Zarvik::Game
