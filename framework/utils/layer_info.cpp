#include "framework/utils/layer_info.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace Kestrin::Utils {

LayerInfo::LayerInfo(std::string name) : LayerName(std::move(name)) {
  Layer = eng::Layers::NameToLayer(LayerName);
  // The engine's mask is unsigned; the top layer's bit turns the int negative, as a mask may be.
  LayerMask = static_cast<int>(eng::Layers::GetMask({LayerName}));
  if (Layer < 0) eng::Log::Error("LayerInfo: the engine knows no layer named \"" + LayerName + "\"");
}

void LayerInfo::DescribeFields(eng::Fields<LayerInfo>& f) {
  f.Property("LayerName", &LayerInfo::GetLayerName, [](LayerInfo& info, std::string name) {
    info = LayerInfo(std::move(name));
  });
}

}  // namespace Kestrin::Utils
