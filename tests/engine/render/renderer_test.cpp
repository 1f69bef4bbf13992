/*
 * Checks how renderers share, copy and keep materials, what world bounds they report, and when
 * they count as drawable. The material tests hang renderers on one shared material and follow
 * which object GetSharedMaterial and GetMaterial return as materials are assigned, changed and
 * destroyed. The key rule is that GetSharedMaterial only reports the material in use, while
 * GetMaterial may replace it with a private copy. The remaining tests build their own host and
 * cover mesh and sprite renderers side by side.
 */
#include "engine/assets/type_registry.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/assets/template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Color;
using eng::Material;
using eng::MeshRenderer;

class RendererMaterial : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterRenderTypes();
    shared_.SetName("Tile");
    shared_.SetColor(Color::Red());
  }
  MeshRenderer* NewRenderer(const char* name) {
    auto* r = host_.GetEngine().CreateGameObject(name)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(&shared_);
    return r;
  }
  eng::TestHost host_;
  // A plain member, not owned by a shared_ptr, so renderers pointing at it do not keep it alive.
  Material shared_{"Game/Tile"};
};

TEST_F(RendererMaterial, OwnCopyOnFirstAccessLeavesTheSharedOneAlone) {
  MeshRenderer* a = NewRenderer("a");
  MeshRenderer* b = NewRenderer("b");
  EXPECT_FALSE(a->HasOwnMaterial());

  // The first call copies the shared material and puts the copy in its place; later calls return
  // that same copy. Code that only wants to read a material should therefore use
  // GetSharedMaterial.
  Material* own = a->GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &shared_);
  EXPECT_TRUE(a->HasOwnMaterial());
  EXPECT_EQ(own->GetColor(), Color::Red());
  EXPECT_EQ(a->GetMaterial(), own);        // the same copy from then on
  EXPECT_EQ(a->GetSharedMaterial(), own);  // and it is what a draws with

  own->SetColor(Color::Green());
  EXPECT_EQ(shared_.GetColor(), Color::Red());
  EXPECT_EQ(b->GetSharedMaterial(), &shared_);

  // A change to the shared material reaches its sharers, not the renderer with its own copy.
  shared_.SetColor(Color::Blue());
  EXPECT_EQ(b->GetSharedMaterial()->GetColor(), Color::Blue());
  EXPECT_EQ(a->GetSharedMaterial()->GetColor(), Color::Green());
}

TEST_F(RendererMaterial, AssigningAgainDecidesWhatTheNextAccessCopies) {
  MeshRenderer* r = NewRenderer("r");
  // This reference watches the copy without keeping it alive, which lets the test see the copy go
  // once the renderer lets go of it.
  eng::Ref<Material> first = r->GetMaterial();
  Material other("Game/Other");
  other.SetColor(Color::Yellow());

  // Assigning a shared material drops the private copy, so the next GetMaterial copies the new
  // one: yellow here, not the red of the first.
  r->SetSharedMaterial(&other);
  EXPECT_FALSE(r->HasOwnMaterial());
  EXPECT_EQ(r->GetSharedMaterial(), &other);
  EXPECT_FALSE(first);  // the old copy went with its last user
  Material* second = r->GetMaterial();
  EXPECT_NE(second, &other);
  EXPECT_EQ(second->GetColor(), Color::Yellow());

  // A material set as the renderer's own is used as it is.
  Material mine;
  r->SetMaterial(&mine);
  EXPECT_EQ(r->GetMaterial(), &mine);
  EXPECT_EQ(r->GetSharedMaterial(), &mine);
}

TEST_F(RendererMaterial, NoMaterialGivesNoCopy) {
  auto* r = host_.GetEngine().CreateGameObject("bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->GetMaterial(), nullptr);
  EXPECT_EQ(r->GetSharedMaterial(), nullptr);
  EXPECT_FALSE(r->HasOwnMaterial());
}

TEST_F(RendererMaterial, LifetimesOfRunTimeMaterials) {
  MeshRenderer* r = NewRenderer("r");
  // A shared_ptr-owned material lives as long as a renderer uses it.
  std::shared_ptr<Material> runtime = Material::CopyOf(shared_);
  std::weak_ptr<Material> watch = runtime;
  // The renderer receives a raw pointer yet still shares ownership, because the material was
  // created under a shared_ptr. After the reset below, the renderer is what keeps it alive.
  r->SetSharedMaterial(runtime.get());
  runtime.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(r->GetSharedMaterial()->GetColor(), Color::Red());
  // Replacing the material releases the last owner, so the watch expires at once, without waiting
  // for a frame.
  r->SetSharedMaterial(&shared_);
  EXPECT_TRUE(watch.expired());

  // Any other material reads as none once it is destroyed.
  auto plain = std::make_unique<Material>();
  // A unique_ptr cannot share ownership, so the renderer can only notice the destruction. Both
  // getters then return null, and GetMaterial has nothing to copy.
  r->SetSharedMaterial(plain.get());
  plain.reset();
  EXPECT_EQ(r->GetSharedMaterial(), nullptr);
  EXPECT_EQ(r->GetMaterial(), nullptr);
}

TEST_F(RendererMaterial, CloneSharesTheOriginalsOwnCopyAndOutlivesIt) {
  MeshRenderer* original = NewRenderer("original");
  original->GetGameObject()->AddComponent<eng::MeshFilter>();
  // GetMaterial gives the original its own copy before the colour is set, so the fixture's
  // material stays red and cyan marks that copy.
  original->GetMaterial()->SetColor(Color::Cyan());
  eng::GameObject* clone = eng::Instantiate(original->GetGameObject());
  auto* cloned = clone->GetComponent<MeshRenderer>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->GetSharedMaterial(), original->GetSharedMaterial());
  EXPECT_FALSE(cloned->HasOwnMaterial());  // its first GetMaterial makes its own copy

  // The clone must hold its own share of the copy. If the original were the sole owner, destroying
  // it would leave the clone without a material.
  eng::DestroyImmediate(original->GetGameObject());
  host_.Step();
  ASSERT_NE(cloned->GetSharedMaterial(), nullptr);
  EXPECT_EQ(cloned->GetSharedMaterial()->GetColor(), Color::Cyan());
}

TEST(RenderBounds, RenderersReportWorldBoxes) {
  eng::TestHost host;
  eng::GameObject* g = host.GetEngine().CreateGameObject("box");
  g->GetTransform()->SetPosition({10, 0, 0});
  g->GetTransform()->SetLocalScale({2, 1, 1});
  g->GetTransform()->SetEulerAngles({0, 90, 0});
  auto* filter = g->AddComponent<eng::MeshFilter>();
  filter->SetShape({.shape = eng::PrimitiveShape::Box, .size = {1, 2, 3}});
  auto* r = g->AddComponent<MeshRenderer>();
  // Scaled to 2 x 2 x 3, then turned a quarter about y: x and z trade places.
  const eng::Bounds b = r->GetBounds();
  // The size 1 x 2 x 3 becomes 3 x 2 x 2 after scaling and turning, and extents are half of that:
  // 1.5, 1, 1. The tolerance absorbs the rounding of the rotation.
  EXPECT_TRUE(eng::Vector3::Approx(b.center, {10, 0, 0}, 1e-4f));
  EXPECT_TRUE(eng::Vector3::Approx(b.extents, {1.5f, 1, 1}, 1e-4f));

  eng::Texture2D texture(200, 100);
  // The empty rectangle stands for the whole texture: 200 x 100 pixels at 100 per unit make 2 x 1
  // units, growing right and up from a pivot at the lower left corner.
  eng::Sprite sprite(&texture, {}, {0, 0}, 100);
  auto* s = host.GetEngine().CreateGameObject("sprite")->AddComponent<eng::SpriteRenderer>();
  s->SetSprite(&sprite);
  EXPECT_TRUE(eng::Vector3::Approx(s->GetBounds().min(), {0, 0, 0}));
  EXPECT_TRUE(eng::Vector3::Approx(s->GetBounds().max(), {2, 1, 0}));
  s->SetFlipX(true);  // mirrored about the pivot at the left edge
  EXPECT_TRUE(eng::Vector3::Approx(s->GetBounds().min(), {-2, 0, 0}));
}

TEST(RenderDrawable, WhatTheBackEndDraws) {
  eng::TestHost host;
  Material material;
  // Leaves out one ingredient at a time, so each failing case below differs from the complete one
  // in a single respect.
  auto make = [&](const char* name, bool withFilter, bool withMaterial) {
    eng::GameObject* g = host.GetEngine().CreateGameObject(name);
    if (withFilter) g->AddComponent<eng::MeshFilter>()->SetShape({.shape = eng::PrimitiveShape::Plane});
    auto* r = g->AddComponent<MeshRenderer>();
    if (withMaterial) r->SetSharedMaterial(&material);
    return r;
  };
  EXPECT_TRUE(make("complete", true, true)->IsDrawable());
  EXPECT_FALSE(make("no filter", false, true)->IsDrawable());
  EXPECT_FALSE(make("no material", true, false)->IsDrawable());
  MeshRenderer* disabled = make("disabled", true, true);
  disabled->SetEnabled(false);
  EXPECT_FALSE(disabled->IsDrawable());
  MeshRenderer* inactive = make("inactive", true, true);
  inactive->GetGameObject()->SetActive(false);
  EXPECT_FALSE(inactive->IsDrawable());
  // Here the filter arrives after the renderer and has no shape, which shows that having a filter
  // is not enough: it must supply a mesh.
  MeshRenderer* empty = make("empty shape", false, true);
  empty->GetGameObject()->AddComponent<eng::MeshFilter>();  // no shape, no mesh
  EXPECT_FALSE(empty->IsDrawable());

  auto* sprite = host.GetEngine().CreateGameObject("sprite")->AddComponent<eng::SpriteRenderer>();
  EXPECT_FALSE(sprite->IsDrawable());
  // A default sprite with no texture set is enough to make the renderer drawable.
  eng::Sprite s;
  sprite->SetSprite(&s);
  EXPECT_TRUE(sprite->IsDrawable());  // sprites draw without a material
}

}  // namespace
