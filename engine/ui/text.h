#pragma once
// A UI text: a string drawn inside the object's rectangle with one font size, alignment and line spacing.
// Sizes come from the engine's current text metrics, so layouts work the same with and without a window.
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text_metrics.h"

namespace eng {

/// Where the block of lines sits in the rectangle. Content writes it as an integer, in the order listed.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic, public ILayoutElement {
 public:
  ENG_COMPONENT(Text)

  /// In pixels of the canvas (canvas units).
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Multiplies the distance between lines.
  float lineSpacing = 1;
  /// Lines break to fit the rectangle's width; when off each line is as long as its text.
  bool wrap = true;

  /// UTF-8.
  const std::string& GetText() const { return text_; }
  /// Setting the text it already has does nothing.
  void SetText(std::string text);

  /// The text in styled runs, as it is measured and drawn. Plain text is one run with the font size and the
  /// graphic's colour; tags mean nothing to it.
  virtual std::vector<TextRun> GetRuns() const;
  /// Measured with TextMetrics::Current(); lines break at `wrapWidth` when it is above 0.
  TextMeasure Measure(float wrapWidth = 0) const;
  /// The width the text needs without wrapping; wider than the rectangle is allowed.
  float GetPreferredWidth() const override;
  /// The height of the text broken to the rectangle's width (unbroken when wrap is off or there is no rect).
  float GetPreferredHeight() const override;
  float GetMinWidth() const override { return 0; }
  float GetFlexibleWidth() const override { return -1; }
  float GetMinHeight() const override { return 0; }
  float GetFlexibleHeight() const override { return -1; }
  int GetLayoutPriority() const override { return 0; }

  static void DescribeFields(Fields<Text>& f);

 protected:
  /// Runs after every change of the text, before SetText returns.
  virtual void OnTextChanged() {}

 private:
  std::string text_;
};

}  // namespace eng
