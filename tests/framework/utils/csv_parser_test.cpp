#include "framework/utils/csv_parser.h"

#include <gtest/gtest.h>

#include <random>
// GCC 12 sees uninitialised members inside std::regex's own state machine under the sanitizers; the
// reference splitter below is the only regex user.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <string>
#include <vector>

namespace {

using Kestrin::Utils::CSVParser;
using Fields = std::vector<std::string>;

struct ParseCase {
  const char* name;
  std::string text;
  Fields fields;
};

TEST(CSVParser, SplitsAtCommasFollowedByAnEvenNumberOfQuotes) {
  const ParseCase cases[] = {
      {"plain", "a,b,c", {"a", "b", "c"}},
      {"quoted comma stays in its field", R"(a,"b,c",d)", {"a", R"("b,c")", "d"}},
      {"blanks and quotes are kept", R"( a , "b" ,c )", {" a ", R"( "b" )", "c "}},
      {"doubled quotes are not unescaped", R"("say ""hi"", ok",x)", {R"("say ""hi"", ok")", "x"}},
      {"empty text is one empty field", "", {""}},
      {"empty fields are kept", ",a,,", {"", "a", "", ""}},
      {"only quotes", R"("","")", {R"("")", R"("")"}},
      // One quote in all: a comma before it sees an odd count and does not split, one after it does.
      {"unbalanced: lone quote", R"(a,"b,c)", {R"(a,"b)", "c"}},
      // Three quotes: the comma inside the first pair sees two after it, so it splits there.
      {"unbalanced: odd count overall", R"("a,b",c,"d)", {R"("a)", R"(b",c,"d)"}},
      {"unbalanced: trailing quote", "a,b\"", {"a,b\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSVParser::Parse(c.text), c.fields) << c.name;
}

// The rule as content was first written against it, kept here only as the reference.
Fields RegexSplit(const std::string& text) {
  static const std::regex kComma(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
  Fields out;
  std::size_t start = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kComma); it != std::sregex_iterator(); ++it) {
    const auto at = static_cast<std::size_t>(it->position());
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

TEST(CSVParser, MatchesTheLookAheadRuleOnRandomLines) {
  std::mt19937 random(7);
  const char alphabet[] = {'a', ',', '"', ' ', 'b', ','};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int length = static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) text += alphabet[random() % sizeof alphabet];
    ASSERT_EQ(CSVParser::Parse(text), RegexSplit(text)) << "text: [" << text << "]";
  }
}

TEST(CSVParser, LongLineIsFine) {
  // A regex with look-ahead recurses per character on some libraries; the scanner must not care.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "\"x,y\",";
  const Fields fields = CSVParser::Parse(text);
  ASSERT_EQ(fields.size(), 200001u);
  EXPECT_EQ(fields[0], "\"x,y\"");
  EXPECT_EQ(fields.back(), "");
}

}  // namespace
