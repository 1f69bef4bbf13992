/*
 * Checks three kinds of small helper: records that hold a position with a rotation, a layer looked
 * up by name, and a saver that puts a transform back as it was. The records go through plain
 * construction, a live transform and JSON text. The layer and saver tests run in fixtures that
 * build a new host for each test, and several read its log to tell an expected error from silence.
 * The saver tests save first, then change the transform or its parent, then restore as a whole or
 * part by part.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/base_point.h"
#include "framework/utils/layer_info.h"
#include "framework/utils/transform_state_saver.h"
#include "framework/utils/utils_types.h"

namespace {

using Kestrin::Utils::BaseEulerPoint;
using Kestrin::Utils::BasePoint;
using Kestrin::Utils::LayerInfo;
using Kestrin::Utils::TransformStateSaver;

// A NaN or an infinity in one component is enough to make this false.
bool Finite(eng::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(BasePoint, DefaultIsAllZeroIncludingTheQuaternion) {
  const BasePoint p;
  EXPECT_EQ(p.position, eng::Vector3::Zero());
  // w is zero as well, so the default is not the identity rotation, which is (0, 0, 0, 1).
  EXPECT_EQ(p.rotation, (eng::Quaternion{0, 0, 0, 0}));
  const BaseEulerPoint e;
  EXPECT_EQ(e.position, eng::Vector3::Zero());
  EXPECT_EQ(e.eulerRotation, eng::Vector3::Zero());
}

TEST(BasePoint, SavedFromATileReadsBackItsWorldPose) {
  Kestrin::FrameworkHost host;
  eng::Transform* tile = eng::CreateGameObject("tile")->GetTransform();
  tile->SetPosition({1, 2, 3});
  tile->SetRotation(eng::Quaternion::AngleAxis(90, eng::Vector3::Up()));
  const BasePoint p(tile->GetPosition(), tile->GetRotation());
  EXPECT_TRUE(eng::Approx(p.position, {1, 2, 3}));
  // A quaternion holds the half angle: for 90 degrees about the y axis, y = sin 45 and w = cos 45,
  // both 0.7071.
  EXPECT_TRUE(eng::Approx(eng::Vector4{p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w},
                          eng::Vector4{0, 0.70710677f, 0, 0.70710677f}));
}

TEST(BasePoint, ATransformGivenTheDefaultRotationStaysFinite) {
  Kestrin::FrameworkHost host;
  eng::Transform* t = eng::CreateGameObject("spawned")->GetTransform();
  const BasePoint unset;
  t->SetPosition(unset.position);
  // An all-zero quaternion has length zero, so normalizing it by plain division would give NaN.
  // The transform has to accept it and act as if unrotated.
  t->SetRotation(unset.rotation);
  EXPECT_TRUE(Finite(t->GetEulerAngles()));
  EXPECT_TRUE(eng::Approx(t->Forward(), eng::Vector3::Forward()));  // as the identity
  EXPECT_TRUE(eng::Approx(t->TransformPoint({1, 2, 3}), {1, 2, 3}));
  EXPECT_TRUE(eng::Approx(t->InverseTransformPoint({1, 2, 3}), {1, 2, 3}));
}

TEST(BasePoint, StoredFormKeepsItsFieldNames) {
  // 0.5 and 0.75 are exact in binary, so the text can be compared literally. The rotation is not
  // of unit length (0.25 + 0.5625 = 0.8125), which shows that it is written as given, without
  // normalizing.
  const BasePoint p({1, 2, 3}, {0, 0.5f, 0, 0.75f});
  EXPECT_EQ(eng::ToJsonText(p),
            R"({"position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.5,"z":0.0,"w":0.75}})");
  BasePoint read;
  eng::FromJsonText(R"({"position":{"x":4,"y":5,"z":6},"rotation":{"x":0,"y":0,"z":1,"w":0}})", read);
  EXPECT_EQ(read.position, (eng::Vector3{4, 5, 6}));
  EXPECT_EQ(read.rotation, (eng::Quaternion{0, 0, 1, 0}));

  const BaseEulerPoint e({1, 0, 0}, {0, 90, 0});
  EXPECT_EQ(eng::ToJsonText(e), R"({"position":{"x":1.0,"y":0.0,"z":0.0},"eulerRotation":{"x":0.0,"y":90.0,"z":0.0}})");
  BaseEulerPoint eRead;
  // The position is left out on purpose: a record may be read from text that names just some of
  // its fields.
  eng::FromJsonText(R"({"eulerRotation":{"x":0,"y":45,"z":0}})", eRead);
  EXPECT_EQ(eRead.eulerRotation, (eng::Vector3{0, 45, 0}));
}

TEST(BasePoint, RecordsAreRegisteredForContentFiles) {
  Kestrin::Utils::RegisterUtilsTypes();
  Kestrin::Utils::RegisterUtilsTypes();  // a second call does nothing
  for (const char* name : {"BasePoint", "BaseEulerPoint", "LayerInfo"}) {
    const eng::TypeInfo* info = eng::TypeRegistry::Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->Kind(), eng::TypeKind::Record);
  }
}

class LayerInfoTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;
};

TEST_F(LayerInfoTest, KnownNamesResolveToIndexAndSingleBitMask) {
  // Names must be set before a LayerInfo is made from them, because the lookup happens in its
  // constructor. The test relies on Default, Water and UI having their layers without being set
  // here.
  eng::Layers::SetName(8, "Ground");
  eng::Layers::SetName(31, "Top");
  const struct {
    const char* name;
    int layer;
    // One bit at the layer's index: layer 8 gives 1 << 8 = 256. Layer 31 lands on the sign bit of
    // a 32-bit int, so its mask is INT_MIN.
    int mask;
  } cases[] = {{"Default", 0, 1}, {"Water", 4, 16}, {"UI", 5, 32}, {"Ground", 8, 256}, {"Top", 31, INT_MIN}};
  for (const auto& c : cases) {
    const LayerInfo info(c.name);
    EXPECT_EQ(info.GetLayerName(), c.name);
    EXPECT_EQ(info.GetLayer(), c.layer) << c.name;
    EXPECT_EQ(info.GetLayerMask(), c.mask) << c.name;
  }
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(LayerInfoTest, UnknownNameGivesNoLayerAndLogsAnError) {
  const LayerInfo info("NoSuchLayer");
  // -1 marks a name that was not found. It cannot be used as a shift count, so the mask is 0,
  // which selects no layer.
  EXPECT_EQ(info.GetLayer(), -1);
  EXPECT_EQ(info.GetLayerMask(), 0);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "NoSuchLayer"), 1);
  const LayerInfo blank("");
  EXPECT_EQ(blank.GetLayer(), -1);
  EXPECT_EQ(blank.GetLayerMask(), 0);
}

TEST_F(LayerInfoTest, ResolvedOnceWhenMade) {
  eng::Layers::SetName(9, "Bots");
  const LayerInfo info("Bots");
  // The name moves from layer 9 to layer 10 after the lookup. A fresh lookup would now give 10 and
  // 1024, so 9 and 512 show that the first result was kept.
  eng::Layers::SetName(9, "");
  eng::Layers::SetName(10, "Bots");
  EXPECT_EQ(info.GetLayer(), 9);
  EXPECT_EQ(info.GetLayerMask(), 512);
}

// Making one without a name is not a failed lookup, so the result matches that of an unknown name
// but no error is logged.
TEST_F(LayerInfoTest, DefaultHasNoLayerAndLogsNothing) {
  const LayerInfo none;
  EXPECT_EQ(none.GetLayerName(), "");
  EXPECT_EQ(none.GetLayer(), -1);
  EXPECT_EQ(none.GetLayerMask(), 0);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(LayerInfoTest, ContentStoresTheNameAndReadingResolvesIt) {
  LayerInfo info;
  // Reading the name is enough to fill in the layer and mask. The written text carries the name
  // alone, so a stored record follows its layer if the index changes.
  eng::FromJsonText(R"({"LayerName":"Water"})", info);
  EXPECT_EQ(info.GetLayer(), 4);
  EXPECT_EQ(info.GetLayerMask(), 16);
  EXPECT_EQ(eng::ToJsonText(info), R"({"LayerName":"Water"})");
}

class TransformStateSaverTest : public ::testing::Test {
 protected:
  // Members are initialized in the order declared, so the host exists before Make creates the
  // three objects and is destroyed after the pointers to them.
  Kestrin::FrameworkHost host;
  eng::Transform* parent = Make("parent");
  eng::Transform* other = Make("other");
  eng::Transform* t = Make("t");

  static eng::Transform* Make(const char* name) { return eng::CreateGameObject(name)->GetTransform(); }

  // The parent is moved, turned and scaled, so local and world values of t differ and a mix-up
  // between them would show. The local values are written after t has its parent.
  void Pose() {
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 45, 0});
    parent->SetLocalScale({2, 2, 2});
    other->SetPosition({-5, 3, 1});
    other->SetEulerAngles({30, 0, 0});
    other->SetLocalScale({0.5f, 1, 3});
    t->SetParent(parent, false);
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalRotation(eng::Quaternion::Euler(0, 90, 0));
    t->SetLocalScale({1, 2, 1});
  }
  // Changes everything the saver covers: the parent, local position, rotation and scale. The
  // parent changes first, since keeping the world pose rewrites the local values, which are then
  // set to known ones.
  void Disturb() {
    t->SetParent(other, true);
    t->SetLocalPosition({7, 7, 7});
    t->SetLocalRotation(eng::Quaternion::Euler(10, 20, 30));
    t->SetLocalScale({3, 3, 3});
  }
};

TEST_F(TransformStateSaverTest, RestoreGivesBackTheSavedLocalStateUnderTheSavedParent) {
  Pose();
  TransformStateSaver saver(t);
  saver.Save();
  Disturb();
  saver.Restore();
  EXPECT_EQ(t->GetParent(), parent);
  // Exact: the parent goes back first, so the local values written after it are not recomputed.
  EXPECT_EQ(t->GetLocalPosition(), (eng::Vector3{1, 2, 3}));
  EXPECT_EQ(t->GetLocalRotation(), eng::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(t->GetLocalScale(), (eng::Vector3{1, 2, 1}));
}

TEST_F(TransformStateSaverTest, PartsRestoreAlone) {
  Pose();
  TransformStateSaver saver(t);
  saver.Save();
  Disturb();
  // Writes the saved local value under whatever parent t has now. Here that is still other, so the
  // local position matches the saved one although the world position need not.
  saver.RestoreLocalPosition();
  EXPECT_EQ(t->GetLocalPosition(), (eng::Vector3{1, 2, 3}));
  EXPECT_EQ(t->GetParent(), other);
  EXPECT_EQ(t->GetLocalScale(), (eng::Vector3{3, 3, 3}));
  saver.RestoreScale();
  EXPECT_EQ(t->GetLocalScale(), (eng::Vector3{1, 2, 1}));
  saver.RestoreLocalRotation();
  EXPECT_EQ(t->GetLocalRotation(), eng::Quaternion::Euler(0, 90, 0));

  // Taken right before the parent changes. Restoring the parent alone keeps this pose by
  // recomputing the local values, so parts restored earlier do not keep their saved local values.
  const eng::Vector3 world = t->GetPosition();
  saver.RestoreParent();  // keeps the world pose
  EXPECT_EQ(t->GetParent(), parent);
  EXPECT_TRUE(eng::Approx(t->GetPosition(), world, 1e-4f));
}

// t had no parent when saved. That is a state to restore like any other, so Restore has to detach
// t instead of leaving it under parent.
TEST_F(TransformStateSaverTest, SavedRootGoesBackToTheRoot) {
  TransformStateSaver saver(t);
  saver.Save();
  t->SetParent(parent, true);
  saver.Restore();
  EXPECT_EQ(t->GetParent(), nullptr);
}

TEST_F(TransformStateSaverTest, DestroyedParentCountsAsNone) {
  Pose();
  TransformStateSaver saver(t);
  saver.Save();
  t->SetParent(other, true);
  // By now t hangs under other, so the object destroyed here is no longer its parent. The saver
  // alone still refers to it, and the local values must come back even though the parent cannot.
  eng::DestroyImmediate(parent->GetGameObject());
  saver.Restore();
  EXPECT_EQ(t->GetParent(), nullptr);
  EXPECT_EQ(t->GetLocalPosition(), (eng::Vector3{1, 2, 3}));
}

TEST_F(TransformStateSaverTest, DestroyedTransformLogsInsteadOfCrashing) {
  TransformStateSaver saver(t);
  saver.Save();
  eng::DestroyImmediate(t->GetGameObject());
  EXPECT_EQ(saver.GetTransform(), nullptr);
  saver.Restore();
  saver.Save();
  // Restore and Save both run on the destroyed transform. At least one error must name the saver;
  // the test does not fix how many are logged.
  EXPECT_GE(host.Logs().Count(eng::LogType::Error, "TransformStateSaver"), 1);
}

}  // namespace
