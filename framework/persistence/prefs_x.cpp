#include "framework/persistence/prefs_x.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Kestrin::Utils {

namespace {

int ClampToInt(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

eng::KeyValueStore& PrefsX::Store() {
  auto* engine = eng::Engine::Current();
  if (!engine) throw std::logic_error("PrefsX needs a running engine: the player's store belongs to it");
  return engine->Store();
}

void PrefsX::ReportUnreadable(std::string_view key, const eng::ContentError& error) {
  std::string what = error.Field().empty() ? error.Problem() : "field \"" + error.Field() + "\": " + error.Problem();
  eng::Log::Error("PrefsX: the value stored under " + Quoted(key) + " cannot be read (" + what +
                  "); the default is used and the stored text is kept until the key is written again");
}

bool PrefsX::GetBool(std::string_view key, bool defaultValue) {
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsX::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

void PrefsX::Increment(std::string_view key, int defaultValue) { Increase(key, defaultValue, 1); }

void PrefsX::Increase(std::string_view key, int defaultValue, int value) {
  auto& store = Store();
  store.SetInt(key, ClampToInt(std::int64_t{store.GetInt(key, defaultValue)} + value));
}

void PrefsX::Decrease(std::string_view key, int defaultValue, int value) {
  auto& store = Store();
  store.SetInt(key, ClampToInt(std::int64_t{store.GetInt(key, defaultValue)} - value));
}

void PrefsX::IncrementModulo(std::string_view key, int defaultValue, int modulo) {
  auto& store = Store();
  if (modulo == 0) {
    eng::Log::Error("PrefsX.IncrementModulo on " + Quoted(key) + ": the modulo is 0; the stored value is left as it is");
    return;
  }
  // The sum is exact in 64 bits and |remainder| < |modulo|, so the result always fits back.
  store.SetInt(key, static_cast<int>((std::int64_t{store.GetInt(key, defaultValue)} + 1) % modulo));
}

}  // namespace Kestrin::Utils
