/*
 * Checks how texts are measured and cut by code point, how rich text is cut without splitting its
 * tags, and how integers become decimal text. The expected values come from tables, and the
 * results are also compared with the engine's own code point count and tag stripping, because a
 * reveal has to agree with what is drawn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text_metrics.h"
#include "framework/texts/text_characters.h"

namespace {

using Kestrin::UI::CharacterPrefix;
using Kestrin::UI::CountCharacters;
using Kestrin::UI::CountShownCharacters;
using Kestrin::UI::DecimalText;
using Kestrin::UI::ShownPrefix;

TEST(TextCharactersTest, CountsAndCutsByCodePoint) {
  struct Case {
    const char* name;
    std::string text;
    // The count covers the whole text, while cut is the number of characters that prefix keeps.
    std::size_t count;
    std::size_t cut;
    std::string prefix;
  };
  // Bytes that form no valid character count one each: the two bytes of a cut-off three-byte
  // sequence count 2, and an encoded surrogate counts 3. The literal for the stray byte is split
  // because the hex escape would otherwise swallow the b.
  const Case cases[] = {
      {"ascii", "Go!", 3, 2, "Go"},
      {"two-byte", "h\xC3\xA9llo", 5, 2, "h\xC3\xA9"},
      {"three-byte", "\xE6\x97\xA5\xE6\x9C\xAC", 2, 1, "\xE6\x97\xA5"},
      {"four-byte", "a\xF0\x9F\x8F\x81z", 3, 2, "a\xF0\x9F\x8F\x81"},
      {"stray byte counts once", "a\xFF" "b", 3, 2, "a\xFF"},
      {"cut-off sequence counts per byte", "\xE6\x97", 2, 1, "\xE6"},
      {"surrogate encoding is not one character", "\xED\xA0\x80", 3, 1, "\xED"},
      {"cut past the end keeps all", "ab", 2, 9, "ab"},
      {"cut at zero", "ab", 2, 0, ""},
      {"empty", "", 0, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountCharacters(c.text), c.count);
    // The reveal must count exactly as the text measures, or its steps and the drawn characters drift apart.
    EXPECT_EQ(CountCharacters(c.text), eng::CountCodePoints(c.text));
    EXPECT_EQ(CharacterPrefix(c.text, c.cut), c.prefix);
  }
}

TEST(TextCharactersTest, ShownPrefixKeepsTagsWhole) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t shown;
    std::string prefix;
  };
  // Recognised tags cost nothing and come along with the character before them: one character of
  // "<b>Hi</b>" gives "<b>H", and two give the closing tag as well. An unknown tag is counted
  // letter by letter, so two characters of "a<foo>b" are "a<".
  const Case cases[] = {
      {"opening tag comes before the first character", "<b>Hi</b>", 0, "<b>"},
      {"one character", "<b>Hi</b>", 1, "<b>H"},
      {"closing tag comes with the last character", "<b>Hi</b>", 2, "<b>Hi</b>"},
      {"colour tag", "<color=#FF0000>Go</color>!", 2, "<color=#FF0000>Go</color>"},
      {"quoted colour with alpha", "<color=\"#11223344\">A</color>B", 1, "<color=\"#11223344\">A</color>"},
      {"size tag", "x<size=20>y</size>", 1, "x<size=20>"},
      {"tag names ignore case", "<B>a</B>b", 1, "<B>a</B>"},
      {"unknown tag is text", "a<foo>b", 2, "a<"},
      {"lone bracket is text", "1 < 2", 3, "1 <"},
      {"code points inside tags", "<i>\xE6\x97\xA5\xE6\x9C\xAC</i>", 1, "<i>\xE6\x97\xA5"},
      {"more than there is", "<b>a</b>", 5, "<b>a</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownPrefix(c.text, c.shown), c.prefix);
  }
}

TEST(TextCharactersTest, ShownPrefixShowsWhatTheReaderWouldSeeAtEveryStep) {
  const std::vector<std::string> texts = {
      "<b>Hi</b> there", "<color=#00FF00>\xD0\x9F\xD1\x80\xD0\xB8</color>!", "a<foo>b</b>c", "<<b>x</b>>",
      "<size=12><i>nested</i></size> end", "plain", "", "</b>closing first",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // The engine's stripped text is what a reader sees, and it serves as the independent measure
    // for every cut below.
    const std::string seen = eng::StripRichTextTags(text);
    const std::size_t total = CountShownCharacters(text);
    EXPECT_EQ(total, eng::CountCodePoints(seen));
    // The loop includes both ends. "<b>Hi</b> there" shows 8 characters, so it is checked at 0 to
    // 8.
    for (std::size_t k = 0; k <= total; ++k) {
      const std::string prefix = ShownPrefix(text, k);
      EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << "not a prefix at " << k;
      EXPECT_EQ(eng::StripRichTextTags(prefix), CharacterPrefix(seen, k)) << "at " << k;
    }
    // At the full count the trailing tags must be there too, so the cut gives back the source text
    // byte for byte.
    EXPECT_EQ(ShownPrefix(text, total), text);
  }
}

TEST(TextCharactersTest, DecimalText) {
  struct Case {
    int value;
    const char* text;
  };
  // INT_MIN has no positive counterpart in an int, so a conversion that negates the value first
  // would overflow on it.
  for (const Case& c : {Case{-5, "-5"}, Case{0, "0"}, Case{42, "42"}, Case{INT_MAX, "2147483647"},
                        Case{INT_MIN, "-2147483648"}}) {
    EXPECT_EQ(DecimalText(c.value), c.text);
  }
}

}  // namespace
