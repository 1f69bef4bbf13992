#pragma once
// Shared by the navigation tests: a host to make level objects in, and builders for floors of tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/test_host.h"

namespace nav_test {

constexpr int kGround = 8;
constexpr std::uint32_t kGroundMask = 1u << kGround;
/// The level tiles: 1.8 across, 0.2 apart, 0.5 thick, tops at height 0.
constexpr float kTile = 1.8f;
constexpr float kPitch = 2.0f;
constexpr float kThickness = 0.5f;

class NavFixture : public ::testing::Test {
 protected:
  eng::GameObject* Root() { return root_; }
  /// Starts the next case of a table on an empty level; the old one is switched off and so not baked.
  void FreshLevel() {
    root_->SetActive(false);
    root_ = host_.GetEngine().CreateGameObject("level");
  }

  eng::GameObject* Child(const std::string& name, eng::Vector3 position, int layer = kGround) {
    auto* g = host_.GetEngine().CreateGameObject(name);
    g->GetTransform()->SetParent(root_->GetTransform());
    g->GetTransform()->SetPosition(position);
    g->SetLayer(layer);
    return g;
  }
  /// A box whose top face is at `top`, centred on (x, z).
  eng::BoxCollider* Slab(float x, float top, float z, eng::Vector3 size, int layer = kGround) {
    auto* box = Child("slab", {x, top - size.y * 0.5f, z}, layer)->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  /// A square of n x n tiles from (x0, z0), tops at `top`; `skip` leaves tiles out (column, row).
  void Tiles(int n, float x0, float z0, float top = 0, const std::function<bool(int, int)>& skip = {}) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (!skip || !skip(i, j)) Slab(x0 + i * kPitch, top, z0 + j * kPitch, {kTile, kThickness, kTile});
  }
  eng::NavBakeResult Bake(const eng::NavMeshSettings& settings = {}) {
    return nav_.Bake(*root_, kGroundMask, settings);
  }

  eng::TestHost host_;
  eng::GameObject* root_ = host_.GetEngine().CreateGameObject("level");
  eng::NavMesh nav_;
};

/// A hexagonal prism `radius` to its corners, flats facing +z and -z, top at 0 and 0.5 thick, wound as
/// engine meshes are: clockwise seen from above on top, from below underneath (the sides are walls either way).
inline std::shared_ptr<eng::Mesh> HexPrism(float radius) {
  auto mesh = std::make_shared<eng::Mesh>();
  std::vector<eng::Vector3> v;
  for (float y : {0.0f, -kThickness}) {
    v.push_back({0, y, 0});
    for (int k = 0; k < 6; ++k) {
      const float a = eng::Mathf::Deg2Rad * 60.0f * static_cast<float>(k);
      v.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
  }
  std::vector<int> t;
  for (int k = 0; k < 6; ++k) {
    const int a = 1 + k, b = 1 + (k + 1) % 6;
    t.insert(t.end(), {0, b, a, 7, 7 + a, 7 + b, a, b, 7 + b, a, 7 + b, 7 + a});
  }
  mesh->SetVertices(v);
  mesh->SetTriangles(t);
  return mesh;
}

/// Length of the walk along the corners.
inline float PathLength(const std::vector<eng::Vector3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += eng::Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace nav_test
