#pragma once
// The bot's random look and the course's self-returning particle effects.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/pools/auto_returnable_poolable_particle.h"

namespace eng {
class Random;
}  // namespace eng

namespace Zarvik::Game {

/// A skin for a bot other than the one the player wears, drawn once among the others; none when every skin
/// is the worn one (or there are none).
std::optional<int> DrawBotSkin(const std::vector<int>& skins, int wornSkin, eng::Random& random);

/// On a bot's model beside its skinned mesh: a random look each time the model is enabled.
class RandomBotMeshOnEnable : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(RandomBotMeshOnEnable)

  int randomSkinIndex = 0;

  /// From the character skins, when the game has them; otherwise as InitializeRandomSkin.
  void InitializeRandomSkinFromPlayerStore();
  /// A uniformly drawn mesh of the character settings' botMeshes.
  void InitializeRandomSkin();

  static void DescribeFields(eng::Fields<RandomBotMeshOnEnable>& f);

 protected:
  void OnEnabled() override;
};

/// The blast of a bomb.
class BombExplosionParticle : public Kestrin::AutoReturnablePoolableParticle {
 public:
  ENG_COMPONENT(BombExplosionParticle)
  static void DescribeFields(eng::Fields<BombExplosionParticle>& f);
};

/// Two racers, or a racer and an obstacle, hitting.
class CharactersHitParticle : public Kestrin::AutoReturnablePoolableParticle {
 public:
  ENG_COMPONENT(CharactersHitParticle)
  static void DescribeFields(eng::Fields<CharactersHitParticle>& f);
};

}  // namespace Zarvik::Game
