#pragma once
// Ids of animator parameters and states: the 32-bit FNV-1a hash of the name. Computed at compile time, so
// game code keeps its ids as constants, and the same everywhere, so content is checked against them.
#include <cstdint>
#include <string_view>

namespace eng {

using AnimatorHash = std::uint32_t;

/// The 32-bit FNV-1a hash of `name`'s bytes. No state or parameter hashes to 0 (the controller refuses
/// such a name), so 0 can mean "the current state" in Animator::Play.
constexpr AnimatorHash AnimatorStringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace eng
