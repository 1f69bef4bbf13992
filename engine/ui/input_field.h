#pragma once
// A one-line text input field: a click focuses it, typed text (the input snapshot's typed-text channel)
// lands at the end, backspace takes back one character, Enter or a press anywhere else ends the edit. The
// text shows in a Text component; the caret after it is data the renderer draws (FindTextCaret). One field
// is focused at a time.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_notice.h"

namespace eng {

template <class T>
class Fields;

class InputField : public Component, public IPointerClickHandler {
 public:
  ENG_COMPONENT(InputField)

  /// Where the text shows; the field writes its text there on every change and when enabled.
  Ref<Text> textComponent;
  /// The most characters (code points) the text holds; 0 for no limit. Typing past it does nothing.
  int characterLimit = 0;
  Color caretColor{50.0f / 255, 50.0f / 255, 50.0f / 255, 1};
  /// In the text's units.
  float caretWidth = 1;
  /// Blinks per second; 0 or less keeps the caret on.
  float caretBlinkRate = 0.85f;

  const std::string& GetText() const { return text_; }
  /// Cut to `characterLimit`; raises onValueChanged when the text changes.
  void SetText(std::string text);
  /// The same without the notice.
  void SetTextWithoutNotify(std::string text);

  /// Focuses the field (a click does it), ending the edit of the field focused before. Nothing while the
  /// field is inactive or disabled.
  void ActivateInputField();
  /// Ends the edit: raises onEndEdit with the text. Nothing when the field is not focused.
  void DeactivateInputField();
  bool IsFocused() const;
  /// The focused field, or null.
  static InputField* Focused();

  /// After each edit (a character typed or taken back) and each SetText that changes the text.
  UiNotice<const std::string&> onValueChanged;
  /// When the edit ends: Enter, a press outside the field, another field focused, DeactivateInputField.
  /// Disabling, deactivating or destroying the focused field drops its focus without this notice, so no
  /// listener runs while its scene is being torn down.
  UiNotice<const std::string&> onEndEdit;

  /// The caret's rectangle in the text component's own space: `caretWidth` wide, as tall as the last
  /// line, starting where the next character would. Laid out as the renderer lays out the text (same
  /// line breaking, alignment and line spacing). Empty without a text component.
  Rect GetCaretRect() const;
  /// Focused and in the lit half of its blink; each edit starts a blink afresh.
  bool IsCaretVisible() const;

  void OnPointerClick(const PointerEventData& data) override;

  static void DescribeFields(Fields<InputField>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void ShowText();
  /// Whether any press of this frame landed outside the field.
  bool PressedElsewhere() const;
  /// Applies this frame's typed text, up to an Enter.
  void Type(const std::string& typed);
  void DropFocus();

  std::string text_;
  double blinkStart_ = 0;
};

/// A caret to draw after a text.
struct TextCaret {
  /// In the text's own space, as InputField::GetCaretRect.
  Rect rect;
  /// With the text's canvas-group alpha applied.
  Color color;
};

/// The caret the focused field shows after `text`, when `text` is its text component and the caret is lit.
bool FindTextCaret(const Text& text, TextCaret& caret);

}  // namespace eng
