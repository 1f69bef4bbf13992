// What BaseText and BaseMeshText share: the lazy look-up, setting, colouring and fading.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "framework/testing/framework_host.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/texts/base_text.h"

namespace {

// Opens the cache so the tests can see when the look-up happens.
template <class Component>
struct Probe : Component {
  ENG_COMPONENT(Probe)
  bool Cached() const { return this->cachedTextComponent.IsAlive(); }
};

// Pairs a text component of the framework with the engine text it drives, so that each typed test
// runs once for either pair.
template <class Component, class TextType>
struct Kind {
  using Texts = Probe<Component>;
  using Text = TextType;
};

template <class K>
class TextComponentsTest : public ::testing::Test {
 protected:
  using Texts = typename K::Texts;
  using Text = typename K::Text;

  // Members are initialised in the order they are declared. The host has to come first because the
  // object and its components are created in it, and the lambda allows an option to be set within
  // the initialiser.
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;  // linear default ease
    return o;
  }()};
  eng::GameObject* object = eng::CreateGameObject("label");
  Text* text = object->AddComponent<Text>();
  Texts* texts = object->AddComponent<Texts>();
};

using Kinds = ::testing::Types<Kind<Kestrin::UI::BaseText, eng::Text>, Kind<Kestrin::UI::BaseMeshText, eng::RichText>>;
TYPED_TEST_SUITE(TextComponentsTest, Kinds);

TYPED_TEST(TextComponentsTest, LooksTheTextUpOnFirstUseAndKeepsIt) {
  // Adding the component must not fill the cache. The look-up waits for the first use, so the
  // order in which components are added to an object does not matter.
  EXPECT_FALSE(this->texts->Cached());
  EXPECT_EQ(this->texts->GetTextComponent(), this->text);
  EXPECT_TRUE(this->texts->Cached());
  EXPECT_EQ(this->texts->TextComponent(), this->text);
}

TYPED_TEST(TextComponentsTest, FindsTheReplacementOfADestroyedText) {
  this->texts->SetText("one");
  // The first SetText filled the cache, which now refers to a dead text. The next call has to
  // notice that and search the object again.
  eng::DestroyImmediate(this->text);
  auto* replacement = this->object->template AddComponent<typename TestFixture::Text>();
  this->texts->SetText("two");
  EXPECT_EQ(this->texts->GetTextComponent(), replacement);
  EXPECT_EQ(replacement->GetText(), "two");
}

TYPED_TEST(TextComponentsTest, SetsStringsAndIntegers) {
  this->texts->SetText("Level 3");
  EXPECT_EQ(this->text->GetText(), "Level 3");
  struct Case {
    int value;
    const char* shown;
  };
  for (const Case& c : {Case{-5, "-5"}, Case{0, "0"}, Case{120, "120"}}) {
    this->texts->SetText(c.value);
    EXPECT_EQ(this->text->GetText(), c.shown);
  }
}

TYPED_TEST(TextComponentsTest, ColourAndFadeTweensRunUnownedAndLeaveEarlierTweensAlone) {
  eng::Tween colour = this->texts->TweenColor(eng::Color{0, 0, 0, 1}, 0.5f);
  // The fade starts 8 frames, or 0.125 s, after the colour tween, which must keep running beside
  // it.
  this->host.Step(8);
  eng::Tween fade = this->texts->TweenFade(0.0f, 0.5f);
  // Tweens handed out singly are not entered among the component's owned sequences.
  EXPECT_TRUE(this->texts->OwnedSequences().empty());
  this->host.Step(8);
  EXPECT_TRUE(colour.IsActive());
  EXPECT_TRUE(fade.IsActive());
  // Sixteen frames at 64 a second are 0.25 s, half of the duration, so red has gone from 1 to 0.5.
  EXPECT_FLOAT_EQ(this->text->color.r, 0.5f);  // linear, half way
  // The colour tween ends at frame 32 and the fade at frame 40, so both are over by frame 56 and
  // the fade was the last to run, which leaves alpha at 0.
  this->host.Step(40);
  EXPECT_FALSE(colour.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FLOAT_EQ(this->text->color.r, 0.0f);
  EXPECT_FLOAT_EQ(this->text->color.a, 0.0f);
}

TYPED_TEST(TextComponentsTest, ColourTweenFollowsItsEaseInACallersSequence) {
  this->texts->Sequence({this->texts->TweenColor(eng::Color{0, 0.5f, 1, 1}, 0.5f)});
  this->host.Step(16);
  // Half way after 16 frames, each channel has covered half of its own distance: red 1 to 0 is at
  // 0.5, green 1 to 0.5 is at 0.75, and blue stays at 1.
  EXPECT_FLOAT_EQ(this->text->color.r, 0.5f);
  EXPECT_FLOAT_EQ(this->text->color.g, 0.75f);
  EXPECT_FLOAT_EQ(this->text->color.b, 1.0f);
  this->host.Step(16);
  EXPECT_FLOAT_EQ(this->text->color.r, 0.0f);
  EXPECT_FLOAT_EQ(this->text->color.g, 0.5f);
}

TYPED_TEST(TextComponentsTest, TweensDieWithTheirText) {
  // One tween runs free and one inside a sequence of the component, so both ways of running are
  // covered when the text goes away.
  eng::Tween fade = this->texts->TweenFade(0.0f, 1.0f);
  this->texts->Sequence({this->texts->TweenColor(eng::Color{0, 0, 0, 1}, 1.0f)});
  this->host.Step(4);
  eng::DestroyImmediate(this->text);
  this->host.Step(80);  // the sanitizer build catches a write into the destroyed text
  EXPECT_FALSE(fade.IsActive());
}

TYPED_TEST(TextComponentsTest, WithoutATextComponentEveryOperationIsHarmless) {
  // This component has no text beside it. Setting does nothing, the tween calls return inactive
  // tweens that a caller can still query, and the failed look-up is reported as an error; how
  // often it is reported is left open.
  auto* bare = eng::CreateGameObject("bare")->AddComponent<typename TestFixture::Texts>();
  EXPECT_EQ(bare->GetTextComponent(), nullptr);
  bare->SetText("x");
  bare->SetText(3);
  EXPECT_FALSE(bare->TweenColor(eng::Color{}, 1).IsActive());
  EXPECT_FALSE(bare->TweenFade(0, 1).IsActive());
  EXPECT_GE(this->host.Logs().Count(eng::LogType::Error), 1);
}

TEST(TextComponentsRegistrationTest, BothAreContentTypes) {
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    return o;
  }()};
  EXPECT_NE(eng::TypeRegistry::Find("BaseText"), nullptr);
  EXPECT_NE(eng::TypeRegistry::Find("BaseMeshText"), nullptr);
}

}  // namespace
