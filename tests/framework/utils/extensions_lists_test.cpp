/*
 * Pins down the list helpers in Extensions: access and removal at the ends, set-like queries,
 * iteration, conversion to text and printing to the log. Many cases concern the edges, such as
 * empty lists, duplicates, absent elements and a list passed as its own argument. The printing
 * tests need a host, whose collected log entries they read back as lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/extensions.h"

namespace {

using Ints = std::vector<int>;

// Index -3 is read as 0 and index 3 as 2, the last valid one. An empty list has no nearest
// element, so it throws.
TEST(ExtensionsLists, ClampedIndexReadsTheNearestEnd) {
  const Ints list{10, 20, 30};
  EXPECT_EQ(Extensions::GetElementWithClampedIndex(list, -3), 10);
  EXPECT_EQ(Extensions::GetElementWithClampedIndex(list, 3), 30);
  EXPECT_EQ(Extensions::GetElementWithClampedIndex(list, 1), 20);
  EXPECT_THROW(Extensions::GetElementWithClampedIndex(Ints{}, 0), std::out_of_range);
}

TEST(ExtensionsLists, EndsOfAList) {
  Ints list{1, 2, 3, 4};
  Extensions::AddFirst(list, 0);
  Extensions::AddLast(list, 5);
  EXPECT_EQ(list, (Ints{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Extensions::PopFirst(list), 0);
  EXPECT_EQ(Extensions::PopLast(list), 5);
  // The list is {1, 2, 3, 4} again at this point; dropping 1 and then 4 leaves {2, 3}.
  Extensions::RemoveFirst(list);
  EXPECT_EQ(Extensions::RemoveLast(list), 4);
  EXPECT_EQ(list, (Ints{2, 3}));

  Ints empty;
  EXPECT_THROW(Extensions::PopFirst(empty), std::out_of_range);
  EXPECT_THROW(Extensions::PopLast(empty), std::out_of_range);
  EXPECT_THROW(Extensions::RemoveFirst(empty), std::out_of_range);
  EXPECT_THROW(Extensions::RemoveLast(empty), std::out_of_range);
}

// Removing 2 and 3 from {1, 2, 2, 3, 2} takes one of each and ignores the missing 9. To remove
// both remaining 2s the value has to be listed twice, as the second call does.
TEST(ExtensionsLists, RemoveRangeTakesOneOccurrencePerValue) {
  Ints list{1, 2, 2, 3, 2};
  Extensions::RemoveRange(list, Ints{2, 3, 9});
  EXPECT_EQ(list, (Ints{1, 2, 2}));
  Extensions::RemoveRange(list, std::array<int, 2>{2, 2});
  EXPECT_EQ(list, (Ints{1}));
}

// The list is both what is read and what shrinks, so the removal must not lose its place as
// elements disappear.
TEST(ExtensionsLists, RemoveRangeOfTheListItselfEmptiesIt) {
  Ints list{4, 4, 5};
  Extensions::RemoveRange(list, list);
  EXPECT_TRUE(list.empty());
}

TEST(ExtensionsLists, SetLikeQueries) {
  Ints list{1, 2};
  EXPECT_FALSE(Extensions::TryAdd(list, 2));
  EXPECT_TRUE(Extensions::TryAdd(list, 3));
  EXPECT_EQ(list, (Ints{1, 2, 3}));

  EXPECT_TRUE(Extensions::ContainsAll(list, Ints{}));
  // Counts do not matter: the single 3 in the list satisfies both 3s asked for.
  EXPECT_TRUE(Extensions::ContainsAll(list, Ints{3, 1, 3}));
  EXPECT_FALSE(Extensions::ContainsAll(list, Ints{1, 4}));

  // Order and duplicates of the second list are kept, so the missing 5 is reported twice.
  EXPECT_EQ(Extensions::GetNotPresentElements(list, Ints{5, 1, 5, 6}), (Ints{5, 5, 6}));
  EXPECT_TRUE(Extensions::GetNotPresentElements(list, Ints{}).empty());
}

// Unlike RemoveRange, this drops all copies of an unwanted value. Passing the list as its own
// filter must leave it unchanged, duplicates included.
TEST(ExtensionsLists, SaveOnlyElementsRemovesEveryUnwantedCopy) {
  Ints list{7, 1, 7, 2, 7, 3};
  Extensions::SaveOnlyElements(list, Ints{1, 3});
  EXPECT_EQ(list, (Ints{1, 3}));
  Ints same{1, 1};
  Extensions::SaveOnlyElements(same, same);
  EXPECT_EQ(same, (Ints{1, 1}));
}

TEST(ExtensionsLists, SwapExchanges) {
  std::string a = "a", b = "b";
  Extensions::Swap(a, b);
  EXPECT_EQ(a + b, "ba");
}

// The number of parameters the action takes selects the form, with or without the position. For
// the second call 5 * 10 + 0 = 50, 6 * 10 + 1 = 61 and 7 * 10 + 2 = 72.
TEST(ExtensionsLists, ForEachPassesElementsAndPositions) {
  Ints list{5, 6, 7};
  Ints seen;
  Extensions::ForEach(list, [&](int v) { seen.push_back(v); });
  Extensions::ForEach(list, [&](int v, int i) { seen.push_back(v * 10 + i); });
  EXPECT_EQ(seen, (Ints{5, 6, 7, 50, 61, 72}));

  Extensions::ForEach(list, [](int& v) { v = -v; });  // elements may be changed in place
  EXPECT_EQ(list, (Ints{-5, -6, -7}));
}

TEST(ExtensionsLists, ForEachTreatsAnAbsentSourceAsEmptyAndAnEmptyIndexedActionAsNothing) {
  int calls = 0;
  const Ints* absent = nullptr;
  Extensions::ForEach(absent, [&](int) { ++calls; });
  Extensions::ForEach(absent, [&](int, int) { ++calls; });
  EXPECT_EQ(calls, 0);

  const Ints list{1, 2};
  Extensions::ForEach(&list, [&](int v, int i) { calls += v + i; });
  // Values plus positions: (1 + 0) + (2 + 1) = 4.
  EXPECT_EQ(calls, 4);

  // Calling an empty std::function throws std::bad_function_call, so a list with elements shows
  // that the action is never invoked.
  std::function<void(int, int)> none;
  EXPECT_NO_THROW(Extensions::ForEach(list, none));
}

// The generic form writes a comma and a blank after each element, the last one included, and whole
// floats appear without decimals.
TEST(ExtensionsListText, ToKestrinStringForms) {
  EXPECT_EQ(Extensions::ToKestrinString(Ints{1, 2}), "1, 2, ");
  EXPECT_EQ(Extensions::ToKestrinString(Ints{}), "");
  EXPECT_EQ(Extensions::ToKestrinString(std::vector<std::string>{"a", "b"}), "a, b, ");
  EXPECT_EQ(Extensions::ToKestrinString(std::vector<float>{0.5f, -2.0f}), "0.5, -2, ");
  // A list of integer vectors has its own form: joined, nothing after the last.
  EXPECT_EQ(Extensions::ToKestrinString(std::vector<eng::Vector2Int>{{1, 2}, {3, 4}}), "(1, 2), (3, 4)");
  EXPECT_EQ(Extensions::ToKestrinString(std::vector<eng::Vector2Int>{}), "");
  // An array of them takes the generic form.
  EXPECT_EQ(Extensions::ToKestrinString(std::array<eng::Vector2Int, 1>{{{5, 6}}}), "(5, 6), ");
}

class ExtensionsPrintTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;

  // Only entries of type Log are returned, so warnings or errors would not show up as lines.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const auto& e : host.Logs().OfType(eng::LogType::Log)) lines.push_back(e.message);
    return lines;
  }
};

// A null object and an empty optional both print as empty brackets, an object prints its name, and
// an empty list still logs one empty line.
TEST_F(ExtensionsPrintTest, ListIsOneLineWithBracketsAndEmptyOnesForAbsentElements) {
  eng::GameObject* named = eng::CreateGameObject("crate");
  Extensions::Print(std::vector<eng::GameObject*>{named, nullptr});
  Extensions::Print(std::vector<std::optional<int>>{3, std::nullopt});
  Extensions::Print(Ints{});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[crate] [] ", "[3] [] ", ""}));
}

TEST_F(ExtensionsPrintTest, GridPrintsTheSquareRowByRow) {
  Extensions::Print(std::vector<Ints>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1 2 3 ", "4 5 6 ", "7 8 9 "}));
}

// The side comes from the number of elements in all rows: the root of 5 rounds down to 2, so the 3
// in the first row is not printed.
TEST_F(ExtensionsPrintTest, GridSideIsTheWholeRootOfTheCount) {
  Extensions::Print(std::vector<Ints>{{1, 2, 3}, {4, 5}});  // 5 elements: a 2 x 2 square
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1 2 ", "4 5 "}));
}

// Five elements again give a side of 2, but the second row holds only one, so reading its second
// column throws.
TEST_F(ExtensionsPrintTest, GridWithAShortRowFailsCleanly) {
  EXPECT_THROW(Extensions::Print(std::vector<Ints>{{1, 2, 3, 4}, {5}}), std::out_of_range);
}

}  // namespace
