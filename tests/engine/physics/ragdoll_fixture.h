#pragma once
// What the ragdoll tests share: the racer model built under a racer object, a floor of box tiles, and
// measures of how far the puppet's bones are from their targets and from the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/ragdoll/racer_model.h"
#include "physics_test_util.h"

namespace ragdoll_test {

inline constexpr int kGroundLayer = 8;
inline constexpr int kRacerLayer = 9;
inline constexpr int kBoneLayer = 14;
inline constexpr float kTileTop = 0;

class RagdollFixture : public physics_test::PhysicsFixture {
 protected:
  RagdollFixture() { NameLayers(); }

  void FreshHost() {
    Fresh();
    NameLayers();
  }

  /// A racer object at `position` with the model under it.
  eng::RacerModel Racer(eng::Vector3 position = {}) {
    racer_ = Object("Racer", position, kRacerLayer);
    model_ = eng::BuildRacerModel(*racer_->GetTransform());
    return model_;
  }

  /// Square tiles 1.96 m across with 4 cm gaps, their tops at kTileTop, n by n around the origin.
  void Tiles(int n = 6) {
    for (int x = 0; x < n; ++x)
      for (int z = 0; z < n; ++z) {
        const float cx = (static_cast<float>(x) - static_cast<float>(n - 1) / 2) * 2.0f;
        const float cz = (static_cast<float>(z) - static_cast<float>(n - 1) / 2) * 2.0f;
        Box("Tile", {cx, kTileTop - 0.25f, cz}, {1.96f, 0.5f, 1.96f}, false, kGroundLayer);
      }
  }

  eng::RagdollPuppet& Puppet() const { return *model_.puppet; }
  eng::Rigidbody& Bone(int index) const { return *Puppet().GetMuscleBody(index); }
  eng::Transform& Target(int index) const { return *Puppet().GetMuscleTarget(index); }

  /// Metres between the bone and where its target bone puts it (the model's pose).
  float Off(int index) const { return eng::Vector3::Distance(Bone(index).GetPosition(), Target(index).GetPosition()); }
  float MostOff() const {
    float most = 0;
    for (int i = 0; i < Puppet().MuscleCount(); ++i) most = std::max(most, Off(i));
    return most;
  }
  /// Degrees between the bone's world rotation and its target's.
  float Turned(int index) const {
    return eng::Quaternion::Angle(Bone(index).GetTransform()->GetRotation(), Target(index).GetRotation());
  }
  /// The lowest point of the bone's capsule.
  float Bottom(int index) const {
    const eng::RacerBone& b = eng::RacerBones()[static_cast<std::size_t>(index)];
    const eng::Transform& t = *Bone(index).GetTransform();
    const eng::Vector3 centre = t.GetPosition() + t.GetRotation() * b.center;
    const eng::Vector3 axis = t.GetRotation() * (b.axis == 0 ? eng::Vector3{1, 0, 0} : eng::Vector3{0, 1, 0});
    return centre.y - std::fabs(axis.y) * (b.height / 2 - b.radius) - b.radius;
  }
  float Lowest() const {
    float low = 1e9f;
    for (int i = 0; i < Puppet().MuscleCount(); ++i) low = std::min(low, Bottom(i));
    return low;
  }
  float Fastest() const {
    float most = 0;
    for (int i = 0; i < Puppet().MuscleCount(); ++i) most = std::max(most, Bone(i).GetVelocity().Magnitude());
    return most;
  }
  /// Knocked over: limp and simulated.
  void GoLimp() {
    Puppet().SetPinWeight(0);
    Puppet().SetMuscleWeight(0);
    Puppet().SetMode(eng::RagdollMode::Active);
  }

  eng::GameObject* racer_ = nullptr;
  eng::RacerModel model_;

 private:
  static void NameLayers() {
    eng::Layers::SetName(kGroundLayer, "Ground");
    eng::Layers::SetName(kRacerLayer, "CharacterCapsule");
    eng::Layers::SetName(kBoneLayer, "Ragdoll");
  }
};

}  // namespace ragdoll_test
