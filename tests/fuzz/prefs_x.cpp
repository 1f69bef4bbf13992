// PrefsX over every stored form. The first byte picks the form; for the text forms the rest is the stored
// text under the key. Reads never throw (an unreadable text gives the default), a value read back after
// writing it is the same value, and counters follow their clamped arithmetic. The store is emptied before
// each input, so every input stands alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/persistence/prefs_x.h"
#include "tests/fuzz/fuzz_support.h"

using Kestrin::Utils::PrefsX;

namespace {

enum class Kind : int { None = 0, Jetpack = 1, Magnet = 2 };

struct Info {
  int skinHash = 0;
  float weight = 1;
  bool operator==(const Info&) const = default;
  static void DescribeFields(eng::Fields<Info>& f) { f("skinHash", &Info::skinHash)("weight", &Info::weight); }
};

// A record with one field of every kind a subsystem keeps.
struct Record {
  int level = 1;
  bool owned = false;
  Kind kind = Kind::Magnet;
  float speed = 0.5f;
  double total = 0;
  std::string name = "base";
  std::vector<int> steps{4};
  std::vector<float> curve;
  Info info;
  std::vector<Info> history;
  bool operator==(const Record&) const = default;
  static void DescribeFields(eng::Fields<Record>& f) {
    f("level", &Record::level)("owned", &Record::owned)("kind", &Record::kind)("speed", &Record::speed)(
        "total", &Record::total)("name", &Record::name)("steps", &Record::steps)("curve", &Record::curve)(
        "info", &Record::info)("history", &Record::history);
  }
};

constexpr const char* kKey = "k";

// Equality that tells -0 from 0 and sees NaN: what was written must come back bit for bit.
bool Same(const Record& a, const Record& b) {
  auto bits = [](const Record& r) {
    std::vector<std::uint64_t> out{std::bit_cast<std::uint32_t>(r.speed), std::bit_cast<std::uint64_t>(r.total),
                                   std::bit_cast<std::uint32_t>(r.info.weight)};
    for (float f : r.curve) out.push_back(std::bit_cast<std::uint32_t>(f));
    for (const auto& h : r.history) out.push_back(std::bit_cast<std::uint32_t>(h.weight));
    return out;
  };
  return bits(a) == bits(b) && eng::ToJsonText(a) == eng::ToJsonText(b);
}

bool Finite(const Record& r) {
  bool finite = std::isfinite(r.speed) && std::isfinite(r.total) && std::isfinite(r.info.weight);
  for (float f : r.curve) finite = finite && std::isfinite(f);
  for (const auto& h : r.history) finite = finite && std::isfinite(h.weight);
  return finite;
}

float AnyFloat(FuzzedDataProvider& in) { return std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>()); }

Info AnyInfo(FuzzedDataProvider& in) { return {in.ConsumeIntegral<int>(), AnyFloat(in)}; }

Record AnyRecord(FuzzedDataProvider& in) {
  Record r;
  r.level = in.ConsumeIntegral<int>();
  r.owned = in.ConsumeBool();
  r.kind = static_cast<Kind>(in.ConsumeIntegral<int>());
  r.speed = AnyFloat(in);
  r.total = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
  // Stored texts are UTF-8; other bytes are replaced on writing, by design.
  r.name = in.ConsumeRandomLengthString(64);
  for (char& c : r.name) c = static_cast<char>(c & 0x7f);
  r.steps.resize(in.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (int& s : r.steps) s = in.ConsumeIntegral<int>();
  r.curve.resize(in.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (float& f : r.curve) f = AnyFloat(in);
  r.info = AnyInfo(in);
  r.history.resize(in.ConsumeIntegralInRange<std::size_t>(0, 4));
  for (auto& h : r.history) h = AnyInfo(in);
  return r;
}

// A stored list or array read from any text comes back unchanged after writing it.
template <class T, class Get, class Set>
void ListRoundTrip(const std::string& text, Get get, Set set) {
  eng::Engine::Current()->Store().SetString(kKey, text);
  const std::vector<T> read = get();
  set(read);
  fuzz::Check(get() == read, "a list or array read back after writing it is unchanged");
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Counters(FuzzedDataProvider& in) {
  auto& store = eng::Engine::Current()->Store();
  const int stored = in.ConsumeIntegral<int>();
  const int value = in.ConsumeIntegral<int>();
  store.SetInt(kKey, stored);
  fuzz::Check(PrefsX::GetBool(kKey, value == 0) == (stored == 1), "a stored 1 and only 1 reads true");
  PrefsX::Increase(kKey, 0, value);
  fuzz::Check(store.GetInt(kKey) == ClampToInt(std::int64_t{stored} + value), "Increase clamps the exact sum");
  store.SetInt(kKey, stored);
  PrefsX::Decrease(kKey, 0, value);
  fuzz::Check(store.GetInt(kKey) == ClampToInt(std::int64_t{stored} - value), "Decrease clamps the exact difference");
  store.SetInt(kKey, stored);
  PrefsX::IncrementModulo(kKey, 0, value);
  const int expected = value == 0 ? stored : static_cast<int>((std::int64_t{stored} + 1) % value);
  fuzz::Check(store.GetInt(kKey) == expected, "IncrementModulo keeps the remainder, and the value for a modulo of 0");
}

// One input, on an empty store.
void Fuzz(FuzzedDataProvider& in, eng::MemoryKeyValueStore& store) {
  const int form = in.ConsumeIntegralInRange<int>(0, 6);
  if (form == 0) {
    Counters(in);
    return;
  }
  if (form == 6) {
    // Writing any record, finite or not, and reading it back gives it bit for bit, or else leaves the
    // record stored before it in place; never a reset to the defaults.
    Record before;
    before.level = 5000;
    before.speed = 2.5f;
    before.name = "kept";
    PrefsX::Write(kKey, before);
    const Record written = AnyRecord(in);
    PrefsX::Write(kKey, written);
    const Record read = PrefsX::Read<Record>(kKey);
    fuzz::Check(Same(read, written) || (!Finite(written) && Same(read, before)),
                "a written record reads back bit for bit, or a refused one leaves the record before it");
    return;
  }
  const std::string text = in.ConsumeRemainingBytesAsString();
  switch (form) {
    case 1:
      ListRoundTrip<int>(
          text, [] { return PrefsX::GetList<int>(kKey, {3}); }, [](const auto& v) { PrefsX::SetList<int>(kKey, v); });
      break;
    case 2:
      ListRoundTrip<Kind>(
          text, [] { return PrefsX::GetList<Kind>(kKey); }, [](const auto& v) { PrefsX::SetList<Kind>(kKey, v); });
      break;
    case 3:
      ListRoundTrip<int>(
          text, [] { return PrefsX::GetArray<int>(kKey, {0, 17}); },
          [](const auto& v) { PrefsX::SetArray<int>(kKey, v); });
      break;
    case 4:
      ListRoundTrip<Info>(
          text, [] { return PrefsX::GetArray<Info>(kKey, {}); }, [](const auto& v) { PrefsX::SetArray<Info>(kKey, v); });
      break;
    default: {
      // A record read from any stored text comes back the same after writing it.
      store.SetString(kKey, text);
      const Record read = PrefsX::Read<Record>(kKey);
      PrefsX::Write(kKey, read);
      fuzz::Check(Same(PrefsX::Read<Record>(kKey), read), "a record read back after writing it is unchanged");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& store = *fuzz::TheRun().store;
  FuzzedDataProvider in(data, size);
  Fuzz(in, store);
  // Emptied again before returning: what an input leaves allocated would look like a leak to libFuzzer,
  // which then checks every input for leaks, at many times the cost of the input.
  store.DeleteAll();
  return 0;
}
