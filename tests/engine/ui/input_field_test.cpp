/*
 * Drives an InputField through simulated clicks, touches, keys and typed text, and checks its
 * text, focus, notices and caret. Input is queued on the driver's source and takes effect when the
 * host steps a frame, which is why the helpers pair the two. Focus is shared by all fields, since
 * InputField::Focused() names at most one, and moving or losing it is what ends an edit. The
 * fixture records the main field's change and end-of-edit notices in two lists, and the tests
 * compare these with the text the field holds and the label shows.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::InputField;
using eng::Key;
using eng::Rect;
using Strings = std::vector<std::string>;
using ui_test::Near;

// On a 1080 x 1920 screen (canvas units are pixels): the field "Name" (300 x 60, in the middle) with its
// label filling it, a second field "Other" below it and a plain image "Elsewhere" above it. Texts measure
// with the fixed metrics: each character 10 wide at size 20, a line 24 tall.
class InputFieldTest : public ui_test::UiFixture {
 protected:
  // The listeners are attached to "Name" alone, so whatever happens in "Other" leaves edits and
  // ends untouched.
  InputFieldTest() {
    eng::Screen::SetSize(1080, 1920);
    canvas = eng::CreateUiObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    field = MakeField("Name", {0, 0});
    other = MakeField("Other", {0, -200});
    MakeRect("Elsewhere", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {300, 100})
        ->GetGameObject()
        ->AddComponent<eng::Image>();
    eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    field->onValueChanged.AddListener([this](const std::string& t) { edits.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
  }

  // The label's anchors span the whole field and its size delta is zero, so it is 300 x 60 like
  // the field. The caret test relies on that for its -150..150 and -30..30 ranges.
  InputField* MakeField(const std::string& name, eng::Vector2 at) {
    auto* rect = MakeRect(name, canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {300, 60});
    rect->GetGameObject()->AddComponent<eng::Image>();
    auto* made = rect->GetGameObject()->AddComponent<InputField>();
    auto* label = MakeRect("Label", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    made->textComponent = label->GetGameObject()->AddComponent<eng::Text>();
    made->textComponent->fontSize = 20;
    return made;
  }

  void Type(const std::string& text) {
    driver.Source().Type(text);
    host.Step();
  }
  // No step follows the release, so it is left for whichever step comes next. Two presses in a row
  // still count as two, because the first release is queued before the second key goes down.
  void Press(Key key) {
    driver.Source().KeyDown(key);
    host.Step();
    driver.Source().KeyUp(key);
  }

  eng::GameObject* canvas = nullptr;
  InputField* field = nullptr;
  InputField* other = nullptr;
  Strings edits;
  Strings ends;
  eng::UiDriver driver{host};
};

TEST_F(InputFieldTest, AClickFocusesItAndTypingEditsTheTextOneNoticeAnEdit) {
  // Text typed without focus is dropped, not kept for later: the list of edits checked below
  // starts with "h".
  Type("ignored");
  EXPECT_EQ(field->GetText(), "") << "not focused yet";
  driver.Click("Name");
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(InputField::Focused(), field);

  Type("h\xC3\xA9");  // "hé"
  EXPECT_EQ(field->GetText(), "h\xC3\xA9");
  EXPECT_EQ(field->textComponent->GetText(), "h\xC3\xA9") << "the label shows it";
  Type("\xF0\x9F\x98\x80");  // one emoji, four bytes
  Press(Key::Backspace);
  Press(Key::Backspace);  // takes the whole "é", not half of it
  // The text is "h" here, so this gives "ha" and "hab"; the tab and the \x01 add no entry.
  Type("a\tb\x01");       // control characters are not text in a one-line field
  Type("\b\b\b\b");       // one more than there is: the extra one is no edit
  EXPECT_EQ(edits, (Strings{"h", "h\xC3\xA9", "h\xC3\xA9\xF0\x9F\x98\x80", "h\xC3\xA9", "h", "ha", "hab", "ha", "h",
                            ""}));
  EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, WaysTheEditEnds) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool ends;
    const char* text;  // after the act
  };
  // In the first row x, the line break and y arrive in a single frame: x is still added, the break
  // ends the edit, and y is lost, leaving "abx".
  const Case cases[] = {
      {"Enter, and what follows it in that frame is not typed", [&] { Type("x\ny"); }, true, "abx"},
      {"a click on another image", [&] { driver.Click("Elsewhere"); }, true, "ab"},
      {"a press on nothing", [&] { driver.ClickAt({100, 100}); }, true, "ab"},
      {"a finger on nothing",
       [&] {
         driver.Source().TouchDown(1, {100, 100});
         host.Step();
         driver.Source().TouchUp(1, {100, 100});
         host.Step();
       },
       true, "ab"},
      {"another field focused", [&] { driver.Click("Other"); }, true, "ab"},
      {"a click on the field's own label keeps it", [&] { driver.Click("Name/Label"); }, false, "ab"},
      {"DeactivateInputField", [&] { field->DeactivateInputField(); }, true, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row that clicks "Other" leaves that field focused, so it is let go before the next row
    // starts.
    other->DeactivateInputField();
    field->SetTextWithoutNotify("ab");
    driver.Click("Name");
    ASSERT_TRUE(field->IsFocused());
    // Cleared only after the click, so that notices from the set-up do not count towards the row.
    ends.clear();
    c.act();
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(field->IsFocused(), !c.ends);
    // An edit that ends gives exactly one notice, carrying the final text.
    EXPECT_EQ(ends, c.ends ? Strings{c.text} : Strings{});
    // Typing once more shows where the focus really is: z is added only if the field kept it.
    Type("z");
    EXPECT_EQ(field->GetText(), c.ends ? std::string(c.text) : std::string(c.text) + "z");
  }
  EXPECT_EQ(InputField::Focused(), nullptr);
}

// Destroying the object has to be the last of the three ways, because each round begins by
// switching the same field back on. After it, only the shared focus and the recorded list are
// looked at, not the field.
TEST_F(InputFieldTest, SwitchingTheFocusedFieldOffDropsTheFocusQuietly) {
  for (const std::function<void()>& off : std::vector<std::function<void()>>{
           [&] { field->SetEnabled(false); }, [&] { field->GetGameObject()->SetActive(false); },
           [&] { host.GetEngine().DestroyImmediate(field->GetGameObject()); }}) {
    field->SetEnabled(true);
    field->GetGameObject()->SetActive(true);
    field->ActivateInputField();
    ASSERT_TRUE(field->IsFocused());
    off();
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_TRUE(ends.empty());
  }
  // Nothing focuses while switched off.
  other->SetEnabled(false);
  other->ActivateInputField();
  EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharacters) {
  field->characterLimit = 3;
  driver.Click("Name");
  // Four characters in six bytes: both é and the a fill the limit of 3, so the b is refused. A
  // limit counted in bytes would already stop within the second é.
  Type("\xC3\xA9\xC3\xA9" "ab");  // "ééab"
  EXPECT_EQ(field->GetText(), "\xC3\xA9\xC3\xA9" "a");
  EXPECT_EQ(edits.size(), 3u) << "what did not fit was no edit";
  field->SetText("wxyz");
  EXPECT_EQ(field->GetText(), "wxy");
  // Zero means no limit, so the z goes in after "wxy". The field is still focused, as SetText does
  // not end the edit.
  field->characterLimit = 0;
  Type("z");
  EXPECT_EQ(field->GetText(), "wxyz");
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyWhenItChangesTheText) {
  field->SetText("Bob");
  field->SetText("Bob");
  // The quiet setter still updates the label; it only leaves out the change notice.
  field->SetTextWithoutNotify("Ann");
  EXPECT_EQ(edits, Strings{"Bob"});
  EXPECT_EQ(field->textComponent->GetText(), "Ann");
  EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, TheCaretStandsWhereTheNextCharacterGoes) {
  // The label's rectangle is x -150..150, y -30..30 in its own space; the caret is 1 wide and a line tall.
  struct Case {
    const char* text;
    eng::TextAnchor alignment;
    Rect caret;
  };
  const Case cases[] = {
      {"", eng::TextAnchor::UpperLeft, {-150, 6, 1, 24}},
      {"abc", eng::TextAnchor::UpperLeft, {-120, 6, 1, 24}},
      {"ab ", eng::TextAnchor::UpperLeft, {-120, 6, 1, 24}},  // after the space
      {"  ", eng::TextAnchor::UpperLeft, {-130, 6, 1, 24}},
      {"abc", eng::TextAnchor::MiddleCenter, {15, -12, 1, 24}},
      {"", eng::TextAnchor::MiddleCenter, {0, -12, 1, 24}},
      {"ab", eng::TextAnchor::LowerRight, {150, -30, 1, 24}},
      {"ab\ncd", eng::TextAnchor::UpperLeft, {-130, -18, 1, 24}},  // on the second line
  };
  // The caret's x is the line's start plus 10 for each character before it: "abc" from the left
  // edge gives -150 + 30 = -120, while centred it starts at -15 and ends at 15. Its y is the
  // bottom of the line, 30 - 24 = 6 for the first and 30 - 48 = -18 for the second. Trailing
  // spaces count, or the caret would stand still while spaces are typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    field->textComponent->alignment = c.alignment;
    field->SetText(c.text);
    EXPECT_TRUE(Near(field->GetCaretRect(), c.caret));
  }
  // Without a label there is nothing to measure, and the answer is an empty rectangle.
  field->textComponent = nullptr;
  EXPECT_TRUE(Near(field->GetCaretRect(), Rect{}));
}

TEST_F(InputFieldTest, TheCaretBlinksAndIsDrawnOnlyForTheFocusedFieldsText) {
  field->caretBlinkRate = 1;  // lit for half a second, dark for half a second
  eng::TextCaret caret;
  EXPECT_FALSE(field->IsCaretVisible());
  EXPECT_FALSE(eng::FindTextCaret(*field->textComponent, caret));
  driver.Click("Name");
  EXPECT_TRUE(field->IsCaretVisible());
  ASSERT_TRUE(eng::FindTextCaret(*field->textComponent, caret));
  EXPECT_TRUE(Near(caret.rect, field->GetCaretRect()));
  EXPECT_FALSE(eng::FindTextCaret(*other->textComponent, caret)) << "not the focused field's text";

  // Half a second after the click the lit half of the one-second cycle is over, and FindTextCaret
  // stops reporting a caret too.
  host.AdvanceSeconds(0.5f);
  EXPECT_FALSE(field->IsCaretVisible());
  EXPECT_FALSE(eng::FindTextCaret(*field->textComponent, caret));
  Type("a");
  EXPECT_TRUE(field->IsCaretVisible()) << "an edit lights it again";

  // The caret fades with the field's canvas groups.
  canvas->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
  ASSERT_TRUE(eng::FindTextCaret(*field->textComponent, caret));
  EXPECT_TRUE(Near(caret.color.a, 0.5f));

  field->caretBlinkRate = 0;
  // At the earlier rate of 1, a point 0.7 seconds after the last edit would fall in the dark half,
  // so a lit caret here shows that rate 0 turns blinking off.
  host.AdvanceSeconds(0.7f);
  EXPECT_TRUE(field->IsCaretVisible()) << "no blinking";
}

}  // namespace
