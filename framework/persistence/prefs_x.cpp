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

// The store answers a fallback both for a missing key and for one of another kind; asking twice with two
// fallbacks tells a stored value that happens to equal the first from a value of another kind.
constexpr std::string_view kProbeA = "\x1f" "PrefsX-probe-a";
constexpr std::string_view kProbeB = "\x1f" "PrefsX-probe-b";

bool HoldsText(const eng::KeyValueStore& store, std::string_view key) {
  return store.GetString(key, kProbeA) != kProbeA || store.GetString(key, kProbeB) != kProbeB;
}
bool HoldsInt(const eng::KeyValueStore& store, std::string_view key) {
  return store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1;
}

const char* KindHeld(const eng::KeyValueStore& store, std::string_view key) {
  if (HoldsText(store, key)) return "a text";
  if (HoldsInt(store, key)) return "an integer";
  return "a float";
}

void ReportWrongKind(const eng::KeyValueStore& store, std::string_view key, std::string_view expected,
                     std::string_view consequence) {
  eng::Log::Error("PrefsX: the value stored under " + Quoted(key) + " is " + KindHeld(store, key) + " where " +
                  std::string(expected) + " belongs; " + std::string(consequence));
}

constexpr std::string_view kKeptUntilWritten = "the default is used and the stored value is kept until the key is written again";

// The integer under `key`, or nothing when the key is missing or holds another kind (logged).
std::optional<int> StoredInt(eng::KeyValueStore& store, std::string_view key, std::string_view expected,
                             std::string_view consequence) {
  constexpr int kProbe = std::numeric_limits<int>::min();
  const int value = store.GetInt(key, kProbe);
  if (value != kProbe) return value;
  if (!store.HasKey(key)) return std::nullopt;
  if (store.GetInt(key, 0) == kProbe) return value;  // the stored integer is the probe itself
  ReportWrongKind(store, key, expected, consequence);
  return std::nullopt;
}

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

void PrefsX::ReportNullFloats(std::string_view key, const eng::ReadContext& ctx) {
  for (const auto& path : ctx.NullFloats())
    eng::Log::Warning("PrefsX: the value stored under " + Quoted(key) + " holds null for the float \"" + path +
                      "\" (a NaN or infinity an older build wrote); that field keeps its default");
}

std::optional<std::string> PrefsX::StoredText(std::string_view key, const char* expected) {
  auto& store = Store();
  std::string text = store.GetString(key, kProbeA);
  if (text != kProbeA) return text;
  if (!store.HasKey(key)) return std::nullopt;
  if (store.GetString(key, kProbeB) == kProbeA) return text;  // the stored text is the probe itself
  ReportWrongKind(store, key, std::string(expected) + " (stored as text)", kKeptUntilWritten);
  return std::nullopt;
}

void PrefsX::WriteJson(std::string_view key, const eng::Json& json, const std::optional<std::string>& nullFloat) {
  if (nullFloat) {
    eng::Log::Error("PrefsX: not writing " + Quoted(key) + ": the float " +
                    (nullFloat->empty() ? std::string() : "\"" + *nullFloat + "\" ") +
                    "is not a finite number, which JSON cannot hold; the key keeps what it held");
    return;
  }
  Store().SetString(key, eng::JsonText(json));
}

bool PrefsX::GetBool(std::string_view key, bool defaultValue) {
  const auto value = StoredInt(Store(), key, "an integer (a boolean)", kKeptUntilWritten);
  return value ? *value == 1 : defaultValue;
}

void PrefsX::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

void PrefsX::Increment(std::string_view key, int defaultValue) { Increase(key, defaultValue, 1); }

namespace {
// The counter's current value: the stored integer, else the default (a value of another kind is logged and
// replaced by the write that follows).
std::int64_t CounterValue(eng::KeyValueStore& store, std::string_view key, int defaultValue) {
  const auto value =
      StoredInt(store, key, "an integer (a counter)", "counting from the default replaces it");
  return value ? *value : defaultValue;
}
}  // namespace

void PrefsX::Increase(std::string_view key, int defaultValue, int value) {
  auto& store = Store();
  store.SetInt(key, ClampToInt(CounterValue(store, key, defaultValue) + value));
}

void PrefsX::Decrease(std::string_view key, int defaultValue, int value) {
  auto& store = Store();
  store.SetInt(key, ClampToInt(CounterValue(store, key, defaultValue) - value));
}

void PrefsX::IncrementModulo(std::string_view key, int defaultValue, int modulo) {
  auto& store = Store();
  if (modulo == 0) {
    eng::Log::Error("PrefsX.IncrementModulo on " + Quoted(key) + ": the modulo is 0; the stored value is left as it is");
    return;
  }
  // The sum is exact in 64 bits and |remainder| < |modulo|, so the result always fits back.
  store.SetInt(key, static_cast<int>((CounterValue(store, key, defaultValue) + 1) % modulo));
}

}  // namespace Kestrin::Utils
