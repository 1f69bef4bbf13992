/*
 * Collects reset functions in one list, built on first use because Add is called from static
 * initialisers in other files.
 */
#include "engine/core/static_reset.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

bool StaticResets::Add(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void StaticResets::RunAll() {
  for (auto& r : Resets()) r();
}

}  // namespace eng
