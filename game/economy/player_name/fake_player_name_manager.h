#pragma once
// The player's display name, kept on the device and edited in the settings pop-up.
#include <string>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Plinsey {

class FakePlayerNameManager : public Kestrin::BaseSingleton<FakePlayerNameManager> {
 public:
  ENG_COMPONENT(FakePlayerNameManager)

  static constexpr const char* DefaultPlayerName = "YOU";
  static constexpr const char* FakePlayerNameKey = "player.name";

  /// The stored name; "YOU" only when none was ever stored (a stored empty name stays empty).
  static std::string GetPlayerName();
  /// Stores the name as given (empty included), then raises Events::FakePlayerNameChanged.
  static void SetPlayerName(const std::string& name);
  static std::string GetPlayerDefaultName() { return DefaultPlayerName; }
  static bool IsPlayerDefaultName() { return GetPlayerName() == DefaultPlayerName; }
};

}  // namespace Plinsey
