#pragma once
namespace Orlesk {

/// Registers the meta rooms SDK's content types. Called by Zarvik::RegisterGameTypes.
void RegisterMetaTypes();

}  // namespace Orlesk
