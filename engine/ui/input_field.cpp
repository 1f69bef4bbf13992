/*
 * Keeps one field focused at a time and edits its text from the frame's typed characters. Each
 * frame the focused field first looks for a press outside itself, which ends the edit, and
 * otherwise applies the typed text, refreshes the label and tells its listeners. Listeners can
 * change focus or destroy the field, so the code checks its state again after calling them. The
 * caret is computed on request from the label's layout and the time of the last edit.
 */
#include "engine/ui/input_field.h"

#include <cmath>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_lines.h"

namespace eng {
namespace {

Ref<InputField>& FocusedRef() {
  static Ref<InputField> focused;
  return focused;
}
// Clears the focus along with the other registered static state, so that it does not carry over a
// reset.
const bool kReset = StaticResets::Add([] { FocusedRef() = nullptr; });

// Appends one code point as one to four UTF-8 bytes, the lead byte carrying the top bits and each
// later byte six more. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

/// `text` without its last code point; a stray byte counts as one.
void PopCodePoint(std::string& text) {
  if (text.empty()) return;
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const unsigned char lead = static_cast<unsigned char>(text[start]);
  // The length the lead byte promises must match the bytes found, or only the last byte goes. C3
  // A9 is removed whole, while in 61 80 the lead promises one byte but two were found, so just the
  // 80 is dropped.
  const std::size_t expected = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
  text.resize(expected == text.size() - start ? start : text.size() - 1);
}

/// The first `limit` code points of `text` (all of it for a limit of 0 or less).
std::string CutToLimit(std::string text, int limit) {
  if (limit <= 0 || CountCodePoints(text) <= static_cast<std::size_t>(limit)) return text;
  std::string cut;
  const std::u32string points = DecodeUtf8(text);
  for (std::size_t i = 0; i < static_cast<std::size_t>(limit); ++i) AppendUtf8(cut, points[i]);
  return cut;
}

bool IsOnOrBelow(const GameObject* hit, const GameObject* object) {
  for (const GameObject* g = hit; g;) {
    if (g == object) return true;
    const Transform* parent = g->GetTransform() ? g->GetTransform()->GetParent() : nullptr;
    g = parent ? parent->GetGameObject() : nullptr;
  }
  return false;
}

}  // namespace

void InputField::DescribeFields(Fields<InputField>& f) {
  // The limit before the text, so a text in a file is cut to it.
  f("textComponent", &InputField::textComponent)("characterLimit", &InputField::characterLimit)
      .Property("text", &InputField::GetText, &InputField::SetText)("caretColor", &InputField::caretColor)(
          "caretWidth", &InputField::caretWidth)("caretBlinkRate", &InputField::caretBlinkRate);
}

void InputField::SetText(std::string text) {
  text = CutToLimit(std::move(text), characterLimit);
  // Compared after the cut: with a limit of 3 and "abc" held, setting "abcd" changes nothing and
  // raises no notice.
  if (text == text_) return;
  text_ = std::move(text);
  // The label is updated before the notice, so listeners find the field and its label in
  // agreement.
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = CutToLimit(std::move(text), characterLimit);
  ShowText();
}

void InputField::ShowText() {
  if (Text* label = textComponent.Get()) label->SetText(text_);
}

InputField* InputField::Focused() {
  (void)kReset;
  return FocusedRef().Get();
}

bool InputField::IsFocused() const { return Focused() == this; }

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || IsFocused()) return;
  // Ending the other field's edit runs its listeners, which may destroy this field, so the guard
  // is taken first.
  const AliveGuard self(this);
  if (InputField* before = Focused()) before->DeactivateInputField();
  // The other field's listeners may have switched this one off.
  if (!self.Passes() || !IsActiveAndEnabled()) return;
  FocusedRef() = this;
  blinkStart_ = Time::unscaledTime();
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  // Focus is cleared before the notice, so a listener that ends the edit again does nothing, and
  // one that focuses another field has its choice kept.
  FocusedRef() = nullptr;
  onEndEdit.Invoke(text_);
}

void InputField::DropFocus() {
  if (IsFocused()) FocusedRef() = nullptr;
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnEnabled() { ShowText(); }
void InputField::OnDisabled() { DropFocus(); }
void InputField::OnDestroyed() { DropFocus(); }

bool InputField::PressedElsewhere() const {
  std::vector<Vector2> presses;
  if (Input::GetMouseButtonDown()) presses.push_back(Input::MousePosition());
  for (const Touch& t : Input::Touches())
    if (t.phase == TouchPhase::Began) presses.push_back(t.position);
  EventSystem* system = EventSystem::Current();
  for (const Vector2& at : presses) {
    std::vector<UiRaycastResult> hits;
    if (system) system->RaycastAll(at, hits);
    // Only the frontmost hit counts, so a press on a graphic covering the field is outside it,
    // while one on a child of the field is inside. Without a current event system there are no
    // hits and every press is outside.
    if (hits.empty() || !IsOnOrBelow(hits.front().gameObject.Get(), GetGameObject())) return true;
  }
  return false;
}

void InputField::OnFrame() {
  if (!IsFocused()) return;
  if (PressedElsewhere()) {
    // Text typed in the same frame as an outside press is not applied.
    DeactivateInputField();
    return;
  }
  // A copy: a listener may load a scene, which resets the input.
  const std::string typed = Input::InputString();
  if (!typed.empty()) Type(typed);
}

void InputField::Type(const std::string& typed) {
  const AliveGuard self(this);
  for (const char32_t c : DecodeUtf8(typed)) {
    // Tested before every character, because the notice for the one before may have destroyed this
    // field or moved the focus.
    if (!self.Passes() || !IsFocused()) return;
    if (c == U'\n') {
      DeactivateInputField();
      return;
    }
    if (c == U'\b') {
      // Nothing to take back, so there is no notice and the blink is not restarted.
      if (text_.empty()) continue;
      PopCodePoint(text_);
    } else if (c < 0x20 || c == 0x7F) {
      continue;  // a one-line field takes no control characters
    } else if (characterLimit > 0 && CountCodePoints(text_) >= static_cast<std::size_t>(characterLimit)) {
      // Skips just this character, so a later backspace in the same input still works: at a limit
      // of 3, "abc" followed by d and a backspace ends as "ab".
      continue;
    } else {
      AppendUtf8(text_, c);
    }
    blinkStart_ = Time::unscaledTime();
    ShowText();
    onValueChanged.Invoke(text_);
  }
}

Rect InputField::GetCaretRect() const {
  const Text* label = textComponent.Get();
  const RectTransform* rt = label ? label->GetRectTransform() : nullptr;
  if (!rt) return {};
  const Rect rect = rt->GetRect();
  const TextMetrics& metrics = TextMetrics::Current();
  const std::vector<TextRun> runs = label->GetRuns();
  const std::vector<TextChar> chars = CollectTextChars(runs);
  const std::vector<TextLine> lines = BreakTextLines(metrics, chars, label->wrap ? rect.width : 0, true);

  // The block's height and the last line's, as the renderer stacks lines.
  float blockHeight = metrics.LineHeight(label->fontSize), lineHeight = blockHeight;
  // The width of the last line places it for alignment; end is the caret's offset from that line's
  // left edge. With no lines both stay zero and the caret is as tall as the label's own font size
  // asks.
  float lineWidth = 0, end = 0;
  if (!lines.empty()) {
    blockHeight = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      lineHeight = metrics.LineHeight(lines[k].tallest);
      // Line spacing scales every line but the first: two lines of height 20 at spacing 1.5 make a
      // block of 20 + 30 = 50.
      blockHeight += k == 0 ? lineHeight : lineHeight * label->lineSpacing;
    }
    const TextLine& last = lines.back();
    lineWidth = last.width;
    char32_t previous = 0;
    if (!last.chars.empty()) {
      // A placed character starts after its kerning with the one before; its own width follows.
      const PlacedChar& c = last.chars.back();
      end = c.x + metrics.Advance(0, c.codePoint, c.fontSize);
      previous = c.codePoint;
    }
    // Line breaking drops the spaces that end the text, but the caret goes after them.
    std::size_t spaces = chars.size();
    while (spaces > 0 && (chars[spaces - 1].codePoint == U' ' || chars[spaces - 1].codePoint == U'\t')) --spaces;
    // Only end grows here, not lineWidth, so trailing spaces move the caret without shifting an
    // aligned line.
    for (std::size_t i = spaces; i < chars.size(); ++i) {
      end += metrics.Advance(previous, chars[i].codePoint, chars[i].fontSize);
      previous = chars[i].codePoint;
    }
  }
  // The alignment value counts three columns to a row from the top left, so 5 is row 1, column 2:
  // middle right.
  const int anchor = static_cast<int>(label->alignment);
  const int column = anchor % 3, row = anchor / 3;
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + blockHeight * 0.5f;
  if (row == 2) top = rect.yMin() + blockHeight;
  float left = rect.xMin();
  if (column == 1) left = rect.center().x - lineWidth * 0.5f;
  if (column == 2) left = rect.xMax() - lineWidth;
  // Y grows upwards, so the block's bottom is also the bottom of the last line. A block of 50
  // centred in a rectangle from 0 to 100 has its top at 75 and the caret's base at 25.
  return {left + end, top - blockHeight, caretWidth, lineHeight};
}

bool InputField::IsCaretVisible() const {
  if (!IsFocused()) return false;
  if (caretBlinkRate <= 0) return true;
  const double period = 1.0 / caretBlinkRate;
  // Lit for the first half of each period: a rate of 0.5 gives a period of 2 seconds, lit for the
  // first one after an edit.
  return std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5;
}

bool FindTextCaret(const Text& text, TextCaret& caret) {
  const InputField* field = InputField::Focused();
  // On a false return the caller's caret is left untouched.
  if (!field || field->textComponent.Get() != &text || !field->IsCaretVisible()) return false;
  caret.rect = field->GetCaretRect();
  caret.color = field->caretColor;
  caret.color.a *= CanvasGroup::GetGroupAlpha(*text.GetGameObject());
  return true;
}

}  // namespace eng
