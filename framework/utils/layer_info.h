#pragma once
// A named physics and render layer, resolved once to its index and its single-layer mask.
#include <string>

#include "engine/assets/fields_fwd.h"

namespace Kestrin::Utils {

class LayerInfo {
 public:
  /// No layer: an empty name, layer -1, mask 0.
  LayerInfo() = default;
  /// Resolves the name now; later renames of the engine's layers are not seen. A name the engine does
  /// not know gives layer -1 and mask 0 and logs an error.
  explicit LayerInfo(std::string name);

  /// The name as given.
  const std::string& GetLayerName() const { return LayerName; }
  /// The layer index, -1 for an unknown name.
  int GetLayer() const { return Layer; }
  /// Only the layer's bit set; 0 for an unknown name.
  int GetLayerMask() const { return LayerMask; }

  /// Content files store the name only; reading one resolves it as the constructor does.
  static void DescribeFields(eng::Fields<LayerInfo>& f);

 private:
  std::string LayerName;
  int Layer = -1;
  int LayerMask = 0;
};

}  // namespace Kestrin::Utils
