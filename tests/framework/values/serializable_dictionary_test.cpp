/*
 * Checks a dictionary that is stored as two parallel lists, keys and values. OnBeforeSerialize
 * fills the lists from the entries, and OnAfterDeserialize rebuilds the entries from the lists.
 * The tests call both themselves, the first before writing JSON and the second after reading it.
 * Lists that do not pair up, or that repeat a key, raise an error.
 */
#include "engine/assets/fields.h"
#include "framework/values/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"

namespace {

using Dictionary = Grotmar::SerializableDictionary<std::string, int>;
using Pairs = std::map<std::string, int>;

// Copies the entries into a std::map, so comparisons do not depend on the order in which the
// dictionary walks them.
Pairs Contents(const Dictionary& d) { return Pairs(d.begin(), d.end()); }

TEST(SerializableDictionaryTest, BeforeSerializeFillsParallelListsAfresh) {
  Dictionary d{{"b", 2}, {"a", 1}};
  // Leftovers of different lengths, which must be replaced and not appended to.
  d.keys = {"stale"};
  d.values = {9, 9};
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.values, (std::vector<int>{1, 2}));
  EXPECT_EQ(eng::ToJsonText(d), R"({"keys":["a","b"],"values":[1,2]})");

  // The lists do not follow changes by themselves; the next call has to drop a and pick up c.
  d.erase("a");
  d["c"] = 3;
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keys, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(d.values, (std::vector<int>{2, 3}));
}

TEST(SerializableDictionaryTest, RoundTripRebuildsTheDictionary) {
  Dictionary saved{{"x", -1}, {"y", 7}};
  saved.OnBeforeSerialize();
  const std::string text = eng::ToJsonText(saved);

  // The old entry must be gone afterwards: loading replaces the contents and does not merge.
  Dictionary loaded{{"old", 5}};
  eng::FromJsonText(text, loaded);
  loaded.OnAfterDeserialize();
  EXPECT_EQ(Contents(loaded), (Pairs{{"x", -1}, {"y", 7}}));
}

TEST(SerializableDictionaryTest, UnequalListsRaiseAndLeaveItEmpty) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<int> values;
    const char* message;
  };
  const Case cases[] = {
      {{"a", "b"}, {1},
       "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
       "serializable."},
      {{}, {4},
       "there are 0 keys and 1 values after deserialization. Make sure that both key and value types are "
       "serializable."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Dictionary d{{"kept", 1}};
    d.keys = c.keys;
    d.values = c.values;
    try {
      d.OnAfterDeserialize();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The earlier entry is gone too, although the lists were refused.
    EXPECT_TRUE(d.empty());
  }
}

TEST(SerializableDictionaryTest, RepeatedKeyRaisesAndKeepsThePairsBeforeIt) {
  Dictionary d;
  d.keys = {"a", "b", "a", "c"};
  d.values = {1, 2, 3, 4};
  // The pairs are added in list order. The second a, at index 2, raises before its 3 can replace
  // the 1, and c is not reached.
  EXPECT_THROW(d.OnAfterDeserialize(), std::invalid_argument);
  EXPECT_EQ(Contents(d), (Pairs{{"a", 1}, {"b", 2}}));
}

// A dictionary as a field of a record is stored as its two lists.
struct Inventory {
  int version = 1;
  Grotmar::SerializableDictionary<int, bool> owned;
  static void DescribeFields(eng::Fields<Inventory>& f) { f("version", &Inventory::version)("owned", &Inventory::owned); }
};

TEST(SerializableDictionaryTest, NestedInARecord) {
  Inventory inv;
  inv.owned[3] = true;
  inv.owned[1] = false;
  // Called on the field itself, since the lists of a nested dictionary need filling before the
  // record is written.
  inv.owned.OnBeforeSerialize();
  const std::string text = eng::ToJsonText(inv);
  EXPECT_EQ(text, R"({"version":1,"owned":{"keys":[1,3],"values":[false,true]}})");

  Inventory back;
  eng::FromJsonText(text, back);
  back.owned.OnAfterDeserialize();
  EXPECT_EQ(back.owned.size(), 2u);
  EXPECT_TRUE(back.owned.at(3));
  EXPECT_FALSE(back.owned.at(1));
}

}  // namespace
