#pragma once
// The framework's view of the game's level progress. The game's LevelsManager derives from it and fills the
// current-instance slot when it is created, so framework code (the level analytics notices) can read the
// current level without depending on the game flow.
#include "engine/core/object.h"
#include "framework/core/base.h"

namespace Kestrin {

class ILevelsManager : public Core::Base {
 public:
  /// The current level number: the count of passed levels plus 1, so at least 1.
  virtual int GetLevel() = 0;

  /// The levels manager of this run, or null when none was set or it has been destroyed.
  static ILevelsManager* GetCurrent();
  /// Null clears the slot.
  static void SetCurrent(ILevelsManager* manager);

 private:
  static eng::Ref<ILevelsManager> s_current;
};

}  // namespace Kestrin
