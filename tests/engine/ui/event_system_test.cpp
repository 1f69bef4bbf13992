/*
 * Checks how pointer input turns into raycast hits and then into down, up, click and drag notices
 * on objects. A test queues mouse or touch input through the driver, and host.Step() makes the
 * event system read it, find the front hit and notify the handler on that object or on a parent.
 * Recorder components append to one shared log, so the order of notices can be compared across
 * objects, and they also keep the event data. Input has no effect until a step runs, so what is
 * queued between two steps counts as one frame. SetUp builds the same two-canvas scene for each
 * test, and the constants name points whose hits are known.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::GameObject;
using eng::PointerEventData;
using eng::Vector2;
using ui_test::Near;

// Writes every notice it gets as "Name:kind" and keeps the data.
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
 public:
  ENG_COMPONENT(Recorder)
  std::vector<std::string>* log = nullptr;
  std::vector<PointerEventData> notices;
  std::function<void()> onDown;

  void OnPointerDown(const PointerEventData& d) override {
    Note("down", d);
    // Runs after the notice is stored, so the down stays on record even if the callback destroys
    // part of the scene.
    if (onDown) onDown();
  }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
  void OnDrag(const PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Note("end", d); }

 private:
  void Note(const char* kind, const PointerEventData& d) {
    // The log is null until Record connects it; notices are kept either way.
    if (log) log->push_back(GetGameObject()->GetName() + ":" + kind);
    notices.push_back(d);
  }
};

// Like a plain button: it only wants clicks.
class ClickCounter : public eng::Component, public eng::IPointerClickHandler {
 public:
  ENG_COMPONENT(ClickCounter)
  int clicks = 0;
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// On a 1080 x 1920 screen: canvas "Canvas" with Panel (400 x 400, centre) holding Play (200 x 100, centre);
// canvas "Popups" drawn above it with Popup (300 x 300, centre) and Corner (100 x 100 at the bottom left).
class EventSystemTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    // Replaces any earlier scene, and the pointers below are all assigned again. A test may
    // therefore call SetUp a second time once it has destroyed the old canvases.
    eng::testing::UiScene& ui = scene.emplace(1080, 1920);
    canvasObject = ui.CanvasObject();
    panel = ui.Image("Panel", {.size = {400, 400}});
    play = ui.Image("Play", {.size = {200, 100}}, panel);
    popupsObject = ui.AddCanvas("Popups", 1)->GetGameObject();
    popup = ui.Image("Popup", {.size = {300, 300}}, popupsObject);
    // Positions count from the canvas centre: 540 - 490 = 50 and 960 - 910 = 50, so the image
    // covers 0 to 100 on both axes.
    corner = ui.Image("Corner", {.position = {-490, -910}, .size = {100, 100}}, popupsObject);
    system = ui.AddEventSystem();
  }

  // Makes the object a handler for all the notices and joins it to the shared log.
  Recorder* Record(GameObject* object) {
    auto* r = object->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }

  // Gives an empty list both when no provider exists and when nothing is hit, so tests that care
  // about the difference check Current() themselves.
  std::vector<std::string> HitNames(Vector2 at) {
    std::vector<std::string> names;
    auto* provider = eng::UiRaycastProvider::Current();
    if (!provider) return names;
    std::vector<eng::UiRaycastResult> hits;
    provider->RaycastAll(at, hits);
    for (const auto& h : hits) names.push_back(h.gameObject ? h.gameObject->GetName() : "<gone>");
    return names;
  }

  static constexpr Vector2 kCentre{540, 960};
  // Panel spans x 340 to 740, Popup 390 to 690 and Play 440 to 640, so at x = 720 only Panel is
  // left.
  static constexpr Vector2 kPanelOnly{720, 960};  // inside Panel, outside Popup and Play
  // Panel ends at y = 1160, well below this point.
  static constexpr Vector2 kNothing{540, 1800};

  std::optional<eng::testing::UiScene> scene;  // built anew when a case wants a fresh layout
  GameObject* canvasObject = nullptr;
  GameObject* panel = nullptr;
  GameObject* play = nullptr;
  GameObject* popupsObject = nullptr;
  GameObject* popup = nullptr;
  GameObject* corner = nullptr;
  eng::EventSystem* system = nullptr;
  std::vector<std::string> log;
  eng::UiDriver driver{host};
};

using Names = std::vector<std::string>;

TEST_F(EventSystemTest, RaycastReturnsEveryHitFrontToBack) {
  EXPECT_EQ(eng::EventSystem::Current(), system);
  // Popup's canvas sorts above the main one, and within a canvas a child is in front of its
  // parent.
  EXPECT_EQ(HitNames(kCentre), (Names{"Popup", "Play", "Panel"}));
  EXPECT_EQ(HitNames(kPanelOnly), (Names{"Panel"}));
  EXPECT_EQ(HitNames({30, 30}), (Names{"Corner"}));
  EXPECT_EQ(HitNames(kNothing), Names{});

  popupsObject->GetComponent<eng::Canvas>()->sortingOrder = -1;  // now drawn below the main canvas
  // The change shows at once, without a step: the sorting order is read when the ray is cast.
  EXPECT_EQ(HitNames(kCentre), (Names{"Play", "Panel", "Popup"}));
}

TEST_F(EventSystemTest, RaycastSkipsWhatDoesNotBlock) {
  struct Case {
    const char* what;
    std::function<void()> change;
    Names hits;
  };
  // The lambdas look up play, panel and popupsObject when they run, so they act on the objects of
  // the newest SetUp. Switching Panel off takes its child Play with it, which leaves only Popup.
  const Case cases[] = {
      {"not a raycast target", [&] { play->GetComponent<eng::Image>()->raycastTarget = false; },
       {"Popup", "Panel"}},
      {"a canvas group that lets raycasts through",
       [&] { popupsObject->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false; }, {"Play", "Panel"}},
      {"an inactive object", [&] { panel->SetActive(false); }, {"Popup"}},
      {"a disabled canvas", [&] { popupsObject->GetComponent<eng::Canvas>()->SetEnabled(false); },
       {"Play", "Panel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh layout.
    for (GameObject* g : {canvasObject, popupsObject}) host.GetEngine().DestroyImmediate(g);
    SetUp();
    // The raycast follows without a step, so the change must take effect immediately.
    c.change();
    EXPECT_EQ(HitNames(kCentre), c.hits);
  }
}

TEST_F(EventSystemTest, NoEnabledEventSystemMeansNoHits) {
  system->SetEnabled(false);
  EXPECT_EQ(eng::UiRaycastProvider::Current(), nullptr);
  EXPECT_EQ(HitNames(kCentre), Names{});
  system->SetEnabled(true);
  // Enabling the system again restores all three hits at the centre.
  EXPECT_EQ(HitNames(kCentre).size(), 3u);
  host.GetEngine().DestroyImmediate(system->GetGameObject());
  EXPECT_EQ(eng::UiRaycastProvider::Current(), nullptr);

  // Without one, presses reach nobody (and the stage left behind does nothing).
  Record(panel);
  driver.ClickAt(kPanelOnly);
  EXPECT_EQ(log, Names{});
}

TEST_F(EventSystemTest, DownUpAndClickRouting) {
  struct Case {
    const char* what;
    Vector2 press, release;
    Names log;
  };
  // The second row moves by (5, 5), about 7.1 pixels, which is under the threshold of 10. The
  // points at y = 800 lie in Panel but below Popup, which starts at y = 810.
  const Case cases[] = {
      {"a click on the handler's own image", {720, 800}, {720, 800}, {"Panel:down", "Panel:up", "Panel:click"}},
      {"a move under the drag threshold is still a click", {700, 800}, {705, 805},
       {"Panel:down", "Panel:up", "Panel:click"}},
      {"released elsewhere: the up still goes to the pressed object, no click", kPanelOnly, kNothing,
       {"Panel:down", "Panel:up"}},
      {"released on another handler: no click for either", kCentre, kPanelOnly, {"Popup:down", "Popup:up"}},
      {"pressed on nothing: released on a handler gives nothing", kNothing, kPanelOnly, {}},
  };
  Record(panel);
  Record(popup);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    driver.Source().PressMouse(c.press);
    // The press gets a frame of its own, so the release is judged against an object that is
    // already pressed.
    host.Step();
    // Position and release arrive together, so even a long way to the release point gives no drag
    // notices.
    driver.Source().ReleaseMouse(c.release);
    host.Step();
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(EventSystemTest, AParentHandlerTakesAClickOnAChildWithoutOne) {
  popupsObject->SetActive(false);
  auto* rec = Record(panel);
  driver.ClickAt(kCentre);
  EXPECT_EQ(log, (Names{"Panel:down", "Panel:up", "Panel:click"}));
  // The data tells the two roles apart: the raycast names the object under the pointer, Play, and
  // pointerPress names the handler that took the press, Panel.
  EXPECT_EQ(rec->notices.front().pointerCurrentRaycast.Get(), play);
  EXPECT_EQ(rec->notices.front().pointerPress.Get(), panel);
}

TEST_F(EventSystemTest, PressAndReleaseWithinOneFrameIsAClick) {
  popupsObject->SetActive(false);
  auto* counter = play->AddComponent<ClickCounter>();
  // Both are queued before the step, and neither may be lost or cancel the other.
  driver.Source().PressMouse({500, 960});
  driver.Source().ReleaseMouse({500, 960});
  host.Step();
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(EventSystemTest, WithinOneFrameThePressLandsWhereItWentDownAndTheMoveFollowsAsADrag) {
  struct Case {
    const char* what;
    bool touch;
    bool release;
    Names log;
  };
  const Case cases[] = {
      {"mouse, pressed and moved", false, false, {"Panel:down", "Panel:begin", "Panel:drag"}},
      {"finger, landed and moved", true, false, {"Panel:down", "Panel:begin", "Panel:drag"}},
      // The release alone counts on its frame: a tap that missed, with the up for what it pressed.
      {"mouse, pressed and let go off it", false, true, {"Panel:down", "Panel:up"}},
  };
  auto* rec = Record(panel);
  // Far outside every image, so a press judged by the final position would reach nobody.
  const Vector2 to{kNothing.x + 300, kNothing.y};  // the press point, kPanelOnly, is where Panel alone is hit
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    rec->notices.clear();
    auto& input = driver.Source();
    c.touch ? input.TouchDown(3, kPanelOnly) : input.PressMouse(kPanelOnly);
    if (c.release) {
      input.ReleaseMouse(to);
    } else {
      c.touch ? input.TouchMove(3, to) : input.MoveMouse(to);
    }
    host.Step();
    EXPECT_EQ(log, c.log);
    ASSERT_FALSE(rec->notices.empty());
    // The first notice is the down, and it carries the point of the press although the pointer was
    // already at the target when the frame ran.
    EXPECT_TRUE(Near(rec->notices.front().position, kPanelOnly));
    EXPECT_TRUE(Near(rec->notices.back().pressPosition, kPanelOnly));
    EXPECT_TRUE(Near(rec->notices.back().position, to));
    if (!c.release) {
      EXPECT_TRUE(Near(rec->notices.back().delta, to - kPanelOnly)) << "the whole move since the press";
      // Lifts the pointer so that the next case starts with nothing held. The released case has
      // done so already.
      c.touch ? input.TouchUp(3, to) : input.ReleaseMouse(to);
      host.Step();
      EXPECT_EQ(log.back(), "Panel:end");
    }
  }
}

TEST_F(EventSystemTest, NoticeDataNamesPointerAndObjects) {
  auto* rec = Record(panel);
  driver.ClickAt(kPanelOnly);
  ASSERT_EQ(rec->notices.size(), 3u);
  for (const auto& d : rec->notices) {
    // A press made by ClickAt reports id -1, whereas touches report the id of their finger.
    EXPECT_EQ(d.pointerId, -1);
    EXPECT_EQ(d.pointerPress.Get(), panel);
    EXPECT_EQ(d.pointerCurrentRaycast.Get(), panel);
    EXPECT_EQ(d.position, kPanelOnly);
    EXPECT_EQ(d.pressPosition, kPanelOnly);
    EXPECT_FALSE(d.dragging);
  }
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndReportsDeltas) {
  auto* rec = Record(panel);
  const Vector2 start = kPanelOnly;
  // Offsets count from the press point, not from the previous position, and each call runs one
  // frame.
  auto move = [&](Vector2 offset) {
    driver.Source().MoveMouse(start + offset);
    host.Step();
  };
  driver.Source().PressMouse(start);
  host.Step();
  move({6, 0});
  // sqrt(8 x 8 + 6 x 6) = 10, and the drag begins only when the distance is greater than the
  // threshold.
  move({8, 6});  // exactly 10 away: not yet
  EXPECT_EQ(log, (Names{"Panel:down"}));

  // Crossing the threshold gives the begin and the first drag in the same frame.
  move({12, 0});
  EXPECT_EQ(log, (Names{"Panel:down", "Panel:begin", "Panel:drag"}));
  EXPECT_TRUE(Near(rec->notices.back().delta, {12, 0}));  // everything since the press
  EXPECT_TRUE(rec->notices.back().dragging);

  move({12, 0});  // no movement: no drag notice
  move({20, -3});
  EXPECT_EQ(log.size(), 4u);
  // Later deltas count from the last position: (20 - 12, -3 - 0).
  EXPECT_TRUE(Near(rec->notices.back().delta, {8, -3}));
  EXPECT_TRUE(Near(rec->notices.back().position, start + Vector2{20, -3}));
  EXPECT_TRUE(Near(rec->notices.back().pressPosition, start));

  driver.Source().ReleaseMouse(start + Vector2{20, -3});
  host.Step();
  // A drag is not a click.
  EXPECT_EQ(log, (Names{"Panel:down", "Panel:begin", "Panel:drag", "Panel:drag", "Panel:up", "Panel:end"}));
}

TEST_F(EventSystemTest, DragGoesToThePressedObjectEvenOffIt) {
  Record(panel);
  driver.Drag(kPanelOnly, kNothing, 4);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Panel:down");
  EXPECT_EQ(log.back(), "Panel:end");
  // One notice for each of the 4 steps, so the first step already passes the threshold, and
  // leaving Panel does not end the drag.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:drag"), 4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:click"), 0);
}

TEST_F(EventSystemTest, TwoFingersAreTrackedSeparately) {
  auto* onPopup = Record(popup);
  auto* onPanel = Record(panel);
  auto& src = driver.Source();
  src.TouchDown(1, kCentre);
  src.TouchDown(2, kPanelOnly);
  host.Step();
  // Both fingers pass the threshold in the same frame. The notices come grouped by finger, begin
  // and drag for the first and then for the second.
  src.TouchMove(1, kCentre + Vector2{0, 50});
  src.TouchMove(2, kPanelOnly + Vector2{0, -30});
  host.Step();
  src.TouchUp(1, kCentre + Vector2{0, 50});
  // This is only 10 pixels on from the last position. The finger is already dragging, so the
  // threshold no longer applies and the move is reported with delta (0, -10).
  src.TouchMove(2, kPanelOnly + Vector2{0, -40});
  host.Step();
  // A frame without new input must add nothing: the resting finger gives no drag, and the lifted
  // one no second up.
  host.Step();
  EXPECT_EQ(log, (Names{"Popup:down", "Panel:down", "Popup:begin", "Popup:drag", "Panel:begin", "Panel:drag",
                        "Popup:up", "Popup:end", "Panel:drag"}));
  for (const auto& d : onPopup->notices) EXPECT_EQ(d.pointerId, 1);
  for (const auto& d : onPanel->notices) EXPECT_EQ(d.pointerId, 2);
  EXPECT_TRUE(Near(onPanel->notices.back().delta, {0, -10}));

  src.TouchUp(2, kPanelOnly + Vector2{0, -40});
  host.Step();
  host.Step();
  // The second finger's drag ends on its own, long after the first one was lifted.
  EXPECT_EQ(log.back(), "Panel:end");
}

TEST_F(EventSystemTest, TheFrontHitDecidesEvenWithoutAHandler) {
  auto* counter = play->AddComponent<ClickCounter>();
  // Popup lies over Play and takes the tap, though nothing on it listens.
  driver.TouchDrag(4, {540, 950}, {544, 950}, 2);
  // The search for a handler goes up from the front hit to its parents, not on to the objects
  // behind it.
  EXPECT_EQ(counter->clicks, 0);
  popupsObject->SetActive(false);
  // A wobble under the drag threshold is still a tap.
  driver.TouchDrag(4, {540, 950}, {544, 950}, 2);
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(EventSystemTest, OnlyTheLatestSystemAnswersAndTheOneBeforeTakesOverWhenItGoes) {
  auto* counter = play->AddComponent<ClickCounter>();
  popupsObject->SetActive(false);
  // Enabled after the fixture's system, so it becomes the current one while the other stays
  // enabled.
  auto* overlay = eng::CreateGameObject("Overlay events")->AddComponent<eng::EventSystem>();
  EXPECT_EQ(eng::EventSystem::Current(), overlay);
  driver.Click("Canvas/Panel/Play");
  EXPECT_EQ(counter->clicks, 1) << "one click, however many event systems are enabled";
  overlay->SetEnabled(false);
  EXPECT_EQ(eng::EventSystem::Current(), system);
  driver.Click("Canvas/Panel/Play");
  EXPECT_EQ(counter->clicks, 2) << "the earlier system answers again";
  // With system off before overlay goes, there is no enabled system left to fall back to.
  system->SetEnabled(false);
  overlay->SetEnabled(true);
  EXPECT_EQ(eng::EventSystem::Current(), overlay);
  host.GetEngine().DestroyImmediate(overlay->GetGameObject());
  EXPECT_EQ(eng::EventSystem::Current(), nullptr) << "a disabled system does not come back by itself";
  driver.Click("Canvas/Panel/Play");
  // With no current system the click reaches nobody and the count stays at 2.
  EXPECT_EQ(counter->clicks, 2);
}

TEST_F(EventSystemTest, DestroyingTheSystemInsideAHandlerStopsDelivery) {
  auto* rec = Record(panel);
  // Destroys the system while it is still delivering the down. ClickAt then goes on to its
  // release, which nobody delivers, so the up and the click are missing from the log.
  rec->onDown = [&] { host.GetEngine().DestroyImmediate(system->GetGameObject()); };
  driver.ClickAt(kPanelOnly);
  EXPECT_EQ(log, (Names{"Panel:down"}));
  EXPECT_EQ(eng::UiRaycastProvider::Current(), nullptr);
}

TEST_F(EventSystemTest, UiDriverClicksAButtonByPath) {
  auto* counter = play->AddComponent<ClickCounter>();
  popupsObject->SetActive(false);
  // The path leads from the canvas down to the object, and the result is a point on the screen in
  // pixels.
  EXPECT_TRUE(Near(driver.CenterOf("Canvas/Panel/Play"), kCentre));
  driver.Click("Canvas/Panel/Play");
  EXPECT_EQ(counter->clicks, 1);
  driver.ClickAt(kPanelOnly);  // the panel around it is not the button
  EXPECT_EQ(counter->clicks, 1);
  // A missing child and a missing root both throw, so a wrong path fails loudly instead of
  // clicking somewhere else.
  EXPECT_THROW(driver.Find("Canvas/Panel/Missing"), std::runtime_error);
  EXPECT_THROW(driver.Find("Nowhere"), std::runtime_error);
}

}  // namespace
