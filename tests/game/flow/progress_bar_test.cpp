/*
 * Checks two progress bars through the same pair of calls, SetProgress01 and GetProgress01, on UI
 * objects built by hand. One maps progress to a rect's width between two end widths, the other to
 * an image's fill amount. Both are also read back after the width or the fill was changed
 * directly, so the getter must follow the widget and not the last progress set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "game/flow/progress_bar_fill.h"
#include "game/flow/progress_bar_width_change.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Global::UI::ProgressBarFill;
using Zarvik::Global::UI::ProgressBarWidthChange;

TEST(ProgressBarTest, TheWidthBarMapsProgressToWidthAndBackWithoutClamping) {
  Zarvik::Testing::GameHost host;
  eng::GameObject* g = eng::CreateUiObject("Bar");
  eng::GetRectTransform(g)->SetSizeDelta({55, 30});
  auto* bar = g->AddComponent<ProgressBarWidthChange>();
  bar->startWidth = 100;
  bar->endWidth = 300;
  struct Case {
    float progress;
    float width;
  };
  // Width is the start plus progress times the span of 200: 1.5 gives 100 + 300 = 400, and -0.5
  // gives 0.
  for (const Case c : std::vector<Case>{{0, 100}, {0.25f, 150}, {1, 300}, {1.5f, 400}, {-0.5f, 0}}) {
    SCOPED_TRACE(c.progress);
    bar->SetProgress01(c.progress);
    EXPECT_FLOAT_EQ(bar->GetRectWidth(), c.width);
    EXPECT_FLOAT_EQ(bar->GetRectHeight(), 30) << "the height stays";
    EXPECT_FLOAT_EQ(bar->GetProgress01(), c.progress);
  }
  bar->SetRectWidth(50);
  EXPECT_FLOAT_EQ(bar->GetProgress01(), -0.25f) << "a width below the start reads negative";
  // A shrinking bar reads the other way round.
  bar->startWidth = 300;
  bar->endWidth = 100;
  // The span is now -200, so a quarter gives 300 - 50 = 250.
  bar->SetProgress01(0.25f);
  EXPECT_FLOAT_EQ(bar->GetRectWidth(), 250);
}

TEST(ProgressBarTest, TheFillBarIsTheImagesFillAmountAndNeedsAnImage) {
  Zarvik::Testing::GameHost host;
  eng::GameObject* g = eng::CreateUiObject("Bar");
  auto* image = g->AddComponent<eng::Image>();
  image->type = eng::ImageType::Filled;
  auto* bar = g->AddComponent<ProgressBarFill>();
  bar->SetProgress01(0.4f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.4f);
  image->SetFillAmount(0.7f);
  EXPECT_FLOAT_EQ(bar->GetProgress01(), 0.7f);

  // No Image is added here, so both calls throw.
  auto* bare = eng::CreateUiObject("Bare")->AddComponent<ProgressBarFill>();
  EXPECT_THROW(bare->SetProgress01(0.5f), Kestrin::NotImplementedException);
  EXPECT_THROW((void)bare->GetProgress01(), Kestrin::NotImplementedException);
}

}  // namespace
