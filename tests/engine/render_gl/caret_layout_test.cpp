// The text field's caret is placed by the UI and the text by the renderer; they must agree, or the bar
// drifts off the end of the text (kerning, centring, wrapped lines).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/render/gl/text_layout.h"
#include "engine/testing/test_host.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using eng::TextAnchor;

// Lays out the same text twice and compares the results: an input field reports its caret
// rectangle, while the layout function is called directly on the runs of the field's label. Four
// texts under three anchors give twelve cases, all reusing one object, so each pass sets both
// anchor and text before measuring.
TEST(CaretLayout, TheCaretStartsWhereTheDrawnTextEnds) {
  eng::RegisterUiTypes();
  eng::TestHost host;
  const std::shared_ptr<const eng::TextMetrics> font =
      eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates());
  ASSERT_TRUE(font) << "no font to measure with";
  // The same font object is made current here and passed to the layout below, so a mismatch cannot
  // come from differing fonts.
  eng::TextMetrics::SetCurrent(font);

  auto* object = eng::CreateUiObject("Field");
  eng::GetRectTransform(object)->SetSizeDelta({120, 200});
  auto* field = object->AddComponent<eng::InputField>();
  auto* label = object->AddComponent<eng::Text>();
  field->textComponent = label;
  label->fontSize = 23;
  label->lineSpacing = 1.5f;

  const char* texts[] = {"AVAVAV", "To Wa.", "Several words that wrap onto more lines", "two\nLines"};
  const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
  for (const char* text : texts)
    for (TextAnchor anchor : anchors) {
      SCOPED_TRACE(testing::Message() << '"' << text << "\" anchor " << static_cast<int>(anchor));
      label->alignment = anchor;
      // The text enters through the field but is read back from the label's runs.
      field->SetText(text);
      const eng::Rect rect = eng::GetRectTransform(object)->GetRect();
      const auto runs = label->GetRuns();
      const eng::TextLayout layout =
          eng::LayOutText(*font, runs, rect, anchor, rect.width, label->lineSpacing, 0.8f, 0.2f);
      // Stops here on an empty layout, since back() needs at least one glyph.
      ASSERT_FALSE(layout.glyphs.empty());
      const eng::LaidOutGlyph& last = layout.glyphs.back();
      const eng::Rect caret = field->GetCaretRect();
      EXPECT_NEAR(caret.x, last.x + font->Advance(0, last.codePoint, last.fontSize), 1e-3f);
      // The bar spans the last line, baseline included.
      EXPECT_LT(caret.yMin(), last.baseline);
      EXPECT_GT(caret.yMax(), last.baseline);
      // The expected height leaves out the 1.5 line spacing.
      EXPECT_NEAR(caret.height, font->LineHeight(label->fontSize), 1e-3f);
    }
}

}  // namespace
