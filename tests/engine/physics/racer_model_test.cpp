// The racer model against real Bullet: its bones as the animator names them, a knocked-over figure falling
// onto tiles and getting up again, and the racer's own body and queries passing through its bones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/testing/test_figure.h"
#include "ragdoll_fixture.h"

namespace {

using eng::Quaternion;
using eng::RagdollMode;
using eng::Vector3;
using ragdoll_test::RagdollFixture;

class RacerModelTest : public RagdollFixture {};

// The animator finds the bones by the paths its clips (and its test figure) use; every puppet bone is a
// capsule body on the bones' layer, joined to the muscle of its parent bone, and the pelvis is the target.
TEST_F(RacerModelTest, BonesAreNamedAsTheClipsNameThemAndEachHasABodyAndAJointToItsParent) {
  eng::RacerModel m = Racer();
  ASSERT_EQ(eng::TestFigureBonePaths().size(), static_cast<std::size_t>(eng::kRacerBoneCount));
  ASSERT_EQ(Puppet().MuscleCount(), eng::kRacerBoneCount);
  EXPECT_EQ(m.ragdollTarget, Bone(0).GetTransform());
  EXPECT_EQ(m.puppet->GetTransform()->GetChild(0), m.ragdollTarget) << "the pelvis leads the puppet";
  for (int i = 0; i < eng::kRacerBoneCount; ++i) {
    const std::string path = eng::TestFigureBonePaths()[static_cast<std::size_t>(i)];
    SCOPED_TRACE(path);
    EXPECT_EQ(eng::RacerBonePath(i), path);
    EXPECT_EQ(m.model->GetTransform()->Find(path), &Target(i));
    EXPECT_EQ(m.puppet->GetTransform()->Find(path), Bone(i).GetTransform());
    EXPECT_EQ(Bone(i).GetGameObject()->GetLayer(), ragdoll_test::kBoneLayer);
    EXPECT_NE(Bone(i).GetComponent<eng::CapsuleCollider>(), nullptr);
    EXPECT_LT(Off(i), 1e-5f) << "muscles start on their bones";
    auto* joint = Bone(i).GetComponent<eng::Joint>();
    const int parent = eng::RacerBones()[static_cast<std::size_t>(i)].parent;
    if (parent < 0) {
      EXPECT_EQ(joint, nullptr);
    } else {
      ASSERT_NE(joint, nullptr);
      EXPECT_EQ(joint->GetConnectedBody(), &Bone(parent));
    }
  }
  EXPECT_EQ(Puppet().GetMode(), RagdollMode::Kinematic);
  EXPECT_TRUE(Bone(0).IsKinematic());
}

// Attached, the bones ride on the model's pose wherever the racer goes and however the bones turn.
TEST_F(RacerModelTest, AttachedBonesAreKinematicOnTheModelsPose) {
  Tiles();
  Racer({0, 0.01f, 0});
  Step(4);
  racer_->GetTransform()->SetPosition({1, 0.5f, 2});
  racer_->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
  Target(4).SetLocalRotation(Quaternion::Euler(0, 0, 60));  // the left arm out
  Step(2);
  EXPECT_LT(MostOff(), 1e-4f);
  for (int i = 0; i < Puppet().MuscleCount(); ++i) EXPECT_LT(Turned(i), 0.05f) << eng::RacerBonePath(i);
}

// Knocked over the figure falls limp onto tiles (with gaps between them) and comes to rest on them: no bone
// sinks into a tile on the way, and the joints keep the bones together. Rows: pushed in different
// directions, dropped from standing height or higher.
TEST_F(RacerModelTest, RagdollDroppedOnTilesSettlesWithoutBonesPassingThrough) {
  struct Case {
    const char* name;
    float height;
    Vector3 push;  // m/s given to every bone
  };
  const Case cases[] = {
      {"standing, pushed forward", 0.01f, {0, 1, 3}},
      {"standing, pushed sideways", 0.01f, {2.5f, 2, 0}},
      {"dropped from 1.5 m", 1.5f, {0.5f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshHost();
    Tiles();
    Racer({0.3f, c.height, -0.4f});
    Step(2);
    GoLimp();
    Step();
    for (eng::Rigidbody* b : Puppet().GetMuscleBodies()) b->SetVelocity(c.push);
    float lowest = 1e9f;
    for (int i = 0; i < 320; ++i) {
      Step();
      lowest = std::min(lowest, Lowest());
    }
    // Bullet rounds a box's edges by its 4 cm margin, so a bone lying along a gap dips into it a little.
    EXPECT_GT(lowest, ragdoll_test::kTileTop - 0.04f) << "a bone sank into a tile";
    EXPECT_LT(Fastest(), 0.1f) << "still moving after 5 s";
    EXPECT_LT(Bone(0).GetPosition().y, 0.4f) << "the pelvis should lie on the tiles";
    for (int i = 1; i < Puppet().MuscleCount(); ++i) {
      const eng::RacerBone& b = eng::RacerBones()[static_cast<std::size_t>(i)];
      const eng::Transform& parent = *Bone(b.parent).GetTransform();
      const Vector3 joint = parent.GetPosition() + parent.GetRotation() * b.localPosition;
      EXPECT_LT(Vector3::Distance(joint, Bone(i).GetPosition()), 0.03f) << eng::RacerBonePath(i) << " came apart";
    }
  }
}

// Getting up: the model and the puppet leave the racer when it is knocked over, the racer follows the
// pelvis, and on re-attaching the puppet sits at the racer's origin while the pelvis stays where it lay.
// Kinematic again, every bone takes the model's rest pose about the racer.
TEST_F(RacerModelTest, ReattachesInItsRestPoseWithItsFirstChildsWorldPositionKept) {
  Tiles();
  eng::RacerModel m = Racer({0, 0.01f, 0});
  Step(2);
  m.model->GetTransform()->SetParent(nullptr, true);
  m.puppet->Detach();
  GoLimp();
  for (eng::Rigidbody* b : Puppet().GetMuscleBodies()) b->SetVelocity({0, 1, 3});
  for (int i = 0; i < 200; ++i) {
    Step();
    racer_->GetTransform()->SetPosition(m.ragdollTarget->GetPosition());
  }
  const Vector3 lying = m.ragdollTarget->GetPosition();
  ASSERT_LT(lying.y, 0.4f);
  ASSERT_GT(Vector3::Distance(m.puppet->GetTransform()->GetPosition(), racer_->GetTransform()->GetPosition()), 0.5f);

  m.model->GetTransform()->SetParent(racer_->GetTransform(), true);
  m.model->GetTransform()->SetLocalPosition({});
  m.model->GetTransform()->SetLocalRotation(Quaternion::Identity());
  m.puppet->AttachTo(*racer_->GetTransform());
  EXPECT_EQ(m.puppet->GetTransform()->GetParent(), racer_->GetTransform());
  EXPECT_EQ(m.puppet->GetTransform()->GetLocalPosition(), Vector3{});
  EXPECT_EQ(m.puppet->GetTransform()->GetLocalRotation(), Quaternion::Identity());
  EXPECT_LT(Vector3::Distance(m.ragdollTarget->GetPosition(), lying), 1e-5f);

  Puppet().SetBlendTime(0);
  Puppet().SetMode(RagdollMode::Kinematic);
  Step();
  EXPECT_LT(MostOff(), 1e-4f);
  const Vector3 origin = racer_->GetTransform()->GetPosition();
  for (int i = 0; i < Puppet().MuscleCount(); ++i) {
    SCOPED_TRACE(eng::RacerBonePath(i));
    EXPECT_LT(Turned(i), 0.05f);
    EXPECT_LT(Quaternion::Angle(Bone(i).GetTransform()->GetRotation(), Quaternion::Identity()), 0.05f)
        << "the rest pose stands upright";
  }
  EXPECT_NEAR(Bone(0).GetPosition().y - origin.y, eng::RacerBones()[0].localPosition.y, 1e-4f);
}

// The racer's own body passes through its bones (it stands inside them), and the push and ground queries,
// on the racers' and the ground's layers, find the racer and the tiles but never a bone.
TEST_F(RacerModelTest, RacersBodyAndItsQueriesPassThroughItsOwnBones) {
  Tiles();
  Racer({0, 0.01f, 0});
  auto* capsule = racer_->AddComponent<eng::CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  auto* body = racer_->AddComponent<eng::Rigidbody>();
  body->SetConstraints(eng::FreezeRotation);
  Puppet().IgnoreCollisions(*capsule);
  Step(32);
  const Vector3 p = racer_->GetTransform()->GetPosition();
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.z, 0, 1e-3f);
  EXPECT_NEAR(p.y, 0, 0.05f) << "it stands on the tiles";

  const auto racers = eng::Layers::GetMask({"CharacterCapsule"});
  const auto ground = eng::Layers::GetMask({"Ground"});
  const auto pushed = eng::Physics::SphereCastAll({0, 1, -2}, 0.4f, {0, 0, 1}, 4, racers);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].collider, capsule);
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::SphereCast({0, 3, 0}, 0.2f, {0, -1, 0}, hit, 5, ground));
  EXPECT_EQ(hit.collider->GetGameObject()->GetLayer(), ragdoll_test::kGroundLayer);
  EXPECT_NEAR(hit.point.y, ragdoll_test::kTileTop, 0.01f);
  // The bones are there to be found on their own layer.
  EXPECT_GE(eng::Physics::OverlapSphere({0, 1, 0}, 0.5f, eng::Layers::GetMask({"Ragdoll"})).size(), 3u);
}

// The entries refuse a layer the project does not have, naming it, before anything is built.
TEST_F(RacerModelTest, AnUnknownBoneLayerIsAContentError) {
  auto* racer = Object("Racer", {});
  eng::RacerModelOptions options;
  options.layer = "Ragdolls";
  try {
    eng::BuildRacerModel(*racer->GetTransform(), options);
    FAIL() << "built";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(e.Problem().find("\"Ragdolls\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(racer->GetTransform()->GetChildCount(), 0);
}

}  // namespace
