#pragma once
// Remembers that the player has opened the meta rooms at least once; the lobby's meta invitation reads it.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

// Global namespace: the game's main scene names it without a namespace.
class MetaManager : public eng::Component {
 public:
  ENG_COMPONENT(MetaManager)

  /// The stored integer: 0 (or missing) until the meta has been opened, then 1.
  static constexpr const char* Key = "MetaTutorial";
  /// True while the meta has never been opened.
  static bool Tutorial();
};
