/*
 * Builds the scene the lesson tests run in and keeps direct handles to its parts. A level starts
 * as the flow tests' JSON, has tile points spliced in, and is registered as a resource before it
 * joins the level list. Tests list their levels first, then build the scene, and only then set
 * flags and play; the flags and the chosen level travel through the host's store, not through the
 * managers. The lesson screens are a separate fixture that needs the project's layers already
 * applied, so it has to be created after a world.
 */
#pragma once
// The flow's miniature main scene with the lessons on top: every tutorial manager on one object, the finish
// camera point, fuel-race levels standing on pooled tiles, and the lesson screens under a canvas root on the
// "UI" layer. Layer names come from the content's project, so "ToFirstCamera" resolves.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/screens/back_to_home_screen.h"
#include "game/flow/tutorials/booster_choice_of_3_tutorial_manager.h"
#include "game/flow/tutorials/trellon_move_forward_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_countdown_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_countdown_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_finish_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_move_forward_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_pushes_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_pushes_tutorial_screen.h"
#include "game/flow/tutorials/tutorial_activate_power_up_screen.h"
#include "game/flow/tutorials/tutorial_buy_power_up_screen.h"
#include "game/levels/i_tile.h"
#include "game/skins/power_up_settings_batch.h"
#include "tests/game/flow/flow_world.h"

namespace tutorials_test {

using flow_test::LevelSpec;

/// Tile points at x = 0 and the given z values.
inline std::string TilePoints(const std::vector<float>& zs) {
  // The separator goes before each entry but the first, so an empty list gives an empty string and
  // the array around it stays valid JSON. For {0, 2} the result is two objects, at z 0.000000 and
  // z 2.000000.
  std::string points;
  for (float z : zs) {
    if (!points.empty()) points += ", ";
    points += R"({"position": [0, 0, )" + std::to_string(z) + R"(], "rotation": [0, 0, 0, 1]})";
  }
  return points;
}

/// A fuel-race level of one racer standing on tiles at `zs`.
inline std::string TrellonLevelJson(const std::string& name, const std::vector<float>& zs) {
  std::string json = flow_test::LevelJson(name, LevelSpec("LevelTrellon").Trellon(1));
  // The splice works on text, so the level's JSON must contain exactly this ending, spacing
  // included; otherwise find returns npos and replace throws std::out_of_range. The last brace
  // closes the enclosing object, which is why the replacement ends with a brace of its own after
  // the array.
  const std::string end = R"("endPoint": {"$ref": "End"}})";
  json.replace(json.find(end), end.size(), R"("endPoint": {"$ref": "End"}, "tilesPoints": [)" + TilePoints(zs) + "]}");
  return json;
}

/// Two islands: z 0..2 and z 10..12 (a gap of 8).
inline const std::vector<float> kTwoIslands{0, 2, 10, 12};

class TutorialsWorld : public flow_test::FlowWorld {
 public:
  // These are plain pointers that own nothing. The settings are set by the constructor and the
  // managers by BuildWithTutorials, so the latter are null before that call; the finish point
  // stays null if the scene is built without one.
  Zarvik::PowerUpSkin::PowerUpSettingsBatch* powerUps = nullptr;
  Quennet::Game::BoosterChoiceOf3TutorialManager* booster = nullptr;
  Quennet::Game::TrellonShowFinishTutorialManager* flyOver = nullptr;
  Quennet::Game::TrellonShowFuelTutorialManager* fuelHint = nullptr;
  Quennet::Game::TrellonShowCountdownTutorialManager* countdownHint = nullptr;
  Quennet::Game::TrellonShowPushesTutorialManager* pushesHint = nullptr;
  Quennet::Game::TrellonMoveForwardTutorialManager* moveForward = nullptr;
  eng::GameObject* finishPoint = nullptr;

  TutorialsWorld() {
    eng::ApplyProject(host.GetEngine(), eng::LoadProject(std::string(GAME_SOURCE_DIR) + "/content"));
    powerUps = resources.AddForTests("Settings/PowerUpSettingsBatch", std::make_unique<Zarvik::PowerUpSkin::PowerUpSettingsBatch>());
    // At this speed the 8 m gap of the default level takes 2 s to fly, the figure behind the 2.1
    // of fuel that the move-forward test expects.
    settings->characterSettings.jetpackMoveSpeed = 4;
    resources.AddForTests("Tiles/Rect", eng::Template::FromJson(
                                            eng::ParseJson(R"({"name": "Rect", "components": [{"$type": "TileRect"}]})", "rect"),
                                            "Rect.tpl.json"));
  }

  /// A fuel-race level under Levels/<name>, appended to the list.
  void ListTrellon(const std::string& name, const std::vector<float>& zs = kTwoIslands) {
    // The order of these calls sets the index that PlayLevel takes: the first level listed is 0,
    // whatever its mode.
    List(resources.AddForTests("Levels/" + name,
                               eng::Template::FromJson(eng::ParseJson(TrellonLevelJson(name, zs), name), name + ".tpl.json")));
  }

  /// The flow's scene, the managers (the fly-over with a camera point unless told otherwise), the lobby and
  /// one frame, so the move-forward manager has subscribed.
  void BuildWithTutorials(bool withFinishPoint = true) {
    BuildScene(1);
    eng::GameObject* managers = host.GetEngine().CreateGameObject("Tutorials");
    // Kept off until the managers are added and the fly-over has its delays and camera point, so
    // that none is switched on half set up.
    managers->SetActive(false);
    booster = managers->AddComponent<Quennet::Game::BoosterChoiceOf3TutorialManager>();
    flyOver = managers->AddComponent<Quennet::Game::TrellonShowFinishTutorialManager>();
    // The point stays on for 1 s and the game starts 0.5 s later. The fly-over tests step to 0.9,
    // 1.1 and 1.6 s around these two values, so they have to change together.
    flyOver->showDelay = 1;
    flyOver->cameraFlyDelay = 0.5f;
    if (withFinishPoint) {
      finishPoint = host.GetEngine().CreateGameObject("FinishCameraPoint");
      flyOver->cameraPoint = finishPoint;
    }
    fuelHint = managers->AddComponent<Quennet::Game::TrellonShowFuelTutorialManager>();
    countdownHint = managers->AddComponent<Quennet::Game::TrellonShowCountdownTutorialManager>();
    pushesHint = managers->AddComponent<Quennet::Game::TrellonShowPushesTutorialManager>();
    moveForward = managers->AddComponent<Quennet::Game::TrellonMoveForwardTutorialManager>();
    managers->SetActive(true);
    Start();
    host.Step(1);
  }

  /// Plays the stored level `index` (0-based) from the lobby.
  void PlayLevel(int index) {
    // Has to be stored before Play. The index counts all listed levels, not only fuel races, and a
    // test already in a level goes back to the lobby before calling this again.
    host.Store().SetInt("level", index);
    Play();
  }
  // A key that was never written reads as 0, so it counts as a lesson not yet seen.
  bool Flag(const char* key) { return host.Store().GetInt(key, 0) != 0; }
  void SetFlag(const char* key) { host.Store().SetInt(key, 1); }
};

inline eng::GameObject* Ui(const std::string& name, eng::GameObject* parent) {
  // A null parent makes a root object, as for the canvas.
  eng::GameObject* g = eng::CreateUiObject(name, parent ? parent->GetTransform() : nullptr);
  // The layer is looked up by name, which works only once the project has been applied.
  g->SetLayer(eng::Layers::NameToLayer("UI"));
  return g;
}

/// A rich text laid out with `text`, and its BaseMeshText.
inline Kestrin::UI::BaseMeshText* Text(const std::string& name, eng::GameObject* parent, const std::string& text) {
  eng::GameObject* g = Ui(name, parent);
  // The text component is added and filled first, so the BaseMeshText joins an object that already
  // has its text.
  g->AddComponent<eng::RichText>()->SetText(text);
  return g->AddComponent<Kestrin::UI::BaseMeshText>();
}

/// The lesson screens under one canvas root, each with its own timing.
class LessonScreens {
 public:
  // Both kinds of screen set-up below copy these two times, so a test can step by the same
  // constants whichever screen it shows.
  static constexpr float kShowTime = 0.25f;
  static constexpr float kHideTime = 0.25f;
  /// The fuel hint as laid out.
  static constexpr const char* kTwentyCharacters = "ABCDEFGHIJKLMNOPQRST";

  eng::GameObject* root = nullptr;
  Quennet::Game::UI::TrellonShowFuelTutorialScreen* fuel = nullptr;
  Quennet::Game::UI::TrellonShowCountdownTutorialScreen* countdown = nullptr;
  Quennet::Game::UI::TrellonShowPushesTutorialScreen* pushes = nullptr;
  Quennet::Game::UI::TrellonShowMoveForwardTutorialScreen* moveForward = nullptr;
  Quennet::Game::UI::TutorialBuyPowerUpScreen* buy = nullptr;
  Quennet::Game::UI::TutorialActivatePowerUpScreen* activate = nullptr;
  eng::GameObject* taughtScreen = nullptr;
  eng::GameObject* joystick = nullptr;
  Zarvik::Global::UI::BackToHomeScreen* pause = nullptr;

  // The time scale goes to the three hints and the move-forward screen; the two power-up screens
  // are not given one.
  explicit LessonScreens(float timeScale = 0.2f) {
    root = Ui("Canvas", nullptr);
    // Off while the screens are being wired and switched on as the last step, so that no screen
    // becomes active with its fields still empty.
    root->SetActive(false);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<Kestrin::UI::CanvasManager>();
    // The background fades differ from screen to screen, 0.7, 0.6, 0.5 and 0.4, so a test can tell
    // whose value is in effect.
    fuel = Hint<Quennet::Game::UI::TrellonShowFuelTutorialScreen>("Fuel", timeScale, 0.7f, kTwentyCharacters);
    countdown = Hint<Quennet::Game::UI::TrellonShowCountdownTutorialScreen>("Countdown", timeScale, 0.6f);
    pushes = Hint<Quennet::Game::UI::TrellonShowPushesTutorialScreen>("Pushes", timeScale, 0.5f);

    eng::GameObject* m = Ui("MoveForward", root);
    moveForward = m->AddComponent<Quennet::Game::UI::TrellonShowMoveForwardTutorialScreen>();
    Time(moveForward, timeScale, 0.4f);
    // The two camera points stand outside the canvas, so switching the root leaves them alone.
    // Both start off, which makes it visible when a screen turns one on.
    jetpackPoint = eng::CreateGameObject("JetpackPoint");
    forwardPoint = eng::CreateGameObject("ForwardPoint");
    jetpackPoint->SetActive(false);
    forwardPoint->SetActive(false);
    moveForward->characterJetpackCameraPoint = jetpackPoint;
    moveForward->moveForwardCameraPoint = forwardPoint;
    moveForward->enoughFuelText = "Enough fuel";
    moveForward->moveForwardFuelText = "Fly forward";
    moveForward->enoughFuelInfoText = Text("EnoughFuel", m, "");
    moveForward->moveForwardInfoText = Text("MoveForwardText", m, "");
    // These seven durations add up to 4.75 s, with the show and hide times not counted.
    moveForward->showJetpackCameraDuration = 0.5f;
    moveForward->showJetpackTutorialTextDuration = 1;
    moveForward->delayAfterJetpackTutorialText = 0.5f;
    moveForward->showMoveForwardCameraDuration = 0.75f;
    moveForward->showMoveForwardTextDuration = 1;
    moveForward->delayAfterMoveForwardTutorialText = 0.5f;
    moveForward->moveBackCameraDuration = 0.5f;

    // Must exist before the two Spotlight calls, which take its transform as the area to point
    // out.
    taughtScreen = Ui("TaughtScreen", root);
    buy = Spotlight<Quennet::Game::UI::TutorialBuyPowerUpScreen>("Buy");
    activate = Spotlight<Quennet::Game::UI::TutorialActivatePowerUpScreen>("Activate");
    joystick = Ui("Joystick", root);
    activate->inputJoystick = joystick;
    pause = Ui("Pause", root)->AddComponent<Zarvik::Global::UI::BackToHomeScreen>();
    root->SetActive(true);
  }

  eng::GameObject* jetpackPoint = nullptr;
  eng::GameObject* forwardPoint = nullptr;

 private:
  template <class S>
  void Time(S* s, float timeScale, float fade) {
    s->showTime = kShowTime;
    s->hideTime = kHideTime;
    s->timeScale = timeScale;
    s->backgroundFade = fade;
  }
  // Needs the root to exist already. The text is a child of the screen's own object, so it is
  // shown and hidden with it.
  template <class S>
  S* Hint(const std::string& name, float timeScale, float fade, const std::string& hint = "A hint") {
    eng::GameObject* g = Ui(name, root);
    S* s = g->AddComponent<S>();
    Time(s, timeScale, fade);
    s->infoText = Text(name + "Text", g, hint);
    s->showInfoTextDuration = 1;
    s->showTutorialTime = 1;
    return s;
  }
  template <class S>
  S* Spotlight(const std::string& name) {
    eng::GameObject* g = Ui(name, root);
    S* s = g->AddComponent<S>();
    s->showTime = kShowTime;
    s->hideTime = kHideTime;
    // The cast gives null if the transform is of another type, which would leave the screen
    // without a target instead of failing here.
    s->screenForTutorial = dynamic_cast<eng::RectTransform*>(taughtScreen->GetTransform());
    s->background = Ui(name + "Backdrop", g);
    // The backdrop starts off, so a test that finds it on knows that the screen did it.
    s->background->SetActive(false);
    return s;
  }
};

}  // namespace tutorials_test
