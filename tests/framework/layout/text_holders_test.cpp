// Components that follow a text: resizing holders, the centred text-and-icon pair and the mark beside a text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "framework/core/base.h"
#include "framework/layout/layout_groups.h"
#include "framework/layout/text_holders.h"
#include "framework/testing/framework_host.h"
#include "framework/texts/base_text.h"

namespace {

using Grotmar::AlignToText;
using Kestrin::UI::BaseHorizontalLayoutGroup;
using Kestrin::UI::BaseText;
using Kestrin::UI::ResizableTextHolder;
using Kestrin::UI::ResizableTextHolder2;
using Kestrin::UI::ResizableTextHolderMeshText;
using Kestrin::UI::TextWithImage;

// Checks components that react when a text changes: holders that resize their rect, a pair that
// centres a text with an image, and a mark placed beside a text. The base fixture supplies the
// framework host and the Ui factory; the two derived fixtures build their objects in member
// initialisers on top of it. Tests set a string and compare positions with the text's own
// preferred width, so no expectation depends on the measurements of a particular font. References
// must be assigned before the string is set or the mark is activated, since that is when the
// placement happens.
struct Element : Kestrin::Core::Base {
  ENG_COMPONENT(Element)
};

class TextHoldersTest : public ::testing::Test {
 protected:
  // Declared in the base class, so it is already running when the derived fixtures' member
  // initialisers create objects and add components.
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    return o;
  }()};

  // Without a parent the object is created with a null parent transform.
  eng::GameObject* Ui(const char* name, eng::GameObject* parent = nullptr) {
    return eng::CreateUiObject(name, parent ? parent->GetTransform() : nullptr);
  }

  // Runs one sequence for both holder types, each with its matching text type, so the two cannot
  // drift apart in behaviour.
  template <class Holder, class TextType>
  void CheckResizing() {
    eng::GameObject* g = Ui("holder");
    auto* text = g->AddComponent<TextType>();
    auto* holder = g->AddComponent<Holder>();
    holder->text = text;
    holder->additionalSize = 12;
    eng::RectTransform* rect = eng::GetRectTransform(g);

    holder->SetText("Reward x3");
    EXPECT_EQ(text->GetText(), "Reward x3");
    EXPECT_GT(text->GetPreferredWidth(), 0);
    // The width is the text's preferred width plus the extra, read again after each SetText; it is
    // not accumulated from the previous size.
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, text->GetPreferredWidth() + 12);

    // The number overload formats the value, sign included, and resizes just as the string one
    // does.
    holder->SetText(-250);
    EXPECT_EQ(text->GetText(), "-250");
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, text->GetPreferredWidth() + 12);

    holder->SetText("");
    // An empty string has no width, so only the extra 12 remains.
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 12);

    holder->text = nullptr;
    // A lost text reference is reported as an exception instead of leaving the old size in place
    // unnoticed.
    EXPECT_THROW(holder->Resize(), Kestrin::NullReferenceException);
  }
};

TEST_F(TextHoldersTest, HoldersSizeTheirRectToTheTextPlusTheExtra) {
  {
    SCOPED_TRACE("plain text");
    CheckResizing<ResizableTextHolder, eng::Text>();
  }
  {
    SCOPED_TRACE("mesh text");
    CheckResizing<ResizableTextHolderMeshText, eng::RichText>();
  }
}

TEST_F(TextHoldersTest, SecondHolderRelaysOutItsGroup) {
  eng::GameObject* row = Ui("row");
  auto* group = row->AddComponent<BaseHorizontalLayoutGroup>();
  group->align = Kestrin::UI::IBaseLayoutGroup::Align::Left;
  group->spacing = 4;
  eng::GameObject* label = Ui("label", row);
  auto* text = label->AddComponent<eng::Text>();
  auto* holder = label->AddComponent<ResizableTextHolder2>();
  holder->text = text;
  holder->layoutGroup = group;
  eng::GameObject* icon = Ui("icon", row);
  eng::GetRectTransform(icon)->SetSizeDelta({20, 20});
  icon->AddComponent<Element>();
  // Called after both children have their components, because a child without a Base is skipped.
  // The label was created first and so comes first in the row.
  group->FindChildrenElements();
  ASSERT_EQ(group->elements.size(), 2u);

  // UpdateLayout is not called here: the holder's SetText has to trigger it. Going from a short
  // string to a long one shows that the icon is pushed along by the new width.
  for (const char* shown : {"9", "1 250 000"}) {
    SCOPED_TRACE(shown);
    holder->SetText(shown);
    const float tw = text->GetPreferredWidth();
    // With Left alignment the label starts at 0, so its centre is tw / 2. The icon follows after
    // the gap of 4, with its centre 10 further on.
    EXPECT_FLOAT_EQ(eng::GetRectTransform(label)->GetAnchoredPosition().x, tw / 2);
    EXPECT_FLOAT_EQ(eng::GetRectTransform(icon)->GetAnchoredPosition().x, tw + 4 + 10);
  }
}

class TextWithImageTest : public TextHoldersTest {
 protected:
  // These members depend on their order: the label and icon lambdas use pair as their parent, so
  // it must be declared before them.
  eng::GameObject* pair = Ui("pair");
  BaseText* label = [this] {
    eng::GameObject* g = Ui("label", pair);
    g->AddComponent<eng::Text>();
    // The label and icon get different heights, 5 and -5, so the test can tell that centring
    // leaves y alone on both.
    eng::GetRectTransform(g)->SetAnchoredPosition({0, 5});
    return g->AddComponent<BaseText>();
  }();
  Element* icon = [this] {
    eng::GameObject* g = Ui("icon", pair);
    eng::GetRectTransform(g)->SetSizeDelta({20, 30});
    eng::GetRectTransform(g)->SetAnchoredPosition({0, -5});
    return g->AddComponent<Element>();
  }();
  TextWithImage* both = pair->AddComponent<TextWithImage>();
};

TEST_F(TextWithImageTest, CentresThePairWhicheverSideHoldsTheText) {
  struct Case {
    const char* name;
    bool textAtLeft;
  };
  for (const Case& c : {Case{"text at left", true}, Case{"image at left", false}}) {
    SCOPED_TRACE(c.name);
    // Clearing the text makes the component decide the sides again. Without this the second case
    // would keep the first one's result.
    both->text = nullptr;
    // The casts give both branches of the conditional a common type, since a BaseText pointer and
    // an Element pointer do not convert to each other.
    both->leftComponent = c.textAtLeft ? static_cast<Kestrin::Core::Base*>(label) : icon;
    both->rightComponent = c.textAtLeft ? static_cast<Kestrin::Core::Base*>(icon) : label;
    both->distanceBetween = 4;
    both->SetText("Free spin");
    EXPECT_EQ(both->isTextAtLeft, c.textAtLeft);
    EXPECT_EQ(both->GetText(), label);
    EXPECT_EQ(both->image.Get(), icon);
    const float tw = label->GetPreferredWidth();
    ASSERT_GT(tw, 0);
    // The pair spans tw + 4 + 20 and is centred on 0.
    if (c.textAtLeft) {
      // The left edge is at -(tw / 2 + 12), so adding half the text width leaves -12 whatever the
      // string. The icon's centre is 10 inside the right edge: tw / 2 + 12 - 10 = tw / 2 + 2. The
      // swapped case mirrors both values.
      EXPECT_FLOAT_EQ(label->GetAnchoredPositionX(), -12);
      EXPECT_FLOAT_EQ(icon->GetAnchoredPositionX(), tw / 2 + 2);
    } else {
      EXPECT_FLOAT_EQ(icon->GetAnchoredPositionX(), -tw / 2 - 2);
      EXPECT_FLOAT_EQ(label->GetAnchoredPositionX(), 12);
    }
    EXPECT_FLOAT_EQ(label->GetAnchoredPositionY(), 5);
    EXPECT_FLOAT_EQ(icon->GetAnchoredPositionY(), -5);
  }
}

TEST_F(TextWithImageTest, DecidesTheSidesOnlyOnce) {
  both->leftComponent = label;
  both->rightComponent = icon;
  both->SetText("A");
  // Swapping the sides after the first SetText has no effect: the text found then is reused, so
  // the label still receives "AB" and stays on the left.
  both->leftComponent = icon;
  both->rightComponent = label;
  both->SetText("AB");
  EXPECT_TRUE(both->isTextAtLeft);
  EXPECT_EQ(label->GetTextComponent()->GetText(), "AB");
  EXPECT_FLOAT_EQ(label->GetAnchoredPositionX(), -10);  // half of distance 0 + icon 20
}

// With an icon on both sides the search finds no text. The failure leaves the side flag false and
// the text null.
TEST_F(TextWithImageTest, WithoutATextOnEitherSideSettingThrows) {
  both->leftComponent = icon;
  both->rightComponent = icon;
  EXPECT_THROW(both->SetText("x"), Kestrin::NullReferenceException);
  EXPECT_FALSE(both->isTextAtLeft);
  EXPECT_EQ(both->GetText(), nullptr);
}

// Places the mark as a child of the text's object, so its x is measured from the title and half
// the text width reaches either end.
class AlignToTextTest : public TextHoldersTest {
 protected:
  eng::GameObject* title = Ui("title");
  eng::RichText* text = title->AddComponent<eng::RichText>();
  eng::GameObject* markObject = [this] {
    eng::GameObject* g = Ui("mark", title);
    // Deactivated before AlignToText is added, so the component is first enabled when a test
    // activates the object, after its text and alignment have been set.
    g->SetActive(false);
    eng::GetRectTransform(g)->SetAnchoredPosition({0, 6});
    return g;
  }();
  AlignToText* mark = markObject->AddComponent<AlignToText>();

  float MarkX() const { return eng::GetRectTransform(markObject)->GetAnchoredPosition().x; }
};

TEST_F(AlignToTextTest, SitsOffsetBeyondEitherEndOfTheText) {
  text->SetText("Daily bonus");
  // The editor reset fills in the text reference by itself; the text it finds is the one on the
  // parent object.
  mark->OnEditorReset();
  EXPECT_EQ(mark->text.Get(), text);
  mark->offset = 8;
  const float half = text->GetPreferredWidth() / 2;
  ASSERT_GT(half, 0);
  struct Case {
    AlignToText::Align align;
    float x;
  };
  for (const Case& c : {Case{AlignToText::Align::right, half + 8}, Case{AlignToText::Align::left, -(half + 8)}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    mark->align = c.align;
    // Placement happens on activation here, as the text does not change inside the loop.
    // Deactivating at the end lets the next case trigger it again.
    markObject->SetActive(true);
    EXPECT_FLOAT_EQ(MarkX(), c.x);
    EXPECT_FLOAT_EQ(eng::GetRectTransform(markObject)->GetAnchoredPosition().y, 6);
    markObject->SetActive(false);
  }
}

TEST_F(AlignToTextTest, FollowsItsTextOnlyWhileEnabled) {
  mark->text = text;
  mark->align = AlignToText::Align::right;
  eng::RichText* other = Ui("other")->AddComponent<eng::RichText>();
  // The listener count is shared by all texts, so the test compares against the count before
  // activation and not against a fixed number.
  const std::size_t listenersBefore = eng::TextChangedNotice::ListenerCount();

  markObject->SetActive(true);
  EXPECT_TRUE(mark->IsListening());
  EXPECT_EQ(eng::TextChangedNotice::ListenerCount(), listenersBefore + 1);
  text->SetText("Level complete");
  // The offset is left at its default, so the mark sits exactly at the end of the text.
  EXPECT_FLOAT_EQ(MarkX(), text->GetPreferredWidth() / 2);

  // Another text changing leaves the mark alone.
  eng::GetRectTransform(markObject)->SetAnchoredPosition({999, 6});
  // The notice goes out for any changed text, and the mark has to filter by its own. The position
  // 999 cannot come from a layout, so a wrongly handled notice would overwrite it visibly.
  other->SetText("Something else entirely");
  EXPECT_FLOAT_EQ(MarkX(), 999);
  text->SetText("Done");
  EXPECT_FLOAT_EQ(MarkX(), text->GetPreferredWidth() / 2);

  markObject->SetActive(false);
  EXPECT_FALSE(mark->IsListening());
  EXPECT_EQ(eng::TextChangedNotice::ListenerCount(), listenersBefore);
  // Once disabled the mark keeps the position it had for "Done", even though the longer title
  // would move it.
  const float before = MarkX();
  text->SetText("A much longer title than before");
  EXPECT_FLOAT_EQ(MarkX(), before);

  // Enabling catches up with what changed meanwhile.
  markObject->SetActive(true);
  EXPECT_FLOAT_EQ(MarkX(), text->GetPreferredWidth() / 2);
}

// The mark does not look for the parent's text on activation; with no reference assigned, neither
// activation nor a text change moves it or throws.
TEST_F(AlignToTextTest, WithoutATextItStaysPut) {
  markObject->SetActive(true);
  EXPECT_FLOAT_EQ(MarkX(), 0);
  text->SetText("Anything");
  EXPECT_FLOAT_EQ(MarkX(), 0);
}

}  // namespace
