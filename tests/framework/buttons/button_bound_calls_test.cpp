// A button's click calls bound in a scene file: they run after the handlers code added, and a broken one
// is refused naming the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/operations.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/testing/ui_driver.h"
#include "framework/buttons/base_button.h"
#include "framework/testing/framework_host.h"

namespace {

using Log = std::vector<std::string>;

// The receiver of the bound calls. A scene names its methods by the strings given in
// DescribeOperations, and both methods write through log, so log must be set before the first
// click.
class LobbyClicks : public eng::Component {
 public:
  ENG_COMPONENT(LobbyClicks)
  Log* log = nullptr;
  void Click_Play() { log->push_back("Click_Play"); }
  void Click_SelectTab(int tab) { log->push_back("Click_SelectTab " + std::to_string(tab)); }
  static void DescribeOperations(eng::Operations<LobbyClicks>& o) {
    // The order here is also the order in which the refusal message lists the operations on offer.
    o("Click_Play", &LobbyClicks::Click_Play)("Click_SelectTab", &LobbyClicks::Click_SelectTab);
  }
};

// The button's object is "Canvas/Play"; the lobby, "Lobby", is the second root.
std::string SceneWith(const std::string& onClick) {
  // The onClick text is pasted in as raw JSON, so it must be a complete value. The order of the
  // objects matters too: Build picks the roots by index, and the error test spells out the
  // indices.
  return R"({"objects": [
    {"name": "EventSystem", "components": [{"$type": "EventSystem"}]},
    {"name": "Lobby", "components": [{"$type": "LobbyClicks"}]},
    {"name": "Canvas", "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}],
     "children": [
       {"name": "Play",
        "components": [{"$type": "RectTransform", "sizeDelta": [200, 100]}, {"$type": "Image"},
                       {"$type": "ButtonScale", "target": {"$ref": "Canvas/Play/Face"}, "onClick": )" +
         onClick + R"(}],
        "children": [{"name": "Face", "components": [{"$type": "RectTransform", "sizeDelta": [200, 100]},
                                                     {"$type": "Image"}, {"$type": "Base"}]}]}]}]})";
}

// The path is only a label: the text comes from memory, and errors report this name as their file.
eng::SceneFile Read(const std::string& onClick) {
  return eng::SceneFile::FromJson(eng::ParseJson(SceneWith(onClick), "scenes/lobby.scene.json"),
                                  "scenes/lobby.scene.json");
}

class ButtonBoundCallsTest : public ::testing::Test {
 protected:
  ButtonBoundCallsTest() {
    // The scene refers to the component by its type name, so it has to be registered before a
    // scene is built or checked.
    ENG_REGISTER_COMPONENT(LobbyClicks);
    eng::Screen::SetSize(1080, 1920);
  }
  /// Builds the scene and hands back its button, with the lobby writing to `log`.
  Kestrin::UI::BaseButton* Build(const std::string& onClick) {
    // The roots come back in file order: 0 is the event system, 1 the lobby and 2 the canvas.
    const auto roots = eng::BuildScene(Read(onClick), *host.GetEngine().Scenes().GetActiveScene());
    roots[1]->GetComponent<LobbyClicks>()->log = &log;
    return roots[2]->GetTransform()->Find("Play")->GetGameObject()->GetComponent<Kestrin::UI::BaseButton>();
  }

  Kestrin::FrameworkHost host;
  Log log;
};

// The argument 2 arrives as the tab number, which gives the log entry "Click_SelectTab 2".
constexpr const char* kTwoCalls = R"([{"target": {"$ref": "Lobby"}, "operation": "LobbyClicks::Click_Play"},
                                      {"target": {"$ref": "Lobby"}, "operation": "LobbyClicks::Click_SelectTab",
                                       "argument": 2}])";

TEST_F(ButtonBoundCallsTest, AClickRunsTheCodeHandlersThenTheBoundCallsInOrder) {
  Kestrin::UI::BaseButton* button = Build(kTwoCalls);
  button->onClick.push_back([this] { log.push_back("code"); });
  eng::UiDriver ui(host);
  ui.Click("Canvas/Play");
  EXPECT_EQ(log, (Log{"code", "Click_Play", "Click_SelectTab 2"}));
  ui.ClickAt({20, 20});  // beside the button
  // Three entries are what the first click left, so the second click added nothing.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ButtonBoundCallsTest, AHandlerThatDestroysTheButtonEndsTheClick) {
  Kestrin::UI::BaseButton* button = Build(kTwoCalls);
  button->onClick.push_back([this, button] {
    log.push_back("code");
    // The button is gone before its own handler returns. Neither bound call may run after that, so
    // the log must hold "code" alone.
    eng::DestroyImmediate(button->GetGameObject());
  });
  eng::UiDriver ui(host);
  ui.Click("Canvas/Play");
  EXPECT_EQ(log, (Log{"code"}));
}

TEST_F(ButtonBoundCallsTest, AnUnknownHandlerIsRefusedNamingTheFileAndTheField) {
  try {
    // Checking alone raises the error; no scene is built. The try block is used because the parts
    // of the error are examined, not just its type.
    eng::CheckSceneFile(Read(R"([{"target": {"$ref": "Lobby"}, "operation": "LobbyClicks::Click_Ply"}])"));
    ADD_FAILURE() << "no error";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.File(), "scenes/lobby.scene.json");
    // Read from the left: the third root is Canvas, its first child is Play, the third component
    // there is the ButtonScale, and the first bound call holds the wrong name.
    EXPECT_EQ(e.Field(), "objects[2].children[0].components[2].onClick[0].operation");
    // Searched for as a part of the text, because the message may go on after the second name.
    EXPECT_NE(e.Problem().find("LobbyClicks has no operation \"Click_Ply\" (it offers Click_Play, Click_SelectTab"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
