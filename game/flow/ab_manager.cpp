/*
 * Copies the branch chosen on the component into the run-wide ABVersion::branch when
 * SetEdtiroBranch is called.
 */
#include "game/flow/ab_manager.h"

#include "engine/assets/fields.h"

namespace Zarvik::Global {

void ABManager::SetEdtiroBranch() { ABVersion::branch = editorBranch; }

void ABManager::DescribeFields(eng::Fields<ABManager>& f) {
  f("editorBranch", &ABManager::editorBranch).Range(0, 1);  // ABBranch::control .. metaBranch
}

}  // namespace Zarvik::Global
