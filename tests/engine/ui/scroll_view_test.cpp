#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::Vector2;
using ui_test::Near;

// On a 1080 x 1920 screen (canvas units are pixels): a 400 x 400 scroll view in the middle (y 760 to 1160)
// whose content, 1400 tall, hangs from the view's top edge, so 1000 of it are hidden and the view starts at
// the top.
class ScrollViewTest : public ui_test::UiFixture {
 protected:
  ScrollViewTest() {
    eng::Screen::SetSize(1080, 1920);
    auto* canvas = eng::CreateUiObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    view = MakeRect("Scroll", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->GetGameObject()->AddComponent<eng::Image>();
    scroll = view->GetGameObject()->AddComponent<eng::ScrollView>();
    content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1400});
    scroll->content = content;
    eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    scroll->onValueChanged.AddListener([this](float v) { notices.push_back(v); });
  }

  float ContentY() const { return content->GetAnchoredPosition().y; }

  /// Drags the content up by 200 over ten frames and lets go; the first 20 go to crossing the drag threshold.
  void Fling() { driver.Drag({540, 820}, {540, 1020}, 10); }

  eng::RectTransform* view = nullptr;
  eng::RectTransform* content = nullptr;
  eng::ScrollView* scroll = nullptr;
  std::vector<float> notices;
  eng::UiDriver driver{host};
};

TEST_F(ScrollViewTest, NormalisedPositionPlacesTheContent) {
  struct Case {
    float set, contentY, reads;
  };
  // 1 shows the top (content hanging from the view's top), 0 the bottom (pushed up by the hidden 1000).
  const Case cases[] = {{0, 1000, 0}, {0.25f, 750, 0.25f}, {1, 0, 1}, {-3, 1000, 0}, {7, 0, 1}, {0.5f, 500, 0.5f}};
  EXPECT_TRUE(Near(scroll->GetNormalizedPosition(), 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    scroll->SetNormalizedPosition(c.set);
    EXPECT_TRUE(Near(ContentY(), c.contentY));
    EXPECT_TRUE(Near(scroll->GetNormalizedPosition(), c.reads, 1e-5f));
  }
  // The content's size is read from its rectangle: twice as much hidden, the same place reads half.
  content->SetSizeDelta({0, 2400});
  EXPECT_TRUE(Near(scroll->GetNormalizedPosition(), 0.75f, 1e-5f));
}

TEST_F(ScrollViewTest, TheContentIsHeldInRangeWhenSizesChange) {
  scroll->SetNormalizedPosition(0);
  content->SetSizeDelta({0, 1000});  // now 600 hidden, but pushed up by 1000
  host.Step();
  EXPECT_TRUE(Near(ContentY(), 600));
  EXPECT_TRUE(Near(scroll->GetNormalizedPosition(), 0));

  // A content that fits has nowhere to go: its top stays at the view's top, and the position reads 0.
  content->SetSizeDelta({0, 300});
  host.Step();
  EXPECT_TRUE(Near(ContentY(), 0));
  EXPECT_EQ(scroll->GetNormalizedPosition(), 0);
  scroll->SetNormalizedPosition(0.5f);
  driver.Drag({540, 820}, {540, 1020}, 10);
  host.Step(10);
  EXPECT_TRUE(Near(ContentY(), 0));
}

TEST_F(ScrollViewTest, ValueChangedIsRaisedAtTheLateStepOfAFrameThatMovedIt) {
  scroll->SetNormalizedPosition(0.5f);
  scroll->SetNormalizedPosition(0.4f);
  EXPECT_TRUE(notices.empty()) << "not before the frame's late step";
  host.Step();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(Near(notices[0], 0.4f, 1e-5f));
  host.Step();
  scroll->SetNormalizedPosition(0.4f);
  host.Step();
  EXPECT_EQ(notices.size(), 1u) << "nothing moved";
  content->SetSizeDelta({0, 2400});
  host.Step();
  ASSERT_EQ(notices.size(), 2u) << "a resize changes the position too";
  EXPECT_TRUE(Near(notices[1], 0.7f, 1e-5f));  // the content grew downward: 1400 of 2000 above the view
}

TEST_F(ScrollViewTest, ListenersComeAndGo) {
  std::vector<int> calls;
  auto* owner = eng::CreateGameObject("Owner");
  scroll->onValueChanged.AddListener([&](float) { calls.push_back(1); }, owner);
  // This one clears every listener mid-raise: the ones after it are not called, and none are left.
  scroll->onValueChanged.AddListener([&](float) {
    calls.push_back(2);
    scroll->onValueChanged.RemoveAllListeners();
  });
  const auto third = scroll->onValueChanged.AddListener([&](float) { calls.push_back(3); });
  EXPECT_EQ(scroll->onValueChanged.ListenerCount(), 4u);  // with the fixture's own

  host.GetEngine().DestroyImmediate(owner);
  EXPECT_EQ(scroll->onValueChanged.ListenerCount(), 3u) << "an owner's listener goes with it";
  scroll->onValueChanged.RemoveListener(third);
  scroll->onValueChanged.AddListener([&](float) { calls.push_back(4); });
  scroll->SetNormalizedPosition(0.5f);
  host.Step();
  EXPECT_EQ(calls, (std::vector<int>{2}));
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(scroll->onValueChanged.ListenerCount(), 0u);
  scroll->SetNormalizedPosition(0.1f);
  host.Step();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ScrollViewTest, TheContentFollowsTheDraggingPointerAndStopsAtTheEnds) {
  auto& input = driver.Source();
  input.PressMouse({540, 820});
  host.Step();
  for (int i = 1; i <= 10; ++i) {
    input.MoveMouse({540, 820.0f + 20.0f * static_cast<float>(i)});
    host.Step();
  }
  EXPECT_TRUE(scroll->IsDragging());
  // The first 20 crossed the drag threshold; the rest moved the content with the pointer.
  EXPECT_TRUE(Near(ContentY(), 180));
  EXPECT_TRUE(Near(scroll->GetNormalizedPosition(), 0.82f, 1e-5f));
  EXPECT_EQ(notices.size(), 9u) << "once per frame that moved it";

  // Pulled down past the top it stays at the top; turning back moves it at once.
  input.MoveMouse({540, 620});
  host.Step();
  EXPECT_TRUE(Near(ContentY(), 0));
  input.MoveMouse({540, 650});
  host.Step();
  EXPECT_TRUE(Near(ContentY(), 30));
  input.ReleaseMouse({540, 650});
  host.Step();
  EXPECT_FALSE(scroll->IsDragging());

  // A finger drags the same way.
  scroll->StopMovement();
  scroll->SetNormalizedPosition(0.5f);
  driver.TouchDrag(3, {540, 920}, {540, 820}, 5);
  EXPECT_LT(ContentY(), 500 - 60);
}

TEST_F(ScrollViewTest, ReleasedItGlidesOnAndSlowsDownByTheDecelerationRate) {
  Fling();
  const float released = ContentY();
  EXPECT_GT(released, 180) << "the release frame already glides";
  EXPECT_GT(scroll->GetVelocity(), 500);
  // A second of real time leaves the rate's share of the speed, whatever the time scale.
  eng::Time::setTimeScale(0);
  const float v0 = scroll->GetVelocity();
  host.Step(64);
  EXPECT_NEAR(scroll->GetVelocity(), v0 * scroll->decelerationRate, v0 * 1e-3f);
  EXPECT_GT(ContentY(), released);
  host.Step(64 * 5);
  EXPECT_EQ(scroll->GetVelocity(), 0);
  const float rested = ContentY();
  host.Step(10);
  EXPECT_EQ(ContentY(), rested);
  EXPECT_LT(rested, 1000) << "this glide ends before the bottom";
  // The glide covered about what the speed at release allows: v / ln(1 / rate).
  EXPECT_NEAR(rested - released, v0 / std::log(1 / scroll->decelerationRate), 40);
}

TEST_F(ScrollViewTest, WaysTheGlideEnds) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"StopMovement", [&] { scroll->StopMovement(); }},
      {"a press on the view holds it",
       [&] {
         driver.Source().PressMouse({540, 960});
         host.Step();
         driver.Source().ReleaseMouse({540, 960});
       }},
      {"the view switched off", [&] { scroll->SetEnabled(false); }},
      {"no inertia", [&] { scroll->inertia = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll->inertia = true;
    scroll->SetEnabled(true);
    scroll->SetNormalizedPosition(1);
    host.Step();
    Fling();
    ASSERT_GT(scroll->GetVelocity(), 0);
    c.act();
    host.Step();
    const float held = ContentY();
    host.Step(5);
    EXPECT_EQ(ContentY(), held);
    EXPECT_EQ(scroll->GetVelocity(), 0);
  }

  // Without inertia a drag never leaves a speed behind.
  scroll->inertia = false;
  scroll->SetNormalizedPosition(1);
  host.Step();
  Fling();
  EXPECT_TRUE(Near(ContentY(), 180));
  EXPECT_EQ(scroll->GetVelocity(), 0);
}

TEST_F(ScrollViewTest, AGlideIntoAnEndStopsThere) {
  scroll->decelerationRate = 0.9f;
  Fling();
  host.Step(64 * 3);
  EXPECT_TRUE(Near(ContentY(), 1000));
  EXPECT_EQ(scroll->GetNormalizedPosition(), 0);
  EXPECT_EQ(scroll->GetVelocity(), 0);
}

}  // namespace
