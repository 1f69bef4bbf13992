// UI objects written in scene and template files.
#include <gtest/gtest.h>

#include "engine/assets/json_io.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::RectTransform;
using ui_test::Near;

// Adds nothing of its own; the base fixture has registered the UI types by the time a test parses
// its file.
class UiContentTest : public ui_test::UiFixture {};

// Shared by the scene test and the clone test, so a changed value here can break both. Bar spans
// the top edge of the canvas and Title fills Bar except for 40 units of width. The enum fields are
// written as numbers: the scene test expects type 3 to be Filled and alignment 4 to be
// MiddleCenter.
const char* const kHud = R"({"objects": [{
  "name": "Hud",
  "components": [{"$type": "RectTransform"}, {"$type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 1}],
  "children": [{
    "name": "Bar",
    "components": [
      {"$type": "RectTransform", "$id": "barRect", "anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 1, "y": 1},
       "pivot": {"x": 0.5, "y": 1}, "sizeDelta": {"x": 0, "y": 120}, "anchoredPosition": {"x": 0, "y": -10}},
      {"$type": "Image", "color": {"r": 1, "g": 0, "b": 0, "a": 0.5}, "fillAmount": 0.25, "type": 3,
       "raycastTarget": false}],
    "children": [{
      "name": "Title",
      "components": [
        {"$type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
         "sizeDelta": {"x": -40, "y": 0}},
        {"$type": "RichText", "text": "<b>Lap</b> 1", "fontSize": 48, "alignment": 4, "wrap": false}]
    }]
  }]
}]})";

TEST_F(UiContentTest, ASceneHoldsACanvasWithAnImageAndAText) {
  // Has to come before BuildScene, because the canvas takes its size from the screen when it is
  // enabled. The expected rectangles follow from it: Bar's top edge is at 1920 - 10 = 1910, and
  // its height of 120 puts the bottom at 1790.
  eng::Screen::SetSize(1080, 1920);
  const auto file = eng::SceneFile::FromJson(eng::ParseJson(kHud, "hud.scene.json"), "hud.scene.json");
  eng::CheckSceneFile(file);
  eng::Scene* scene = host.GetEngine().Scenes().KeptScene();
  const auto roots = eng::BuildScene(file, *scene);
  // Only top-level objects are returned; Bar and Title are reached through Hud's transform.
  ASSERT_EQ(roots.size(), 1u);
  eng::GameObject* hud = roots[0];

  auto* canvas = hud->GetComponent<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_EQ(canvas->matchWidthOrHeight, 1);
  ASSERT_NE(eng::GetRectTransform(hud), nullptr);

  eng::GameObject* bar = hud->GetTransform()->Find("Bar")->GetGameObject();
  auto* image = bar->GetComponent<eng::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color, (eng::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(image->GetFillAmount(), 0.25f);
  EXPECT_EQ(image->type, eng::ImageType::Filled);
  EXPECT_FALSE(image->raycastTarget);
  // The canvas took the screen when it was enabled, so the bar hangs 10 pixels below the top edge.
  EXPECT_TRUE(Near(ui_test::Bounds(eng::GetRectTransform(bar)->GetWorldCorners()), {0, 1790, 1080, 120}));

  eng::GameObject* title = bar->GetTransform()->Find("Title")->GetGameObject();
  auto* text = title->GetComponent<eng::RichText>();
  ASSERT_NE(text, nullptr);
  // The source text keeps its tags, unlike the measured text below.
  EXPECT_EQ(text->GetText(), "<b>Lap</b> 1");
  EXPECT_EQ(text->alignment, eng::TextAnchor::MiddleCenter);
  // Tags take no room in a RichText: "Lap 1" is five characters, each half of the font size 48
  // wide.
  EXPECT_TRUE(Near(text->GetPreferredWidth(), 5 * 24));
  // A sizeDelta of -40 on stretched anchors makes Title 1080 - 40 = 1040 wide, with 20 left free
  // on each side.
  EXPECT_TRUE(Near(ui_test::Bounds(eng::GetRectTransform(title)->GetWorldCorners()), {20, 1790, 1040, 120}));
}

// The template's anchors refer to whatever parent it is instantiated under, so the expected
// rectangle depends on the panel's size.
TEST_F(UiContentTest, ATemplateInstanceTakesItsRectUnderAParent) {
  auto tpl = eng::Template::FromJson(eng::ParseJson(R"({
    "name": "Badge", "components": [
      {"$type": "RectTransform", "anchorMin": {"x": 1, "y": 0}, "anchorMax": {"x": 1, "y": 0},
       "pivot": {"x": 1, "y": 0}, "anchoredPosition": {"x": -8, "y": 8}, "sizeDelta": {"x": 32, "y": 16}},
      {"$type": "Image"}]})", "Badge.tpl.json"),
                                     "Badge.tpl.json");
  eng::CheckTemplate(*tpl);
  // No canvas is needed here, since the badge is measured within its parent and not in the world.
  RectTransform* panel = MakeRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100});
  eng::GameObject* badge = eng::Instantiate(*tpl, panel);
  RectTransform* rect = eng::GetRectTransform(badge);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetParent(), panel);
  // The badge's pivot, its lower right corner, lands 8 in from the panel's right edge and 8 up: x
  // = 200 - 8 = 192. Its width of 32 then puts the left edge at 160.
  EXPECT_TRUE(Near(rect->GetRectInParent(), {160, 8, 32, 16}));
}

TEST_F(UiContentTest, ACloneOfAUiObjectKeepsItsRectTransformAndValues) {
  eng::Screen::SetSize(1080, 1920);
  const auto file = eng::SceneFile::FromJson(eng::ParseJson(kHud, "hud.scene.json"), "hud.scene.json");
  const auto roots = eng::BuildScene(file, *host.GetEngine().Scenes().KeptScene());
  // Looked up before the clone is made under the same parent, so this can only be the object from
  // the file.
  eng::GameObject* bar = roots[0]->GetTransform()->Find("Bar")->GetGameObject();
  eng::GameObject* copy = eng::Instantiate(bar, roots[0]->GetTransform());
  ASSERT_NE(copy, nullptr);
  auto* original = eng::GetRectTransform(bar);
  auto* cloned = eng::GetRectTransform(copy);
  ASSERT_NE(cloned, nullptr);
  // The clone has the same parent as the original, so the stored rectangle values can be compared
  // directly.
  EXPECT_TRUE(Near(cloned->GetSizeDelta(), original->GetSizeDelta()));
  EXPECT_TRUE(Near(cloned->GetAnchoredPosition(), original->GetAnchoredPosition()));
  EXPECT_TRUE(Near(cloned->GetPivot(), original->GetPivot()));
  ASSERT_NE(copy->GetComponent<eng::Image>(), nullptr);
  EXPECT_EQ(copy->GetComponent<eng::Image>()->GetFillAmount(), 0.25f);
  // Searched from the copy, which shows that children are cloned too and keep their RectTransform.
  auto* title = copy->GetTransform()->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_NE(eng::GetRectTransform(title->GetGameObject()), nullptr);
}

// Each case must be refused with a ContentError naming the path of the offending field. Component
// indices count from 0, so a RectTransform in second place is reported at components[1].
TEST_F(UiContentTest, ARectTransformMustComeFirst) {
  struct Case {
    const char* json;
    const char* field;
    // Null when only the field path is checked and the wording is left open.
    const char* problem;
  };
  const Case cases[] = {
      {R"({"name": "A", "components": [{"$type": "Image"}, {"$type": "RectTransform"}]})", "components[1].$type",
       "a RectTransform replaces the object's transform, so it must be the first component entry"},
      {R"({"name": "A", "components": [{"$type": "RectTransform", "anchorMin": 1}]})", "components[0].anchorMin",
       "expected an object with the fields of Vector2, got 1"},
      {R"({"name": "A", "components": [{"$type": "RectTransform", "size": {"x": 1, "y": 1}}]})", "components[0].size",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Reading and checking share one try block, so a case passes whichever of the two raises the
      // error.
      eng::CheckTemplate(*eng::Template::FromJson(eng::ParseJson(c.json, "a.tpl.json"), "a.tpl.json"));
      // Reached only if nothing was thrown. It records a failure without stopping the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
      if (c.problem) {
        EXPECT_EQ(e.Problem(), c.problem);
      }
    }
  }
}

}  // namespace
