/*
 * Pins down the exact integers and JSON texts that PrefsX puts in the preference store, and what
 * it gives back when the store holds something else. The tests plant raw values through the host's
 * store and inspect it directly, so a fault shared by PrefsX's writing and reading cannot hide
 * itself. Reads are held to leaving the store as it was: an unreadable value is logged and
 * answered with the caller's default or a freshly constructed record, and stays until a write
 * replaces it. Records take part by describing their fields, whose names and order become the
 * stored JSON. The fixture supplies a new host for each test, and the closing test runs without
 * one to check that the calls throw.
 */
#include "engine/assets/fields.h"
#include "framework/persistence/prefs_x.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Utils::PrefsX;

// The numbers are the stored form: a list of Jetpack and Giant is saved as [1,3], so renumbering
// would change the meaning of saved data.
enum class PowerUpType { None = 0, Jetpack = 1, Magnet = 2, Giant = 3 };

// Both fields start at zero, unlike the copy nested in UpgradeState, which lets the tests tell
// whose initial value a missing field falls back to.
struct SkinAdWatchInfo {
  int skinHash = 0;
  int adWatchCount = 0;
  bool operator==(const SkinAdWatchInfo&) const = default;
  static void DescribeFields(eng::Fields<SkinAdWatchInfo>& f) {
    // The names given here are the JSON member names and their order is the order written, so
    // changing either changes the stored text.
    f("skinHash", &SkinAdWatchInfo::skinHash)("adWatchCount", &SkinAdWatchInfo::adWatchCount);
  }
};

// A record as another subsystem keeps one: constructed values that are not zero, a nested record, a list.
struct UpgradeState {
  int level = 1;
  // A stored list replaces this one rather than adding to it: [1,2,3] reads back as exactly those
  // three. A record stored without "steps" keeps the 4.
  std::vector<int> steps{4};
  SkinAdWatchInfo info{7, 1};
  PowerUpType type = PowerUpType::Magnet;
  float speed = 0.5f;
  std::string name = "base";
  // Comparing every field lets one comparison with UpgradeState{} prove that nothing from a
  // rejected text has leaked in.
  bool operator==(const UpgradeState&) const = default;
  static void DescribeFields(eng::Fields<UpgradeState>& f) {
    f("level", &UpgradeState::level)("steps", &UpgradeState::steps)("info", &UpgradeState::info)(
        "type", &UpgradeState::type)("speed", &UpgradeState::speed)("name", &UpgradeState::name);
  }
};

// Looks at the store's slots directly, so a test can tell a missing key from one that holds a
// value of another type. PrefsX writes to the same store through the running engine that the host
// provides.
class PrefsXTest : public ::testing::Test {
 protected:
  // The stored text when the key holds a string; none for a missing key or another slot type.
  std::optional<std::string> StoredText(const std::string& key) {
    auto it = host.Store().Values().find(key);
    if (it == host.Store().Values().end()) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
  }
  // An integer counterpart to StoredText: a text or float slot gives none, so it is never mistaken
  // for a stored 0.
  std::optional<int> StoredInt(const std::string& key) {
    auto it = host.Store().Values().find(key);
    if (it == host.Store().Values().end()) return std::nullopt;
    if (auto* value = std::get_if<int>(&it->second)) return *value;
    return std::nullopt;
  }
  // Counts errors only, since the last Clear. Warnings, such as those for a stored null, have to
  // be asked for separately.
  int Errors() { return host.Logs().Count(eng::LogType::Error); }

  Kestrin::FrameworkHost host;
};

// --- Stored forms -------------------------------------------------------------------------------------

TEST_F(PrefsXTest, StoredTextsAreCompactJsonByteForByte) {
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* text;
  };
  // Each write uses the key "k" in an emptied store. In the shortest float case 0.1f is about
  // 0.10000000149 as a double, yet the text must be 0.1, the shortest form that gives the same
  // float again. The last case puts an integer in the slot first, so a list must be able to change
  // the slot's type.
  const std::vector<Case> cases = {
      {"integer array", [] { PrefsX::SetArray<int>("k", {0, 17}); }, R"({"array":[0,17]})"},
      {"empty array", [] { PrefsX::SetArray<int>("k", {}); }, R"({"array":[]})"},
      {"enum list as integers",
       [] { PrefsX::SetList<PowerUpType>("k", {PowerUpType::Jetpack, PowerUpType::Giant}); }, R"({"list":[1,3]})"},
      {"empty list", [] { PrefsX::SetList<int>("k", {}); }, R"({"list":[]})"},
      {"list of records", [] { PrefsX::SetList<SkinAdWatchInfo>("k", {{5, 2}}); },
       R"({"list":[{"skinHash":5,"adWatchCount":2}]})"},
      {"int32 limits", [] { PrefsX::SetList<int>("k", {-1, INT_MIN, INT_MAX}); },
       R"({"list":[-1,-2147483648,2147483647]})"},
      {"record in declaration order, nested record and list",
       [] { PrefsX::Write("k", UpgradeState{2, {1, 2}, {5, 2}, PowerUpType::Giant, 1.5f, "a"}); },
       R"({"level":2,"steps":[1,2],"info":{"skinHash":5,"adWatchCount":2},"type":3,"speed":1.5,"name":"a"})"},
      {"shortest float", [] { PrefsX::Write("k", UpgradeState{0, {}, {}, PowerUpType::None, 0.1f, ""}); },
       R"({"level":0,"steps":[],"info":{"skinHash":0,"adWatchCount":0},"type":0,"speed":0.1,"name":""})"},
      {"added value on a missing key", [] { PrefsX::AddValueToList<int>("k", 7); }, R"({"list":[7]})"},
      {"replaces an integer slot", [] { eng::Engine::Current()->Store().SetInt("k", 3); PrefsX::SetList<int>("k", {3}); },
       R"({"list":[3]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.Store().DeleteAll();
    c.write();
    // The comparison is between optionals, so a missing key or a slot that is not a text fails the
    // check instead of being dereferenced.
    EXPECT_EQ(StoredText("k"), std::optional<std::string>(c.text));
  }
}

TEST_F(PrefsXTest, WrittenFormsReadBack) {
  PrefsX::SetArray<int>("unl_skins", {0, 17, 17});
  // The default of {9} differs from what was stored, so a read that quietly fell back to it would
  // show.
  EXPECT_EQ(PrefsX::GetArray<int>("unl_skins", {9}), (std::vector<int>{0, 17, 17}));

  // Duplicates and order survive.
  const std::vector<PowerUpType> spawned{PowerUpType::Giant, PowerUpType::Jetpack, PowerUpType::Giant};
  PrefsX::SetList("v2.spawned.power.ups", spawned);
  EXPECT_EQ(PrefsX::GetList<PowerUpType>("v2.spawned.power.ups"), spawned);

  const std::vector<SkinAdWatchInfo> watched{{5, 2}, {-3, 0}};
  PrefsX::SetList("ad_watch_skins_inf", watched);
  EXPECT_EQ(PrefsX::GetList<SkinAdWatchInfo>("ad_watch_skins_inf"), watched);

  const UpgradeState state{3, {1, 2, 3}, {11, 4}, PowerUpType::Jetpack, 2.25f, "giant"};
  PrefsX::Write("rec", state);
  EXPECT_EQ(PrefsX::Read<UpgradeState>("rec"), state);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsXTest, EveryReadGoesToTheStore) {
  PrefsX::SetList<int>("k", {1});
  EXPECT_EQ(PrefsX::GetList<int>("k"), std::vector<int>{1});
  // Changing the store behind PrefsX's back shows that it keeps no copy of its own: a cached list
  // would still give {1} here, and after the deletion as well.
  host.Store().SetString("k", R"({"list":[2,2]})");
  EXPECT_EQ(PrefsX::GetList<int>("k"), (std::vector<int>{2, 2}));
  host.Store().DeleteKey("k");
  EXPECT_EQ(PrefsX::GetList<int>("k", {5}), std::vector<int>{5});
}

// --- Booleans ------------------------------------------------------------------------------------------

TEST_F(PrefsXTest, GetBoolIsTrueOnlyForExactlyOne) {
  struct Case {
    std::optional<int> stored;
    bool defaultValue;
    bool expected;
  };
  // A default counts only when the key is missing. A stored 2 is false even with a default of
  // true, so a test for "not zero" would be wrong here.
  const Case cases[] = {
      {std::nullopt, true, true}, {std::nullopt, false, false}, {1, false, true}, {0, true, false},
      {2, true, false},           {2, false, false},            {-1, true, false}, {INT_MIN, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
    host.Store().DeleteAll();
    if (c.stored) host.Store().SetInt("lvl.incr", *c.stored);
    EXPECT_EQ(PrefsX::GetBool("lvl.incr", c.defaultValue), c.expected);
    EXPECT_EQ(StoredInt("lvl.incr"), c.stored);  // reading writes nothing
  }
}

// The integer is checked as well as the boolean, because GetBool accepts no stored value but 1 as
// true.
TEST_F(PrefsXTest, SetBoolStoresOneOrZero) {
  PrefsX::SetBool(Kestrin::PrefsKeys::SoundKey, true);
  EXPECT_EQ(StoredInt("sound"), 1);
  EXPECT_TRUE(PrefsX::GetBool("sound", false));
  PrefsX::SetBool("sound", false);
  EXPECT_EQ(StoredInt("sound"), 0);
  EXPECT_FALSE(PrefsX::GetBool("sound", true));
}

// --- Counters ------------------------------------------------------------------------------------------

TEST_F(PrefsXTest, CountersAddToTheStoredValueAndStopAtTheInt32Limits) {
  // The operation runs on an emptied store holding at most the one planted value; none means that
  // the key is missing and the operation's default is the starting point.
  struct Case {
    const char* what;
    std::optional<int> stored;
    std::function<void()> op;
    int expected;
  };
  // Increment takes a default and adds 1, so a missing key with default 5 becomes 6. Increase and
  // Decrease take a default and then an amount: missing with 1 and 4 gives 5. Results outside
  // int32 stop at the limit. Decreasing by INT_MIN adds 2^31, which INT_MIN cannot express by
  // negation in an int: from 0 it stops at INT_MAX, from -1 it is exactly INT_MAX, and from
  // INT_MIN it is 0.
  const std::vector<Case> cases = {
      {"increment missing", std::nullopt, [] { PrefsX::Increment("c", 5); }, 6},
      {"increment ignores default", 10, [] { PrefsX::Increment("c", 5); }, 11},
      {"increment at max", INT_MAX, [] { PrefsX::Increment("c", 0); }, INT_MAX},
      {"increment from default max", std::nullopt, [] { PrefsX::Increment("c", INT_MAX); }, INT_MAX},
      {"increase missing", std::nullopt, [] { PrefsX::Increase("level", 1, 4); }, 5},
      {"increase past max", INT_MAX - 1, [] { PrefsX::Increase("c", 0, 5); }, INT_MAX},
      {"increase by max from max", INT_MAX, [] { PrefsX::Increase("c", 0, INT_MAX); }, INT_MAX},
      {"increase negative past min", INT_MIN + 2, [] { PrefsX::Increase("c", 0, -5); }, INT_MIN},
      {"increase reaching exactly min", -1, [] { PrefsX::Increase("c", 0, INT_MIN + 1); }, INT_MIN},
      {"decrease missing", std::nullopt, [] { PrefsX::Decrease("c", 10, 3); }, 7},
      {"decrease below zero", 2, [] { PrefsX::Decrease("c", 10, 3); }, -1},
      {"decrease past min", INT_MIN + 1, [] { PrefsX::Decrease("c", 0, 5); }, INT_MIN},
      {"decrease by min from zero", 0, [] { PrefsX::Decrease("c", 0, INT_MIN); }, INT_MAX},
      {"decrease by min from -1", -1, [] { PrefsX::Decrease("c", 0, INT_MIN); }, INT_MAX},
      {"decrease by min from min", INT_MIN, [] { PrefsX::Decrease("c", 0, INT_MIN); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.Store().DeleteAll();
    if (c.stored) host.Store().SetInt("c", *c.stored);
    c.op();
    const auto& values = host.Store().Values();
    ASSERT_EQ(values.size(), 1u);
    // The single entry is taken whatever its key, because one case uses "level" and the others use
    // "c". The size check above makes begin() valid and shows that no second key was written.
    const auto* stored = std::get_if<int>(&values.begin()->second);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, c.expected);
  }
  // Stopping at a limit is ordinary behaviour and must not be logged as an error.
  EXPECT_EQ(Errors(), 0);
}

// The default of 0 is incremented before the remainder is taken, so the first call stores 1 and
// not 0: (0 + 1) % 3 = 1, then 2, then 3 % 3 = 0, then 1 again.
TEST_F(PrefsXTest, IncrementModuloCyclesFromAMissingKey) {
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    PrefsX::IncrementModulo("fl.sft.rew.in", 0, 3);
    // The fallback of -99 is outside the cycle, so a key that was never written could not pass for
    // a valid step.
    seen.push_back(host.Store().GetInt("fl.sft.rew.in", -99));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(PrefsXTest, IncrementModuloTakesTheSignOfTheDividend) {
  struct Case {
    int stored;
    int modulo;
    int expected;
  };
  // The remainder follows C++ and takes the sign of the incremented value: -7 becomes -6 and
  // leaves -1 for 5, and 3 becomes 4 and leaves 1 for -3. A negative stored value can therefore
  // give a negative index. INT_MIN as the modulo leaves 6 unchanged.
  const Case cases[] = {
      {-3, 5, -2}, {-1, 5, 0},  {-7, 5, -1}, {3, -3, 1},  {-5, -3, -1},
      {4, 5, 0},   {9, 5, 0},   {0, 1, 0},   {5, INT_MIN, 6},
      // The sum is exact: INT_MAX + 1 = 2^31 leaves 3, where a wrapped sum would leave -3.
      {INT_MAX, 5, 3},           {INT_MIN, 5, -2}, {INT_MAX, INT_MIN, 0}, {INT_MIN, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " % " + std::to_string(c.modulo));
    host.Store().SetInt("c", c.stored);
    PrefsX::IncrementModulo("c", 0, c.modulo);
    EXPECT_EQ(StoredInt("c"), c.expected);
  }
}

// Integer division by zero is undefined in C++, so this case has to be caught before the remainder
// is taken. Nothing is written, not even the default of 2 for the missing key, and each call logs
// one error naming its key.
TEST_F(PrefsXTest, IncrementModuloByZeroLogsAndLeavesTheKeyAlone) {
  host.Store().SetInt("fl.sft.rew.in", 4);
  PrefsX::IncrementModulo("fl.sft.rew.in", 0, 0);
  EXPECT_EQ(StoredInt("fl.sft.rew.in"), 4);
  PrefsX::IncrementModulo("missing", 2, 0);
  EXPECT_FALSE(host.Store().HasKey("missing"));
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "\"fl.sft.rew.in\""), 1);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "\"missing\""), 1);
  EXPECT_EQ(Errors(), 2);
}

// --- Lists and arrays ----------------------------------------------------------------------------------

TEST_F(PrefsXTest, MissingKeyGivesANewCopyOfTheDefault) {
  // The copies have to be independent both ways: growing the returned list leaves the default
  // alone, and changing the default afterwards leaves the returned list alone.
  std::vector<int> defaults{1, 2, 3};
  std::vector<int> list = PrefsX::GetList<int>("til_unl_skins", defaults);
  EXPECT_EQ(list, defaults);
  list.push_back(4);
  EXPECT_EQ(defaults, (std::vector<int>{1, 2, 3}));
  defaults[0] = 100;
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
  // Without a default, a missing key gives an empty list, and that is not logged as an error.
  EXPECT_EQ(PrefsX::GetList<int>("til_unl_skins"), std::vector<int>{});

  std::vector<int> arrayDefaults{0, 17};
  std::vector<int> array = PrefsX::GetArray<int>("unl_skins", arrayDefaults);
  array[1] = 5;
  EXPECT_EQ(arrayDefaults, (std::vector<int>{0, 17}));

  // A read never writes: the key stays missing.
  EXPECT_TRUE(host.Store().Values().empty());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsXTest, PresentKeyIgnoresTheDefault) {
  // An empty list is still a stored value. If it were taken for a missing key, a player's emptied
  // list would fill up with the default again.
  PrefsX::SetList<int>("k", {});
  EXPECT_EQ(StoredText("k"), R"({"list":[]})");
  EXPECT_TRUE(PrefsX::GetList<int>("k", {1, 2, 3}).empty());
  PrefsX::SetArray<int>("a", {});
  EXPECT_TRUE(PrefsX::GetArray<int>("a", {1, 2, 3}).empty());
  host.Store().SetString("r", R"({"list":[8]})");
  EXPECT_EQ(PrefsX::GetList<int>("r", {1, 2, 3}), std::vector<int>{8});
}

TEST_F(PrefsXTest, AddValueToListAppendsEvenWhenPresent) {
  PrefsX::AddValueToList<int>("k", 3);
  PrefsX::AddValueToList<int>("k", 3);
  // Here the element type is deduced from the value; the calls above name it, and both forms
  // append to the same stored list.
  PrefsX::AddValueToList("k", 1);
  EXPECT_EQ(StoredText("k"), R"({"list":[3,3,1]})");

  // The default seeds a missing key only.
  PrefsX::AddValueToList("d", {5, 6}, 7);
  EXPECT_EQ(StoredText("d"), R"({"list":[5,6,7]})");
  PrefsX::AddValueToList("d", {9}, 5);
  EXPECT_EQ(StoredText("d"), R"({"list":[5,6,7,5]})");

  PrefsX::AddValueToList("e", PowerUpType::Giant);
  PrefsX::AddValueToList<PowerUpType>("e", {}, PowerUpType::Jetpack);
  EXPECT_EQ(StoredText("e"), R"({"list":[3,1]})");
}

// Each case plants a value of the wrong slot type and expects three things: the default or a
// constructed record, one error that names both the kind found and the kind wanted, and an
// unchanged store.
TEST_F(PrefsXTest, AnotherKindOfValueReadsAsAMissingKeyAndIsLogged) {
  struct Case {
    const char* what;
    std::function<void()> store;
    std::function<void()> read;
    const char* logged;
  };
  auto& store = host.Store();
  const std::vector<Case> cases = {
      {"list over an integer", [&] { store.SetInt("k", 5); },
       [] { EXPECT_EQ(PrefsX::GetList<int>("k", {1}), std::vector<int>{1}); }, "is an integer where a list"},
      {"array over a float", [&] { store.SetFloat("k", 2.5f); },
       [] { EXPECT_EQ(PrefsX::GetArray<int>("k", {2}), std::vector<int>{2}); }, "is a float where an array"},
      {"record over an integer", [&] { store.SetInt("k", 5); },
       [] { EXPECT_EQ(PrefsX::Read<UpgradeState>("k"), UpgradeState{}); }, "is an integer where a record"},
      {"boolean over a text", [&] { store.SetString("k", "1"); }, [] { EXPECT_TRUE(PrefsX::GetBool("k", true)); },
       "is a text where an integer (a boolean)"},
      {"boolean over a float", [&] { store.SetFloat("k", 1); }, [] { EXPECT_FALSE(PrefsX::GetBool("k", false)); },
       "is a float where an integer (a boolean)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    c.store();
    // This is a copy of the whole map, so the later comparison covers the slot's type as well as
    // its value and would also notice an added key.
    const auto before = store.Values();
    host.Logs().Clear();
    c.read();
    ASSERT_EQ(Errors(), 1);
    const std::string message = host.Logs().OfType(eng::LogType::Error)[0].message;
    EXPECT_NE(message.find("\"k\" " + std::string(c.logged)), std::string::npos) << message;
    EXPECT_EQ(store.Values(), before) << "a read changes nothing";
  }

  // The owner's write replaces the value, after saying what it held.
  store.DeleteAll();
  store.SetString("coins", "12");
  host.Logs().Clear();
  // The text "12" is not parsed as a number: the counter starts from its default, 100 + 5 = 105,
  // where a parsed text would have led to 17.
  PrefsX::Increase("coins", 100, 5);
  EXPECT_EQ(StoredInt("coins"), 105);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "\"coins\" is a text where an integer (a counter) belongs"), 1);

  // Stored values that equal the probes the check asks with are still read as themselves.
  store.SetInt("min", INT_MIN);
  EXPECT_FALSE(PrefsX::GetBool("min", true));
  PrefsX::Increase("min", 0, 1);
  EXPECT_EQ(StoredInt("min"), INT_MIN + 1);
  // The one error is still that of "coins", so reading and increasing a stored INT_MIN has logged
  // nothing.
  EXPECT_EQ(Errors(), 1);
}

// --- Unreadable stored texts ---------------------------------------------------------------------------

struct BadText {
  const char* text;
  const char* problem;  // part of the logged reason
};

// The entries move from the outside in: texts that are not one complete JSON value, including one
// with something after its closing brace; valid JSON without a "list" member; then a member or an
// element of the wrong type. Elements are not converted: 1.5 is not rounded, true is not 1, and
// 3000000000 is above the int32 limit of 2147483647. A repeated "list" is refused rather than
// letting one of the two win.
const BadText kBadListTexts[] = {
    {"", "malformed JSON"},
    {"{", "malformed JSON"},
    {R"({"list":[1,2)", "malformed JSON"},
    {R"({"list":[1,2]}{)", "malformed JSON"},
    {"not json", "malformed JSON"},
    {"\xff\xfe", "malformed JSON"},
    {"null", "\"list\""},
    {"[1,2]", "\"list\""},
    {"7", "\"list\""},
    {R"({"lst":[1]})", "\"list\""},
    {R"({"array":[1]})", "\"list\""},
    {R"({"list":5})", "list"},
    {R"({"list":null})", "list"},
    {R"({"list":{"0":1}})", "list"},
    {R"({"list":[1,"x"]})", "list[1]"},
    {R"({"list":[1,1.5]})", "list[1]"},
    {R"({"list":[3000000000]})", "list[0]"},
    {R"({"list":[true]})", "list[0]"},
    {R"({"list":[1],"list":[2]})", "list"},
};

// Every text is read twice, with and without a default, so two errors are expected: a read logs
// each time it fails and does not remember that the key is bad.
TEST_F(PrefsXTest, UnreadableListLogsTheKeyAndGivesTheDefault) {
  for (const auto& c : kBadListTexts) {
    SCOPED_TRACE(c.text);
    host.Store().SetString("all.ch.up.stat", c.text);
    host.Logs().Clear();
    EXPECT_EQ(PrefsX::GetList<int>("all.ch.up.stat", {9, 8}), (std::vector<int>{9, 8}));
    EXPECT_EQ(PrefsX::GetList<int>("all.ch.up.stat"), std::vector<int>{});
    ASSERT_EQ(Errors(), 2);
    const std::string message = host.Logs().OfType(eng::LogType::Error)[0].message;
    EXPECT_NE(message.find("\"all.ch.up.stat\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    // The bad text must still be there afterwards, so that reading alone cannot destroy data that
    // might yet be recovered.
    EXPECT_EQ(StoredText("all.ch.up.stat"), std::optional<std::string>(c.text));
  }
}

TEST_F(PrefsXTest, UnreadableArrayOrRecordListLogsAndGivesTheDefault) {
  // Arrays and lists are stored under different member names, so a text written by SetList cannot
  // be read with GetArray, even though the elements would fit.
  const BadText arrays[] = {
      {R"({"list":[0,17]})", "\"array\""},  // a list where an array belongs
      {R"({"array":[0,)", "malformed JSON"},
      {R"({"array":["17"]})", "array[0]"},
  };
  for (const auto& c : arrays) {
    SCOPED_TRACE(c.text);
    host.Store().SetString("unl_skins", c.text);
    host.Logs().Clear();
    EXPECT_EQ(PrefsX::GetArray<int>("unl_skins", {0}), std::vector<int>{0});
    ASSERT_EQ(Errors(), 1);
    EXPECT_NE(host.Logs().Entries()[0].message.find(c.problem), std::string::npos) << host.Logs().Entries()[0].message;
    EXPECT_EQ(StoredText("unl_skins"), std::optional<std::string>(c.text));
  }

  // One bad element spoils the whole list: no half-read list passes for stored data.
  host.Store().SetString("ad_watch_skins_inf", R"({"list":[{"skinHash":5,"adWatchCount":2},{"skinHash":"6"}]})");
  host.Logs().Clear();
  EXPECT_EQ(PrefsX::GetList<SkinAdWatchInfo>("ad_watch_skins_inf", {{1, 1}}), (std::vector<SkinAdWatchInfo>{{1, 1}}));
  ASSERT_EQ(Errors(), 1);
  // The path leads through the list to the field, so the message points at the one bad record and
  // not just at the key.
  EXPECT_NE(host.Logs().Entries()[0].message.find("list[1].skinHash"), std::string::npos);
}

TEST_F(PrefsXTest, UnreadableRecordGivesAFreshRecord) {
  // A record's text must be an object, and a fault in a nested record is reported with its full
  // path, as in info.skinHash. Every case gives the whole constructed record, not the fields that
  // could be read.
  const BadText records[] = {
      {"", "malformed JSON"},
      {R"({"level":5,"steps":[1,2)", "malformed JSON"},
      {"[]", "an object"},
      {R"({"level":5,"info":{"skinHash":"x"}})", "info.skinHash"},
      {R"({"level":5,"type":2.5})", "type"},
      {R"({"level":5,"steps":{}})", "steps"},
  };
  for (const auto& c : records) {
    SCOPED_TRACE(c.text);
    host.Store().SetString("rec", c.text);
    host.Logs().Clear();
    // "level" is read before the bad field; the fresh record must not keep it.
    EXPECT_EQ(PrefsX::Read<UpgradeState>("rec"), UpgradeState{});
    ASSERT_EQ(Errors(), 1);
    const std::string message = host.Logs().Entries()[0].message;
    EXPECT_NE(message.find("\"rec\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_EQ(StoredText("rec"), std::optional<std::string>(c.text));
  }
}

TEST_F(PrefsXTest, UnreadableTextStaysUntilItsOwnerWritesTheKey) {
  host.Store().SetString("v2.powup_unl_skins", R"({"list":[1,)");
  EXPECT_EQ(PrefsX::GetList<int>("v2.powup_unl_skins", {2}), std::vector<int>{2});
  EXPECT_EQ(PrefsX::GetList<int>("v2.powup_unl_skins", {2}), std::vector<int>{2});
  EXPECT_EQ(StoredText("v2.powup_unl_skins"), R"({"list":[1,)");
  // The owner's next change starts from the default and replaces the bad text.
  PrefsX::AddValueToList("v2.powup_unl_skins", {2}, 4);
  EXPECT_EQ(StoredText("v2.powup_unl_skins"), R"({"list":[2,4]})");
  // Two errors come from the plain reads and the third from AddValueToList, which has to read the
  // list before it can append.
  EXPECT_EQ(Errors(), 3);
}

// --- Hostile stored texts ----------------------------------------------------------------------------

std::string Nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST_F(PrefsXTest, HugeNumbersAndDeepNestingAreLoggedNeverThrown) {
  struct Case {
    std::string text;
    const char* problem;
  };
  // A double ends near 1.8e308, so 1e400 has no finite value. The nesting cases go far beyond the
  // limit of 256, since a reader that recursed once for each bracket could run out of stack.
  const Case cases[] = {
      {R"({"list":[1,1e400]})", "field \"list[1]\": a number too large for a double: 1e400"},
      {R"({"list":[)" + Nested(60000) + "]}", "nested deeper than 256"},
      // 200 kB of nesting inside a member the reader skips.
      {R"({"list":[],"old":)" + Nested(100000) + "}", "nested deeper than 256"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    host.Store().SetString("k", c.text);
    // UpgradeState has no "list" or "old" field, yet reading it must fail too: the limits hold for
    // the whole text, including members that the reader has no use for.
    host.Store().SetString("rec", c.text);
    host.Logs().Clear();
    EXPECT_EQ(PrefsX::GetList<int>("k", {3}), std::vector<int>{3});
    EXPECT_EQ(PrefsX::Read<UpgradeState>("rec"), UpgradeState{});
    ASSERT_EQ(Errors(), 2);
    for (const auto& entry : host.Logs().OfType(eng::LogType::Error)) {
      EXPECT_NE(entry.message.find(c.problem), std::string::npos) << entry.message.substr(0, 300);
      // The size limit keeps a text of up to 200 kB from being copied into the log along with the
      // error.
      EXPECT_LT(entry.message.size(), 400u);
    }
    EXPECT_EQ(StoredText("k"), c.text);
  }
}

// The multiplier starts at 1 and not 0, so a field that falls back to its constructed value can be
// told from one that was simply zeroed.
struct Wallet {
  int coins = 0;
  float multiplier = 1;
  std::vector<float> history;
  bool operator==(const Wallet&) const = default;
  static void DescribeFields(eng::Fields<Wallet>& f) {
    f("coins", &Wallet::coins)("multiplier", &Wallet::multiplier)("history", &Wallet::history);
  }
};

TEST_F(PrefsXTest, ANonFiniteFloatIsNeverWrittenAndAStoredNullKeepsTheRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Stores a valid wallet first. The later writes carry 6000 coins, so any part of a refused
  // record that got through would show in the text.
  PrefsX::Write("wallet", Wallet{5000, 2, {1}});
  const std::string good = *StoredText("wallet");
  PrefsX::SetList<float>("floats", {0.5f});
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* key;
    const char* field;
  };
  // JSON has no form for NaN or infinity, so one such value, at whatever depth, must stop the
  // whole write. The error names the key and the path of the value, and counts elements from zero:
  // -inf is the second, history[1].
  const std::vector<Case> cases = {
      {"NaN field", [&] { PrefsX::Write("wallet", Wallet{6000, nan, {}}); }, "wallet", "\"multiplier\""},
      {"infinite list element", [&] { PrefsX::Write("wallet", Wallet{6000, 1, {1, -inf}}); }, "wallet",
       "\"history[1]\""},
      {"NaN in a list", [&] { PrefsX::SetList<float>("floats", {1, nan}); }, "floats", "\"list[1]\""},
      {"NaN in an array", [&] { PrefsX::SetArray<double>("floats", {std::nan("")}); }, "floats", "\"array[0]\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = StoredText(c.key);
    host.Logs().Clear();
    c.write();
    EXPECT_EQ(StoredText(c.key), before) << "the old text stays";
    ASSERT_EQ(Errors(), 1);
    const std::string message = host.Logs().OfType(eng::LogType::Error)[0].message;
    EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.field), std::string::npos) << message;
  }
  // Compares with the first text once more, after all the refused writes, to show that the 5000
  // coins came through the whole series.
  EXPECT_EQ(StoredText("wallet"), good);

  // What an older build wrote for a NaN: the one field falls back, the coins stay.
  host.Store().SetString("wallet", R"({"coins":5000,"multiplier":null,"history":[1.5,null]})");
  host.Logs().Clear();
  // A null field keeps its constructed value, here 1. A null list element has none to keep, so it
  // becomes 0 and holds its place, which leaves the other elements at their indexes.
  EXPECT_EQ(PrefsX::Read<Wallet>("wallet"), (Wallet{5000, 1, {1.5f, 0}}));
  // Nulls in float places are warnings and not errors, and each one is named. The rest of the
  // record is still used, unlike with a value of the wrong type.
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "\"multiplier\""), 1);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "\"history[1]\""), 1);
  host.Store().SetString("floats", R"({"list":[2.5,null]})");
  EXPECT_EQ(PrefsX::GetList<float>("floats"), (std::vector<float>{2.5f, 0}));
}

// --- Records -------------------------------------------------------------------------------------------

TEST_F(PrefsXTest, ReadOfAMissingKeyGivesAConstructedRecord) {
  const UpgradeState read = PrefsX::Read<UpgradeState>("bonu.choic.lvls");
  EXPECT_EQ(read, UpgradeState{});
  // The literal values are checked as well, so the test does not rest only on comparing two
  // records built the same way.
  EXPECT_EQ(read.level, 1);
  EXPECT_EQ(read.info, (SkinAdWatchInfo{7, 1}));
  EXPECT_FALSE(host.Store().HasKey("bonu.choic.lvls"));
}

TEST_F(PrefsXTest, ReadKeepsConstructedValuesForFieldsAnOlderVersionLacked) {
  // Written by a version that had no "name" and an extra "legacy" member since dropped.
  host.Store().SetString("rec", R"({"legacy":[1],"level":4,"info":{"skinHash":9}})");
  const UpgradeState read = PrefsX::Read<UpgradeState>("rec");
  EXPECT_EQ(read.level, 4);
  // The stored 9 replaces the 7, while the missing adWatchCount keeps the 1 that UpgradeState
  // gives its nested record, not the 0 of a SkinAdWatchInfo on its own.
  EXPECT_EQ(read.info, (SkinAdWatchInfo{9, 1}));
  EXPECT_EQ(read.steps, std::vector<int>{4});
  EXPECT_EQ(read.name, "base");
  // Neither the missing fields nor the unknown "legacy" member is an error, which is what lets
  // records gain and lose fields between versions.
  EXPECT_EQ(Errors(), 0);
}

// --- Keys and the running engine ----------------------------------------------------------------------

TEST(PrefsKeysTest, KeysAreTheStoredTexts) {
  using Kestrin::PrefsKeys;
  using Kestrin::PrefsKeysGlobal;
  // The texts are compared letter for letter, unusual spellings included. Values are saved under
  // them, so a changed text would make a saved value read as missing and leave it behind under the
  // old key.
  const std::pair<std::string, std::string> keys[] = {
      {PrefsKeys::SoundKey, "sound"},
      {PrefsKeys::LeaderboardKey, "lebod"},
      {PrefsKeys::LeaderboardPlayerValueKey, "lebod.val"},
      {PrefsKeys::LocationExperienceKey, "location.xp_v2"},
      {PrefsKeys::PowerUpChoiceOf3TutorialKey, "tut.powup.choic3"},
      {PrefsKeys::ShowFinishTutorialKey, "tut.show.finish"},
      {PrefsKeys::ShowFuelTutorialKey, "tut.show.fuel"},
      {PrefsKeys::ShowCountdownTutorialKey, "tut.show.countdwon"},
      {PrefsKeys::ShowPushesTutorialKey, "tut.show.pushes"},
      {PrefsKeys::ShowTrellonMoveForwardTutorialKey, "tut.move.fwd.trellon"},
      {PrefsKeysGlobal::CoinsCountKey, "coins"},
      {PrefsKeysGlobal::GemsCountKey, "gems"},
      {PrefsKeysGlobal::BricksCountKey, "bricks"},
      {PrefsKeysGlobal::VibrationKey, "vibro"},
  };
  for (const auto& [constant, text] : keys) EXPECT_EQ(constant, text);
}

// This is a plain TEST without the fixture, because PrefsXTest would bring up a host and with it
// an engine.
TEST(PrefsXNoEngineTest, EveryOperationNeedsARunningEngine) {
  // Guards the premise: if an engine were still current from elsewhere, the calls below would work
  // on its store instead of throwing, and the failures would mislead.
  ASSERT_EQ(eng::Engine::Current(), nullptr);
  EXPECT_THROW(PrefsX::GetBool("sound", true), std::logic_error);
  EXPECT_THROW(PrefsX::SetBool("sound", true), std::logic_error);
  EXPECT_THROW(PrefsX::Increment("c", 0), std::logic_error);
  // The modulo of 0 would only be logged with an engine running. The throw shows that the engine
  // is looked for first.
  EXPECT_THROW(PrefsX::IncrementModulo("c", 0, 0), std::logic_error);
  EXPECT_THROW(PrefsX::GetList<int>("k"), std::logic_error);
  EXPECT_THROW(PrefsX::SetArray<int>("k", {1}), std::logic_error);
  EXPECT_THROW(PrefsX::Read<SkinAdWatchInfo>("k"), std::logic_error);
  EXPECT_THROW(PrefsX::Write("k", SkinAdWatchInfo{}), std::logic_error);
}

}  // namespace
