#pragma once

namespace Kestrin::Utils {

/// Registers the utility records content files may name by "$type" (BasePoint, BaseEulerPoint,
/// LayerInfo). Calling again does nothing.
void RegisterUtilsTypes();

}  // namespace Kestrin::Utils
