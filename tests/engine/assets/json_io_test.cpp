/*
 * Checks how described types are written to JSON text and read back. One record with a field of
 * each supported kind is filled, written, compared with a fixed text and read again. The reading
 * tests then cover missing, unknown, mistyped and repeated fields, and the file and field path
 * that errors carry. Small types at the end cover inherited fields, fields reached through
 * accessors, and a name that is declared twice.
 */
#include "engine/assets/fields.h"
#include "engine/assets/json_io.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The one-byte base type sets the range the reader accepts, so 300 is refused with "from 0 to
// 255". The gap between 0 and 7 shows that the number is stored and not the position in the list.
enum class Mood : std::uint8_t { Calm = 0, Angry = 7 };

// Must stay an aggregate, because Filled sets it with lists such as {5, "x"}.
struct Inner {
  int a = 0;
  std::string label;
  static void DescribeFields(eng::Fields<Inner>& f) { f("a", &Inner::a)("label", &Inner::label); }
};

struct EveryKind {
  bool flag = false;
  int count = 0;
  std::int64_t big = 0;
  std::uint32_t small = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Mood mood = Mood::Calm;
  eng::Vector2 v2;
  eng::Vector3 v3;
  eng::Vector4 v4;
  eng::Vector2Int i2;
  eng::Vector3Int i3;
  eng::Quaternion rot;
  eng::Color tint;
  eng::Rect area;
  Inner inner;
  std::vector<int> steps;
  std::vector<Inner> inners;
  std::array<float, 3> triple{};
  std::vector<std::vector<int>> grid;
  eng::AnimationCurve curve;

  // The order of these calls is the order in the written text and in the "it has flag, count, big"
  // list of the unknown field message. A new field therefore needs a value in Filled and its place
  // in kFilledText.
  static void DescribeFields(eng::Fields<EveryKind>& f) {
    f("flag", &EveryKind::flag)("count", &EveryKind::count)("big", &EveryKind::big)("small", &EveryKind::small)(
        "ratio", &EveryKind::ratio)("precise", &EveryKind::precise)("text", &EveryKind::text)("mood", &EveryKind::mood)(
        "v2", &EveryKind::v2)("v3", &EveryKind::v3)("v4", &EveryKind::v4)("i2", &EveryKind::i2)("i3", &EveryKind::i3)(
        "rot", &EveryKind::rot)("tint", &EveryKind::tint)("area", &EveryKind::area)("inner", &EveryKind::inner)(
        "steps", &EveryKind::steps)("inners", &EveryKind::inners)("triple", &EveryKind::triple)(
        "grid", &EveryKind::grid)("curve", &EveryKind::curve);
  }
};

EveryKind Filled() {
  EveryKind k;
  k.flag = true;
  k.count = -42;
  k.big = 9007199254740993;  // 2^53 + 1: lost if integers went through a double
  // Above the largest signed 32-bit value, 2147483647, so it would come out wrong if it passed
  // through an int.
  k.small = 4000000000u;
  // The float and the double below must both be written as 0.1. Widening the float to a double
  // first would give 0.10000000149011612.
  k.ratio = 0.1f;
  k.precise = 0.1;
  k.text = "tab\t\"q\"";
  k.mood = Mood::Angry;
  k.v2 = {1.5f, -2};
  k.v3 = {0, 1e-7f, 3.4028235e38f};
  k.v4 = {1, 2, 3, 4};
  k.i2 = {-1, 2};
  k.i3 = {1, 2, 3};
  k.rot = {0, 0.70710677f, 0, 0.70710677f};
  k.tint = {1, 0.5f, 0.25f, 1};
  k.area = {0, 0, 1920, 1080};
  k.inner = {5, "x"};
  k.steps = {1, 2, 3};
  k.inners = {{1, "a"}, {2, "b"}};
  k.triple = {0.1f, 0.2f, 0.3f};
  // The empty row in the middle must survive as [] and not be dropped, which would move the last
  // row up.
  k.grid = {{1}, {}, {2, 3}};
  k.curve = eng::AnimationCurve({eng::Keyframe{0, 0, 0, 0}, eng::Keyframe{1, 1, 0, 0}});
  return k;
}

// Declaration order, compact, shortest floats, enums as integers, nested records and containers.
const char* const kFilledText =
    R"({"flag":true,"count":-42,"big":9007199254740993,"small":4000000000,"ratio":0.1,"precise":0.1,)"
    R"("text":"tab\t\"q\"","mood":7,"v2":{"x":1.5,"y":-2.0},"v3":{"x":0.0,"y":1e-07,"z":3.4028235e+38},)"
    R"("v4":{"x":1.0,"y":2.0,"z":3.0,"w":4.0},"i2":{"x":-1,"y":2},"i3":{"x":1,"y":2,"z":3},)"
    R"("rot":{"x":0.0,"y":0.70710677,"z":0.0,"w":0.70710677},"tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},)"
    R"("area":{"x":0.0,"y":0.0,"width":1920.0,"height":1080.0},"inner":{"a":5,"label":"x"},"steps":[1,2,3],)"
    R"("inners":[{"a":1,"label":"a"},{"a":2,"label":"b"}],"triple":[0.1,0.2,0.3],"grid":[[1],[],[2,3]],)"
    R"("curve":{"keys":[{"time":0.0,"value":0.0,"inTangent":0.0,"outTangent":0.0},)"
    R"({"time":1.0,"value":1.0,"inTangent":0.0,"outTangent":0.0}]}})";

TEST(JsonRoundTrip, EveryFieldKindWritesExactTextAndReadsBack) {
  EXPECT_EQ(eng::ToJsonText(Filled()), kFilledText);

  EveryKind back;
  eng::FromJsonText(kFilledText, back);
  // Writing the value again compares all the fields at once. The checks that follow look at the
  // members directly, since an error made the same way in reading and writing could cancel out in
  // the text.
  EXPECT_EQ(eng::ToJsonText(back), kFilledText);
  EXPECT_EQ(back.big, 9007199254740993);
  EXPECT_EQ(back.small, 4000000000u);
  EXPECT_EQ(back.mood, Mood::Angry);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.ratio), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_EQ(back.v3.z, 3.4028235e38f);
  ASSERT_EQ(back.inners.size(), 2u);
  EXPECT_EQ(back.inners[1].label, "b");
  ASSERT_EQ(back.grid.size(), 3u);
  EXPECT_TRUE(back.grid[1].empty());
  ASSERT_EQ(back.curve.Length(), 2);
  EXPECT_EQ(back.curve[1].value, 1.0f);
}

TEST(JsonRoundTrip, FloatsAreShortestTextThatReadsBackBitForBit) {
  struct Case {
    float value;
    const char* text;
  };
  // The values sit at the edges of float: 1e-45 reads as the smallest value above zero,
  // 3.4028235e38 is the largest finite one, and 16777216 is 2^24, beyond which not every integer
  // can be held.
  const Case cases[] = {
      {0.1f, "0.1"},           {1e-7f, "1e-07"},        {3.4028235e38f, "3.4028235e+38"}, {1.0f, "1.0"},
      {-0.0f, "-0.0"},         {123456.79f, "123456.79"}, {1e-45f, "1e-45"},              {16777216.0f, "16777216.0"},
      {0.3f, "0.3"},           {2.5e-3f, "0.0025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::ToJsonText(c.value), c.text);
    // Starts at a value that no case uses, so a read that stores nothing is noticed.
    float back = 42;
    eng::FromJsonText(c.text, back);
    // Compares bits because -0.0f == 0.0f is true, and a lost sign would otherwise pass.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value));
  }
}

TEST(JsonRead, MissingFieldsKeepTheirValues) {
  EveryKind k = Filled();
  // Keeping values works at each depth. The "inner" object gives only a label, so a stays 5, and
  // "v3" gives only x, so y stays 1e-07.
  eng::FromJsonText(R"({"count":3,"inner":{"label":"y"},"v3":{"x":2}})", k);
  EXPECT_EQ(k.count, 3);
  EXPECT_EQ(k.inner.a, 5);
  EXPECT_EQ(k.inner.label, "y");
  EXPECT_EQ(k.v3.x, 2.0f);
  EXPECT_EQ(k.v3.y, 1e-7f);
  EXPECT_EQ(k.steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(k.text, "tab\t\"q\"");
}

TEST(JsonRead, UnknownFieldsFailForContentAndAreSkippedForStoredValues) {
  // Has one unknown key at the top and one inside "inner". The strict read reports "gone", the
  // first it meets; the lenient read must also skip "old", so the option has to reach nested
  // records.
  const char* text = R"({"gone":1,"count":3,"inner":{"old":true,"a":4}})";
  EveryKind content;
  try {
    eng::ReadContext ctx("Settings/x.json");
    eng::FromJsonText(text, content, ctx);
    FAIL() << "an unknown field passed";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Field(), "gone");
    EXPECT_NE(e.Problem().find("unknown field of EveryKind (it has flag, count, big"), std::string::npos) << e.what();
  }

  EveryKind stored;
  eng::FromJsonText(text, stored, eng::ReadOptions{.allowUnknownFields = true});
  EXPECT_EQ(stored.count, 3);
  EXPECT_EQ(stored.inner.a, 4);
}

TEST(JsonRead, WrongTypesNameFileFieldAndExpectation) {
  struct Case {
    const char* text;
    const char* field;
    const char* problem;
  };
  // The limits in a message come from the type of the field: 3000000000 is too large for the int
  // but would fit the unsigned field, and 1e39 fits a double but not a float. Paths join names
  // with dots and indexes with brackets, and an error in the outermost value has an empty path.
  const Case cases[] = {
      {R"({"count":"abc"})", "count", R"(expected an integer, got "abc")"},
      {R"({"count":2.5})", "count", "expected an integer, got 2.5"},
      {R"({"count":3000000000})", "count", "expected an integer from -2147483648 to 2147483647, got 3000000000"},
      {R"({"small":-1})", "small", "expected an integer from 0 to 4294967295, got -1"},
      {R"({"mood":300})", "mood", "expected an integer from 0 to 255, got 300"},
      {R"({"ratio":1e39})", "ratio", "expected a number within float range, got 1e+39"},
      {R"({"ratio":"1"})", "ratio", R"(expected a number, got "1")"},
      {R"({"flag":1})", "flag", "expected true or false, got 1"},
      {R"({"text":null})", "text", "expected a string, got null"},
      {R"({"v3":{"x":"1"}})", "v3.x", R"(expected a number, got "1")"},
      {R"({"inners":[{"a":1},{"a":"b"}]})", "inners[1].a", R"(expected an integer, got "b")"},
      {R"({"triple":[1,2]})", "triple", "expected an array of 3 elements, got [1,2]"},
      {R"({"grid":[[1],["x"]]})", "grid[1][0]", R"(expected an integer, got "x")"},
      {R"({"steps":{}})", "steps", "expected an array, got {}"},
      {R"({"inner":5})", "inner", "expected an object with the fields of Inner, got 5"},
      {R"({"inner":{"lable":"x"}})", "inner.lable", "unknown field of Inner (it has a, label)"},
      {"[1]", "", "expected an object with the fields of EveryKind, got [1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh record for each case, so that a partly finished read cannot affect the next one.
    EveryKind k;
    eng::ReadContext ctx("content/resources/Settings/Game.json");
    try {
      eng::FromJsonText(c.text, k, ctx);
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.File(), "content/resources/Settings/Game.json");
      EXPECT_EQ(e.Field(), c.field);
      EXPECT_EQ(e.Problem(), c.problem);
    }
  }
}

TEST(JsonRead, MessageReadsFileFieldAndExpectation) {
  struct Game {
    EveryKind rewards;
    static void DescribeFields(eng::Fields<Game>& f) { f("rewards", &Game::rewards); }
  } game;
  eng::ReadContext ctx("content/resources/Settings/Game.json");
  try {
    eng::FromJsonText(R"({"rewards":{"count":"abc"}})", game, ctx);
    FAIL();
  } catch (const eng::ContentError& e) {
    // Fixes the full text that people see: the file, the quoted field path, then the problem. The
    // other tests compare these parts one by one.
    EXPECT_STREQ(e.what(), R"(content/resources/Settings/Game.json: field "rewards.count": expected an integer, got "abc")");
  }
}

TEST(JsonRead, MalformedTextAndRepeatedKeysAreContentErrors) {
  EveryKind k;
  eng::ReadContext ctx("a.json");
  try {
    eng::FromJsonText("{\n  \"count\": 1,\n  \"flag\": }", k, ctx);
    FAIL();
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.File(), "a.json");
    EXPECT_NE(e.Problem().find("malformed JSON"), std::string::npos) << e.what();
    // The stray brace is the place reported: on the third line it comes after two spaces, the
    // quoted key, a colon and a space, which makes column 11. Line breaks in the text must
    // therefore be counted.
    EXPECT_NE(e.Problem().find("line 3, column 11"), std::string::npos) << e.what();
    // The JSON library starts its own messages with this tag, which must not reach the reader of
    // the error.
    EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
  }
  try {
    eng::FromJsonText(R"({"inners":[{"a":1},{"a":2,"label":"x","a":3}]})", k, ctx);
    FAIL();
  } catch (const eng::ContentError& e) {
    // The first element also has an "a", but keys are compared only within one object, so the
    // repeat is reported in the second element.
    EXPECT_EQ(e.Field(), "inners[1].a");
    EXPECT_NE(e.Problem().find("given twice"), std::string::npos);
  }
}

struct Point {
  int x = 0;
  static void DescribeFields(eng::Fields<Point>& f) { f("x", &Point::x); }
};
// Inherit comes before the type's own field in the chain, which is why x is written ahead of name.
struct Named : Point {
  std::string name;
  static void DescribeFields(eng::Fields<Named>& f) { f.Inherit<Point>()("name", &Named::name); }
};
class Boxed {
 public:
  int Get() const { return value_; }
  // Doubles the value so that a test can tell a call of the setter from a direct write to the
  // member.
  void Set(int v) { value_ = v * 2; }
  static void DescribeFields(eng::Fields<Boxed>& f) { f.Property("value", &Boxed::Get, &Boxed::Set); }

 private:
  int value_ = 0;
};
// Gives two members the same name on purpose. This compiles, and the clash shows only when the
// description is built.
struct Twice {
  int a = 0, b = 0;
  static void DescribeFields(eng::Fields<Twice>& f) { f("a", &Twice::a)("a", &Twice::b); }
};

TEST(JsonFields, InheritedFieldsComeFirstAndPropertiesGoThroughTheirAccessors) {
  Named n;
  n.x = 3;
  n.name = "n";
  EXPECT_EQ(eng::ToJsonText(n), R"({"x":3,"name":"n"})");
  Named back;
  // The keys arrive in the opposite order to the declaration, so reading must match by name and
  // not by position.
  eng::FromJsonText(R"({"name":"m","x":4})", back);
  EXPECT_EQ(back.x, 4);
  EXPECT_EQ(back.name, "m");

  Boxed b;
  eng::FromJsonText(R"({"value":5})", b);
  EXPECT_EQ(b.Get(), 10);  // the setter ran
  // The getter adds nothing, so the doubled value is written. Reading this text back would double
  // it again, to 20.
  EXPECT_EQ(eng::ToJsonText(b), R"({"value":10})");
}

// Throws a logic_error and not a ContentError, because the mistake lies in the type's code and no
// content file could cause or cure it.
TEST(JsonFields, ADuplicateFieldNameIsAProgrammingError) { EXPECT_THROW(eng::FieldsOf<Twice>(), std::logic_error); }

}  // namespace
