// The scroll view and the text field written in a scene file, with references to their parts.
#include <gtest/gtest.h>

#include "engine/assets/json_io.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

// References are paths of object names starting at the root. Both point to children written
// further down in the file, so they can only be resolved once those objects exist. The order of
// characterLimit and text matters: the expected "Bo" relies on the limit of 2 being in place when
// "Bob" is set.
const char* const kMenu = R"({"objects": [{
  "name": "Menu",
  "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}],
  "children": [
    {"name": "List",
     "components": [{"$type": "RectTransform", "sizeDelta": {"x": 400, "y": 400}},
                    {"$type": "Image"},
                    {"$type": "ScrollView", "content": {"$ref": "Menu/List/Content"}, "inertia": false,
                     "decelerationRate": 0.5}],
     "children": [{"name": "Content",
                   "components": [{"$type": "RectTransform", "anchorMin": {"x": 0, "y": 1},
                                   "anchorMax": {"x": 1, "y": 1}, "pivot": {"x": 0.5, "y": 1},
                                   "sizeDelta": {"x": 0, "y": 1400}}]}]},
    {"name": "Name",
     "components": [{"$type": "RectTransform", "sizeDelta": {"x": 300, "y": 60}},
                    {"$type": "InputField", "textComponent": {"$ref": "Menu/Name/Label"}, "characterLimit": 2,
                     "text": "Bob", "caretWidth": 3}],
     "children": [{"name": "Label", "components": [{"$type": "RectTransform"}, {"$type": "Text"}]}]}
  ]
}]})";

// Needs nothing beyond the base fixture; the scene text supplies every object.
class UiWidgetsContentTest : public ui_test::UiFixture {};

TEST_F(UiWidgetsContentTest, ASceneWiresTheScrollViewAndTheFieldToTheirParts) {
  const auto file = eng::SceneFile::FromJson(eng::ParseJson(kMenu, "menu.scene.json"), "menu.scene.json");
  eng::CheckSceneFile(file);
  const auto roots = eng::BuildScene(file, *host.GetEngine().Scenes().KeptScene());
  ASSERT_EQ(roots.size(), 1u);
  const eng::Transform* menu = roots[0]->GetTransform();

  auto* scroll = menu->Find("List")->GetGameObject()->GetComponent<eng::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  // Compares pointers, so the reference must have resolved to the very RectTransform in this
  // scene. Find takes a path relative to the object it is called on, here without the leading
  // "Menu".
  EXPECT_EQ(scroll->content.Get(), eng::GetRectTransform(menu->Find("List/Content")->GetGameObject()));
  EXPECT_FALSE(scroll->inertia);
  EXPECT_EQ(scroll->decelerationRate, 0.5f);
  // Content hangs from the view's top edge with no offset, and 1400 - 400 = 1000 of it is hidden
  // below, so the position reads 1, the top.
  EXPECT_TRUE(ui_test::Near(scroll->GetNormalizedPosition(), 1));

  auto* field = menu->Find("Name")->GetGameObject()->GetComponent<eng::InputField>();
  ASSERT_NE(field, nullptr);
  const auto* label = menu->Find("Name/Label")->GetGameObject()->GetComponent<eng::Text>();
  EXPECT_EQ(field->textComponent.Get(), label);
  EXPECT_EQ(field->GetText(), "Bo") << "cut to the limit read before it";
  // The file gives the label no text of its own: what it shows was passed on by the field, already
  // cut.
  EXPECT_EQ(label->GetText(), "Bo");
  EXPECT_EQ(field->caretWidth, 3);
}

}  // namespace
