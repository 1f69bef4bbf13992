#pragma once
// Owns the one level object of the scene: builds it from the target template on every generation and
// destroys it before the next one and when the game state is left.
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Zarvik::Game {

class ILevel;
class ILevelWithTiles;
class LevelTipToe;

class GenerationManager : public Kestrin::BaseSingleton<GenerationManager> {
 public:
  ENG_COMPONENT(GenerationManager)

  /// The level object, or none (in the lobby, or when there was nothing to build).
  ILevel* TryGetSpawnedLevel() const;
  ILevelWithTiles* TryGetSpawnedLevelWithTiles() const;
  LevelTipToe* TryGetSpawnedTipToeLevel() const;
  /// What the next generation builds: the accepted bonus level while a bonus choice is accepted, otherwise
  /// the current level's template.
  ILevel* GetTargetLevelTemplate() const;

  void OnGeneration();
  void OnExitGameState();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  /// The old level is switched off at once, so its sequences and handlers stop before the pools lend its
  /// tiles again and no lookup finds its podium; the engine destroys it at the frame's end.
  void RemoveSpawnedLevel();

  eng::Ref<ILevel> spawnedLevel;
};

}  // namespace Zarvik::Game
