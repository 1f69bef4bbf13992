#include "game/levels/i_tile.h"

#include "engine/assets/fields.h"
#include "engine/render/renderer.h"

namespace Zarvik::Game {

void ITile::DescribeFields(eng::Fields<ITile>& f) { f("tileRenderer", &ITile::tileRenderer); }
void TileRect::DescribeFields(eng::Fields<TileRect>& f) { f.Inherit<ITile>(); }
void TileHex::DescribeFields(eng::Fields<TileHex>& f) { f.Inherit<ITile>(); }

}  // namespace Zarvik::Game
