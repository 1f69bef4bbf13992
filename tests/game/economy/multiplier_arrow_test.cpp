// The level-end arrow over its blocks, against real colliders: which block an angle points at, the light
// moving from block to block as it swings, the runner turning and the chosen block's celebration.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "game/testing/game_host.h"
#include "multiplier_rig.h"

namespace multiplier_test {
namespace {

class MultiplierArrow : public ::testing::Test {
 protected:
  MultiplierArrow() {
    ApplyGameLayers(host.GetEngine());
    rig.Build(nullptr)->SetActive(true);
  }
  Zarvik::Testing::GameHost host;
  Rig rig;
};

TEST_F(MultiplierArrow, AnAngleFindsTheBlockUnderItOrNothingBetweenBlocks) {
  struct Case {
    float angle;
    int block;
  };
  // Boxes 1.9 wide at radius 5 cover about 10.8 degrees either side of their centres.
  for (const Case c : {Case{-48, 0}, Case{-40, 0}, Case{-24, 1}, Case{-12, -1}, Case{0, 2}, Case{9, 2},
                       Case{24, 3}, Case{37, 4}, Case{48, 4}, Case{62, -1}}) {
    SCOPED_TRACE(c.angle);
    rig.arrow->SetLocalRotationZ(c.angle);
    EXPECT_EQ(rig.PointedAt(), c.block);
  }
  // A block moved within the frame is where the cast looks for it.
  rig.arrow->SetLocalRotationZ(0);
  rig.blocks[2]->SetPosition({30, 0, 0});
  EXPECT_EQ(rig.PointedAt(), -1);
  // Only the "Store" layer counts.
  rig.blocks[2]->ResetMultiplier();
  rig.blocks[2]->GetGameObject()->SetLayer(0);
  EXPECT_EQ(rig.PointedAt(), -1);
}

TEST_F(MultiplierArrow, TheFirstBlockStartsSelectedButDarkThenTheLightFollowsTheSwing) {
  rig.holder->StartArrowAnimation();
  const float startZ = rig.arrow->GetLocalEulerRotation().z;
  EXPECT_NEAR(startZ - 360.0f * std::round(startZ / 360.0f), -48, 0.01f);
  EXPECT_EQ(rig.Selected(), 0);
  EXPECT_EQ(rig.holder->GetArrowMultiplier(), 2);
  host.Step(1);
  EXPECT_TRUE(rig.arrow->IsMovingLeft()) << "the first half swing goes toward +rotation";
  host.AdvanceSeconds(0.05f);
  EXPECT_FLOAT_EQ(Rig::Highlight(rig.blocks[0]), 0) << "pointed at from the start, never lit";

  // Onto block 1: the old block jumps to full and fades out, the new one fades in from dark, both in 0.1 s.
  host.StepUntil([&] { return rig.Selected() == 1; }, 64, "block 1");
  EXPECT_EQ(rig.holder->GetArrowMultiplier(), 3);
  EXPECT_GT(Rig::Highlight(rig.blocks[0]), 0.4f) << "from full, one frame into its fade";
  EXPECT_LT(Rig::Highlight(rig.blocks[1]), 0.3f);
  host.AdvanceSeconds(0.11f);
  EXPECT_NEAR(Rig::Highlight(rig.blocks[1]), 0.7f, 1e-4f);
  EXPECT_FLOAT_EQ(Rig::Highlight(rig.blocks[0]), 0);
  EXPECT_NEAR(rig.blocks[1]->multiplierNumberRenderer->GetMaterial()->GetColor().r, kLitNumber.r, 1e-4f);
  EXPECT_NEAR(rig.blocks[0]->multiplierNumberRenderer->GetMaterial()->GetColor().r, kDarkNumber.r, 1e-4f);

  host.StepUntil([&] { return rig.Selected() == 2; }, 64, "block 2");
  EXPECT_EQ(rig.holder->GetArrowMultiplier(), 5);
  host.AdvanceSeconds(0.11f);
  EXPECT_FLOAT_EQ(Rig::Highlight(rig.blocks[1]), 0);
  EXPECT_NEAR(Rig::Highlight(rig.blocks[2]), 0.7f, 1e-4f);
  EXPECT_TRUE(rig.runner->isRunningLeft);

  // The far end: the half swing back toward -rotation is not "moving left", and the runner turns round.
  host.StepUntil([&] { return !rig.arrow->IsMovingLeft(); }, 128, "the turn");
  EXPECT_EQ(rig.Selected(), 4);
  host.StepUntil([&] { return rig.Selected() == 3; }, 64, "block 3 on the way back");
  EXPECT_FALSE(rig.runner->isRunningLeft);
}

TEST_F(MultiplierArrow, StoppingKeepsTheBlockAndThePickUpLeavesItRaisedAndDarkUntilTheNextStart) {
  rig.holder->StartArrowAnimation();
  host.AdvanceSeconds(0.5f);
  ASSERT_EQ(rig.Selected(), 2);
  rig.holder->StopArrowAnimation();
  const float stoppedAt = rig.arrow->GetLocalEulerRotation().z;
  host.AdvanceSeconds(0.3f);
  EXPECT_FLOAT_EQ(rig.arrow->GetLocalEulerRotation().z, stoppedAt) << "the arrow stays where it stopped";
  EXPECT_EQ(rig.runner->GetTransform()->GetParent(), rig.blocks[2]->GetTransform());

  int finished = 0;
  const eng::Vector3 start = rig.blocks[2]->GetPosition();
  rig.holder->AnimateArrowPickUpAnimation([&] { ++finished; });
  EXPECT_TRUE(rig.runner->GetAnimator()->IsTriggerSet("dance"));
  host.AdvanceSeconds(1.45f);
  EXPECT_EQ(finished, 0);
  host.AdvanceSeconds(0.1f);
  EXPECT_EQ(finished, 1);
  const eng::Vector3 up = rig.blocks[2]->GetTransform()->Up();
  const eng::Vector3 raised = rig.blocks[2]->GetPosition();
  EXPECT_NEAR(raised.x, start.x + up.x * 0.4f, 1e-3f);
  EXPECT_NEAR(raised.y, start.y + up.y * 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(Rig::Highlight(rig.blocks[2]), 0) << "the blink ends dark";
  EXPECT_FLOAT_EQ(rig.blocks[2]->GetScaleX(), 1) << "a pulse to scale 1 changes nothing";
  EXPECT_EQ(rig.runner->GetLocalPosition().y, 0.5f) << "on the block's snap point";
  EXPECT_EQ(rig.runner->GetAnimator()->GetCurrentStateInfo().IsName("Dance") ||
                rig.runner->GetAnimator()->GetCurrentStateInfo().IsName("Win"),
            true);

  // The next start puts everything back.
  rig.holder->StartArrowAnimation();
  EXPECT_EQ(rig.runner->GetTransform()->GetParent(), rig.runnerParent->GetTransform());
  EXPECT_NEAR(rig.runner->GetLocalPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(rig.blocks[2]->GetPosition().y, start.y, 1e-5f);
  EXPECT_EQ(rig.Selected(), 0);
  EXPECT_TRUE(rig.runner->GetAnimator()->GetCurrentStateInfo().IsName("Run"));
}

}  // namespace
}  // namespace multiplier_test
