/*
 * Holds a string and answers layout questions by turning it into styled runs and measuring those
 * with the engine's current metrics. Measuring goes through the virtual GetRuns, so a subclass
 * that overrides it is measured by its own runs.
 */
#include "engine/ui/text.h"

#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  OnTextChanged();
}

std::vector<TextRun> Text::GetRuns() const {
  TextRun run;
  run.text = text_;
  run.fontSize = fontSize;
  run.color = color;
  return {std::move(run)};
}

TextMeasure Text::Measure(float wrapWidth) const {
  const std::vector<TextRun> runs = GetRuns();
  return TextMetrics::Current().Measure(runs, wrapWidth, lineSpacing);
}

float Text::GetPreferredWidth() const { return Measure().width; }

float Text::GetPreferredHeight() const {
  const RectTransform* rect = GetRectTransform();
  // A rectangle of zero width also measures unbroken, since only widths above 0 wrap.
  return Measure(wrap && rect ? rect->GetRect().width : 0).height;
}

void Text::DescribeFields(Fields<Text>& f) {
  f.Inherit<Graphic>()
      .Property("text", &Text::GetText, &Text::SetText)("fontSize", &Text::fontSize)("alignment", &Text::alignment)(
          "lineSpacing", &Text::lineSpacing)("wrap", &Text::wrap);
}

}  // namespace eng
