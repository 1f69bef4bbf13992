#pragma once
// The power-ups, by the integer they are stored and written in content as; a power-up's "hash" in its collection.
namespace Zarvik {

enum class PowerUpType : int {
  nothing = 0,
  jetpack = 1,
  freeze = 2,
  giant = 3,
  pogo_jump = 4,
  ball = 5,
  baseball_bat = 6,
  bombs_throw = 7,
  not_defined = 998,
};

}  // namespace Zarvik
