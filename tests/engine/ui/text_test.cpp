/*
 * Checks what a Text reports to layout: its preferred sizes, its runs and its place as an
 * ILayoutElement. Sizes come from the fixed metrics, so they follow from the character count and
 * the font size. The last test covers LayoutElement, which reports plain values set on it instead
 * of measuring.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::Text;
using ui_test::Near;

class TextTest : public ui_test::UiFixture {
 protected:
  // The rectangle is always 50 tall, yet three lines report 72: the preferred height comes from
  // the text, not from the rectangle.
  Text* MakeText(const char* content, float width) {
    auto* rect = MakeRect("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 50});
    Text* t = rect->GetGameObject()->AddComponent<Text>();
    t->fontSize = 20;
    t->SetText(content);
    return t;
  }
};

// The preferred width ignores wrapping, while the preferred height depends on it. At a width of
// 60, "héllo" takes 50 and the second word moves down, giving 2 * 24 = 48, but the width still
// reads 110.
TEST_F(TextTest, PreferredSizesComeFromTheMetrics) {
  struct Case {
    const char* text;
    float rectWidth;
    bool wrap;
    float width, height;
  };
  // Font size 20: 10 per character, lines 24 tall.
  const Case cases[] = {
      {"h\xC3\xA9llo w\xC3\xB6rld", 1000, true, 110, 24},  // 13 bytes, 11 characters
      {"h\xC3\xA9llo w\xC3\xB6rld", 60, true, 110, 48},    // wraps at the rectangle's width
      {"h\xC3\xA9llo w\xC3\xB6rld", 60, false, 110, 24},
      {"one\ntwo\nthree", 1000, true, 50, 72},
      {"", 100, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* t = MakeText(c.text, c.rectWidth);
    t->wrap = c.wrap;
    EXPECT_TRUE(Near(t->GetPreferredWidth(), c.width));
    EXPECT_TRUE(Near(t->GetPreferredHeight(), c.height));
  }
}

// Text does not interpret markup: all nine characters of "<b>Go</b>" count, 9 * 10 = 90, and the
// run keeps the tags.
TEST_F(TextTest, PlainTextCountsTagsAsCharactersAndOneRunCarriesItsStyle) {
  Text* t = MakeText("<b>Go</b>", 1000);
  t->color = {0, 1, 0, 0.5f};
  EXPECT_TRUE(Near(t->GetPreferredWidth(), 90));
  const auto runs = t->GetRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>Go</b>");
  EXPECT_EQ(runs[0].fontSize, 20);
  EXPECT_EQ(runs[0].color, t->color);
  EXPECT_EQ(t->GetComponent<eng::ILayoutElement>(), t);
}

TEST_F(TextTest, ALayoutElementReportsWhatItWasGiven) {
  auto* element = eng::CreateUiObject("E")->AddComponent<eng::LayoutElement>();
  EXPECT_EQ(element->GetPreferredWidth(), -1);  // unset
  element->preferredWidth = 120;
  element->flexibleHeight = 1;
  // Read through the interface, as a layout would, to show that the plain fields reach the virtual
  // getters.
  const eng::ILayoutElement& layout = *element;
  EXPECT_EQ(layout.GetPreferredWidth(), 120);
  EXPECT_EQ(layout.GetFlexibleHeight(), 1);
  EXPECT_EQ(layout.GetLayoutPriority(), 1);
}

}  // namespace
