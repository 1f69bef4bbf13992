/*
 * Checks that rich text tags are parsed into styled runs, take no room in the layout, and that
 * changing a RichText tells the listeners of a shared notice. One string passes through several
 * views that must agree: the stripped text, the component's parsed text, its measured size and its
 * list of runs. The notice tests cover who is called, in what order, and how listeners go away, by
 * id or with their owner.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::RichText;
using eng::TextChangedNotice;
using ui_test::Near;

class RichTextTest : public ui_test::UiFixture {
 protected:
  // At size 10 a character is 5 wide, the unit behind the widths expected below.
  RichText* MakeRichText(const std::string& name = "Rich") {
    RichText* t = eng::CreateUiObject(name)->AddComponent<RichText>();
    t->fontSize = 10;
    return t;
  }
};

TEST_F(RichTextTest, TagsTakeNoRoom) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"<b>Go</b>!", "Go!"},
      {"<i>Lap</i> <B>1</B>", "Lap 1"},
      {"<color=#FF0000>red</color> x", "red x"},
      {"<color=\"#00ff0080\">g</color>", "g"},
      {"<size=20>A</size>b", "Ab"},
      {"a<c>b", "a<c>b"},                          // unknown tags are text
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"<color=red>x</color>", "<color=red>x"},    // colours are hex only; the stray closing tag goes
      {"<size=big>x", "<size=big>x"},
      {"<b=1>x", "<b=1>x"},
      {"</b>x<", "x<"},
      {"<b>\xC3\xA9t\xC3\xA9</b>", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::StripRichTextTags(c.text), c.shown);
    RichText* t = MakeRichText();
    t->SetText(c.text);
    EXPECT_EQ(t->GetParsedText(), c.shown);
    // The row with a size tag is left out because its letters are not all 5 wide; the next test
    // measures such a mix.
    if (std::string(c.text).find("size=20") == std::string::npos) {
      EXPECT_TRUE(Near(t->GetPreferredWidth(), 5.0f * static_cast<float>(eng::CountCodePoints(c.shown))));
    }
  }
}

TEST_F(RichTextTest, SizeAndColourTagsStyleTheirRuns) {
  RichText* t = MakeRichText();
  t->color = {1, 1, 1, 0.5f};
  // The A at size 20 is 10 wide and the four letters at size 10 are 5 each, 30 in all.
  t->SetText("<size=20>A</size>b<color=#FF000080>r<color=#00FF00>g</color>r</color>");
  EXPECT_TRUE(Near(t->GetPreferredWidth(), 10 + 5 + 5 + 5 + 5));
  EXPECT_TRUE(Near(t->GetPreferredHeight(), 24));  // as tall as the 20-pixel letter

  const auto runs = t->GetRuns();
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "A");
  EXPECT_EQ(runs[0].fontSize, 20);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].fontSize, 10);
  EXPECT_EQ(runs[1].color, t->color);
  EXPECT_EQ(runs[2].text, "r");
  EXPECT_TRUE(Near(runs[2].color.a, 0.5f * 128.0f / 255.0f, 1e-6f));  // the tag's alpha times the graphic's
  EXPECT_EQ(runs[2].color.r, 1);
  EXPECT_EQ(runs[3].color.g, 1);
  // A colour tag without alpha digits counts as opaque, so the run keeps the graphic's own 0.5.
  EXPECT_EQ(runs[3].color.a, 0.5f);
  EXPECT_EQ(runs[4].color, runs[2].color);  // closing the inner colour goes back to the outer one
}

TEST_F(RichTextTest, BoldAndItalicNest) {
  // Each change of style starts a new run, and the two closing tags side by side leave no empty
  // one between them.
  const auto runs = eng::ParseRichText("<b>a<i>b</i></b>c", eng::TextRun{});
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].bold && !runs[0].italic);
  EXPECT_TRUE(runs[1].bold && runs[1].italic);
  EXPECT_TRUE(!runs[2].bold && !runs[2].italic);
}

class TextChangedNoticeRecorder {
 public:
  std::vector<std::string> heard;
  // Each entry names its listener as well as the text, so the order of calls can be checked. The
  // returned id is what Remove takes.
  std::uint64_t Listen(const eng::Object* owner, const std::string& who) {
    return TextChangedNotice::Add(owner, [this, who](RichText& t) { heard.push_back(who + ":" + t.GetText()); });
  }
};

TEST_F(RichTextTest, ChangingARichTextRaisesTheNotice) {
  TextChangedNoticeRecorder r;
  RichText* a = MakeRichText("A");
  eng::GameObject* owner = eng::CreateGameObject("owner");
  r.Listen(owner, "x");
  const std::uint64_t y = r.Listen(nullptr, "y");

  a->SetText("1");
  a->SetText("1");  // unchanged: no notice
  eng::CreateUiObject("Plain")->AddComponent<eng::Text>()->SetText("plain texts stay quiet");
  EXPECT_EQ(r.heard, (std::vector<std::string>{"x:1", "y:1"}));

  r.heard.clear();
  // Destroying the owner drops its listener without a Remove; the one added with a null owner has
  // to be removed by id.
  eng::DestroyImmediate(owner);
  TextChangedNotice::Remove(y);
  TextChangedNotice::Remove(y);  // twice is harmless
  a->SetText("2");
  EXPECT_TRUE(r.heard.empty());
  EXPECT_EQ(TextChangedNotice::ListenerCount(), 0u);
}

TEST_F(RichTextTest, ListenersMayChangeTheListWhileItIsRaised) {
  TextChangedNoticeRecorder r;
  RichText* t = MakeRichText();
  std::uint64_t first = 0, doomed = 0;
  // The ids are captured by reference, since neither is known yet when this lambda is made: first
  // is assigned when Add returns, and doomed further down.
  first = TextChangedNotice::Add(nullptr, [&](RichText& changed) {
    r.heard.push_back("first:" + changed.GetText());
    TextChangedNotice::Remove(first);  // removes itself while it runs
    TextChangedNotice::Remove(doomed);
    r.Listen(nullptr, "late");
  });
  r.Listen(nullptr, "second");
  doomed = r.Listen(nullptr, "doomed");

  t->SetText("1");
  // "doomed" is removed before its turn comes, so it is skipped in this same raise, while removing
  // the running listener does not make "second" miss its call.
  EXPECT_EQ(r.heard, (std::vector<std::string>{"first:1", "second:1"}));  // "late" waits for the next raise
  r.heard.clear();
  t->SetText("2");
  EXPECT_EQ(r.heard, (std::vector<std::string>{"second:2", "late:2"}));
}

}  // namespace
