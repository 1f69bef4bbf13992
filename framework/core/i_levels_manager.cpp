/*
 * Holds the levels manager slot as an eng::Ref, so a destroyed manager reads back as null, and
 * empties it on a static reset.
 */
#include "framework/core/i_levels_manager.h"

#include "engine/core/static_reset.h"

namespace Kestrin {

eng::Ref<ILevelsManager> ILevelsManager::s_current;

namespace {
const bool s_reset = eng::StaticResets::Add([] { ILevelsManager::SetCurrent(nullptr); });
}  // namespace

ILevelsManager* ILevelsManager::GetCurrent() {
  (void)s_reset;
  return s_current.Get();
}

void ILevelsManager::SetCurrent(ILevelsManager* manager) { s_current = manager; }

}  // namespace Kestrin
