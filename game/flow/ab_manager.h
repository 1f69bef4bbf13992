#pragma once
// Picks the A/B branch by hand while testing in a scene; nothing in the game calls it.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "game/flow/ab_version.h"

namespace Zarvik::Global {

class ABManager : public eng::Component {
 public:
  ENG_COMPONENT(ABManager)

  ABBranch editorBranch = ABBranch::control;

  /// Makes `editorBranch` the run's branch.
  void SetEdtiroBranch();

  static void DescribeFields(eng::Fields<ABManager>& f);
};

}  // namespace Zarvik::Global
