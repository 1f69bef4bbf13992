#pragma once
// Pooled floor tiles. Levels lend one per saved point of their layout; the pools take them back at every
// reset. Contents, touches and vanishing come with the tile kinds of the levels' own work.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/pools/poolable_element.h"

namespace eng {
class Renderer;
}  // namespace eng

namespace Zarvik::Game {

class ITile : public Kestrin::PoolableElement {
 public:
  /// The renderer showing the tile.
  eng::Ref<eng::Renderer> tileRenderer;

  static void DescribeFields(eng::Fields<ITile>& f);
};

/// The plain square tile.
class TileRect : public ITile {
 public:
  ENG_COMPONENT(TileRect)
  static void DescribeFields(eng::Fields<TileRect>& f);
};

/// The plain hexagonal tile.
class TileHex : public ITile {
 public:
  ENG_COMPONENT(TileHex)
  static void DescribeFields(eng::Fields<TileHex>& f);
};

}  // namespace Zarvik::Game
