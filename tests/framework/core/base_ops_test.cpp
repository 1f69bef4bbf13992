/*
 * Exercises the helper calls that Base offers a component: errors for missing parts, colours and
 * alpha, rotations, group fades, sizes and movement. The usual path is to build a small scene,
 * make tweens through the helper, hand them to Sequence so that the helper owns them, advance time
 * with host.Step, and read the result from the graphic, material or transform. The expected values
 * imply 64 frames to a second, so a 0.25 s tween takes 16 frames. Step counts are chosen around
 * that figure, so a different frame length or default ease would break the halfway checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/approx.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/core/custom_fade_all.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/extensions.h"

namespace {

using Kestrin::Core::Base;
using Kestrin::Core::CustomFadeAll;

// Adds no behaviour of its own, so whatever a test sees through it comes from Base.
struct Helper : Base {
  ENG_COMPONENT(Helper)
};
// A graphic that is not an image: fill-amount helpers must not accept it.
struct PlainGraphic : eng::Graphic {
  ENG_COMPONENT(PlainGraphic)
};

// gtest builds a new fixture for each test, so every test gets its own host. The helpers below
// return raw pointers to components that stay attached to their game objects.
class BaseOpsTest : public ::testing::Test {
 protected:
  // The options are filled in by a lambda because a member initialiser has to be a single
  // expression. Many tweens below name no ease and are checked half way, which gives half of the
  // change just because the default ease is linear.
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;  // linear default ease, per-frame scaled updates
    return o;
  }()};

  // Main and rim start with the same colour, so a later difference between them shows which
  // property id was written. The override value starts at 0 so that a test can see a write of 0.5
  // land on one material and not on another.
  static std::shared_ptr<eng::Material> MakeMaterial(eng::Color main) {
    auto m = std::make_shared<eng::Material>();
    m->SetColor(Base::KestrinMainColorPropertyID, main);
    m->SetColor(Base::KestrinRimColorPropertyID, main);
    m->SetFloat(Base::KestrinOverrideColorLerpPropertyID, 0);
    return m;
  }

  // Without a parent a null transform is passed on, which makes a root object.
  eng::GameObject* UiObject(const std::string& name, eng::GameObject* parent = nullptr) {
    return eng::CreateUiObject(name, parent ? parent->GetTransform() : nullptr);
  }

  // Red, green and blue get different values, so a call that should touch alpha alone gives itself
  // away by changing any of them. The result is typed as the base Graphic because the tests need
  // nothing more than its colour.
  eng::Graphic* AddGraphic(eng::GameObject* g, float alpha) {
    auto* graphic = g->AddComponent<PlainGraphic>();
    graphic->color = {0.2f, 0.4f, 0.6f, alpha};
    return graphic;
  }
};

using eng::testing::SameRotation;

// ---- errors ----------------------------------------------------------------------------------------

enum class Kind { NotImplemented, InvalidCast, NullReference };

// One failing call and the error it must raise. The rows share two target objects, so an operation
// must not depend on what an earlier row did.
struct ErrorRow {
  const char* name;
  Kind kind;
  // Runs on a plain object, or with `onGraphic` on a UI object carrying a graphic that is not an image.
  bool onGraphic;
  // Takes Base and not Helper, so a row can reach just the public calls of Base.
  std::function<void(Base&)> op;
};

// Read on use: a namespace-scope copy could be initialised before the class statics are.
int Rim() { return Base::KestrinRimColorPropertyID; }
const eng::Color kRed = eng::Color::Red();

// The table is a function-local static, built at the first call from inside a test, when
// namespace-scope objects such as kRed already exist. The lambdas call Rim() when they run, not
// when the table is built.
const std::vector<ErrorRow>& ErrorTable() {
  static const std::vector<ErrorRow> rows = {
      // Without a renderer.
      {"SetMaterial", Kind::NotImplemented, false, [](Base& b) { b.SetMaterial(nullptr); }},
      {"SetSharedMaterial", Kind::NotImplemented, false, [](Base& b) { b.SetSharedMaterial(nullptr); }},
      {"SetMaterialFloat", Kind::NotImplemented, false, [](Base& b) { b.SetMaterialFloat(1, Rim()); }},
      {"MaterialFloat", Kind::NotImplemented, false, [](Base& b) { b.MaterialFloat(1, 1, Rim()); }},
      {"FadeSharedMaterial", Kind::NotImplemented, false, [](Base& b) { b.FadeSharedMaterial(0, 1); }},
      {"GetColor(id)", Kind::NotImplemented, false, [](Base& b) { b.GetColor(Rim()); }},
      {"SetColor(id)", Kind::NotImplemented, false, [](Base& b) { b.SetColor(kRed, Rim()); }},
      {"SetColorRGB(id)", Kind::NotImplemented, false, [](Base& b) { b.SetColorRGB(kRed, Rim()); }},
      {"GetFade(id)", Kind::NotImplemented, false, [](Base& b) { b.GetFade(Rim()); }},
      {"SetFade(id)", Kind::NotImplemented, false, [](Base& b) { b.SetFade(0.5f, Rim()); }},
      // A graphic does not stand in for the renderer in the property-id forms.
      {"GetColor(id) on a graphic", Kind::NotImplemented, true, [](Base& b) { b.GetColor(Rim()); }},
      {"SetFade(id) on a graphic", Kind::NotImplemented, true, [](Base& b) { b.SetFade(0.5f, Rim()); }},
      // Without a graphic or a renderer.
      {"GetColor", Kind::NotImplemented, false, [](Base& b) { b.GetColor(); }},
      {"SetColor", Kind::NotImplemented, false, [](Base& b) { b.SetColor(kRed); }},
      {"SetColorRGB", Kind::NotImplemented, false, [](Base& b) { b.SetColorRGB(kRed); }},
      {"GetFade", Kind::NotImplemented, false, [](Base& b) { b.GetFade(); }},
      {"SetFade", Kind::NotImplemented, false, [](Base& b) { b.SetFade(0.5f); }},
      {"Fade", Kind::NotImplemented, false, [](Base& b) { b.Fade(0, 1); }},
      {"Color", Kind::NotImplemented, false, [](Base& b) { b.Color(kRed, 1); }},
      // Without an image; another graphic does not count.
      {"GetFillAmount", Kind::NotImplemented, true, [](Base& b) { b.GetFillAmount(); }},
      {"SetFillAmount", Kind::NotImplemented, true, [](Base& b) { b.SetFillAmount(0.5f); }},
      {"FillAmount", Kind::NotImplemented, true, [](Base& b) { b.FillAmount(0.5f, 1); }},
      // Nothing to measure.
      {"GetPreferredWidth", Kind::NotImplemented, false, [](Base& b) { b.GetPreferredWidth(); }},
      {"GetPreferredHeight", Kind::NotImplemented, false, [](Base& b) { b.GetPreferredHeight(); }},
      // A plain transform where a rect transform is needed.
      {"GetAnchoredPosition", Kind::InvalidCast, false, [](Base& b) { b.GetAnchoredPosition(); }},
      {"GetAnchoredPositionX", Kind::InvalidCast, false, [](Base& b) { b.GetAnchoredPositionX(); }},
      {"GetAnchoredPositionY", Kind::InvalidCast, false, [](Base& b) { b.GetAnchoredPositionY(); }},
      {"SetAnchoredPosition", Kind::InvalidCast, false, [](Base& b) { b.SetAnchoredPosition({1, 2}); }},
      {"SetAnchoredPositionX", Kind::InvalidCast, false, [](Base& b) { b.SetAnchoredPositionX(1); }},
      {"SetAnchoredPositionY", Kind::InvalidCast, false, [](Base& b) { b.SetAnchoredPositionY(1); }},
      {"SetRectSize", Kind::InvalidCast, false, [](Base& b) { b.SetRectSize({1, 2}); }},
      {"SetRectWidth", Kind::InvalidCast, false, [](Base& b) { b.SetRectWidth(1); }},
      {"SetRectHeight", Kind::InvalidCast, false, [](Base& b) { b.SetRectHeight(1); }},
      {"MoveAnchored", Kind::InvalidCast, false, [](Base& b) { b.MoveAnchored({1, 2}, 1); }},
      {"MoveAnchoredX", Kind::InvalidCast, false, [](Base& b) { b.MoveAnchoredX(1, 1); }},
      {"MoveAnchoredY", Kind::InvalidCast, false, [](Base& b) { b.MoveAnchoredY(1, 1); }},
      {"GetRectSize", Kind::NullReference, false, [](Base& b) { b.GetRectSize(); }},
      {"GetRectWidth", Kind::NullReference, false, [](Base& b) { b.GetRectWidth(); }},
      {"GetRectHeight", Kind::NullReference, false, [](Base& b) { b.GetRectHeight(); }},
      {"DoRectSizeDelta", Kind::NullReference, false, [](Base& b) { b.DoRectSizeDelta({1, 2}, 1); }},
      {"DoRectWidth", Kind::NullReference, false, [](Base& b) { b.DoRectWidth(1, 1); }},
      {"DoRectHeight", Kind::NullReference, false, [](Base& b) { b.DoRectHeight(1, 1); }},
      // The property-id tween makers need the renderer itself.
      {"Fade(id)", Kind::NullReference, false, [](Base& b) { b.Fade(0, 1, Rim()); }},
      {"FadeSharedMaterial(id)", Kind::NullReference, false, [](Base& b) { b.FadeSharedMaterial(0, 1, Rim()); }},
      {"Color(id)", Kind::NullReference, false, [](Base& b) { b.Color(kRed, 1, Rim()); }},
  };
  return rows;
}

// Turns the exception raised by an operation into a Kind that can be compared with the table. An
// exception of another type passes through to the caller.
Kind Raised(const std::function<void()>& op) {
  try {
    op();
  } catch (const Kestrin::NotImplementedException&) {
    return Kind::NotImplemented;
  } catch (const Kestrin::InvalidCastException&) {
    return Kind::InvalidCast;
  } catch (const Kestrin::NullReferenceException&) {
    return Kind::NullReference;
  }
  // Reached when the operation returned normally. It sits outside the try block, so the handlers
  // above cannot take it for one of the expected errors, and the caller's ASSERT_NO_THROW reports
  // it.
  throw std::runtime_error("nothing was raised");
}

// Both objects are set up once with recognisable values and checked again after every row. A
// helper that changes something before it notices the missing part therefore fails on its own row,
// named by the trace.
TEST_F(BaseOpsTest, EachFailingHelperRaisesItsErrorKindAndChangesNothing) {
  eng::GameObject* bare = eng::CreateGameObject("bare");
  bare->GetTransform()->SetLocalPosition({1, 2, 3});
  auto* onBare = bare->AddComponent<Helper>();
  eng::GameObject* ui = UiObject("ui");
  eng::Graphic* graphic = AddGraphic(ui, 0.7f);
  auto* onUi = ui->AddComponent<Helper>();
  eng::RectTransform* rect = eng::GetRectTransform(ui);
  rect->SetSizeDelta({30, 40});

  // The baseline is taken after setup, so tweens that the framework itself may be running do not
  // count against the rows.
  const int tweensBefore = host.GetEngine().Tweens().TotalActive();
  for (const ErrorRow& row : ErrorTable()) {
    SCOPED_TRACE(row.name);
    Base& target = row.onGraphic ? static_cast<Base&>(*onUi) : *onBare;
    // Value-initialised to NotImplemented, the first enumerator. That default is not mistaken for
    // a result, because an exception on the next line ends the test before the comparison.
    Kind got{};
    ASSERT_NO_THROW(got = Raised([&] { row.op(target); }));
    EXPECT_EQ(got, row.kind);
    // A tween maker has to find its target before it creates the tween; otherwise a failed call
    // would leave a stray tween behind and raise this count.
    EXPECT_EQ(host.GetEngine().Tweens().TotalActive(), tweensBefore);
    EXPECT_EQ(bare->GetTransform()->GetLocalPosition(), (eng::Vector3{1, 2, 3}));
    // One component present from creation plus the helper; the UI object has its graphic as well.
    // A helper that quietly added a missing renderer or image would push either count up.
    EXPECT_EQ(bare->Components().size(), 2u);
    EXPECT_EQ(ui->Components().size(), 3u);
    EXPECT_FLOAT_EQ(graphic->color.a, 0.7f);
    EXPECT_EQ(rect->GetSizeDelta(), (eng::Vector2{30, 40}));
    EXPECT_TRUE(onUi->OwnedSequences().empty());
  }
}

// EXPECT_THROW also accepts a derived type, so this pins the base classes: code that catches the
// standard exceptions keeps working with the framework's own.
TEST_F(BaseOpsTest, ErrorKindsAreTheStandardOnes) {
  EXPECT_THROW(throw Kestrin::NotImplementedException(), std::logic_error);
  EXPECT_THROW(throw Kestrin::InvalidCastException(), std::bad_cast);
  EXPECT_THROW(throw Kestrin::NullReferenceException(), std::runtime_error);
}

// ---- colours and alpha -------------------------------------------------------------------------------

TEST_F(BaseOpsTest, ColourHelpersPreferTheGraphicAndLeaveTheRendererAlone) {
  // Carries a graphic and a renderer at once, so each call has to choose between them.
  eng::GameObject* g = UiObject("both");
  eng::Graphic* graphic = AddGraphic(g, 1);
  auto shared = MakeMaterial(eng::Color::White());
  auto* renderer = g->AddComponent<eng::MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  auto* b = g->AddComponent<Helper>();

  b->SetColor(eng::Color{0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_FLOAT_EQ(b->GetColor().g, 0.2f);
  b->SetFade(0.9f);
  EXPECT_FLOAT_EQ(graphic->color.a, 0.9f);
  EXPECT_FLOAT_EQ(graphic->color.r, 0.1f);  // only alpha replaced
  // The alpha of 0 passed here must be ignored: the graphic keeps the 0.9 set just before.
  b->SetColorRGB(eng::Color{1, 1, 0, 0});
  EXPECT_FLOAT_EQ(graphic->color.b, 0);
  EXPECT_FLOAT_EQ(graphic->color.a, 0.9f);  // alpha kept
  EXPECT_FLOAT_EQ(b->GetFade(), 0.9f);
  // Has to be checked before the property-id call below, which gives the renderer a material of
  // its own.
  EXPECT_FALSE(renderer->HasOwnMaterial());  // never even consulted

  // The property-id forms go to the renderer's own copy, never the graphic or the shared asset.
  b->SetColor(kRed, Rim());
  EXPECT_TRUE(renderer->HasOwnMaterial());
  EXPECT_EQ(renderer->GetMaterial()->GetColor(Rim()), kRed);
  EXPECT_EQ(shared->GetColor(Rim()), eng::Color::White());
  EXPECT_FLOAT_EQ(graphic->color.r, 1);
}

TEST_F(BaseOpsTest, WithoutAGraphicColourHelpersUseTheRenderersOwnMaterial) {
  // The test holds its own pointer to the asset, so it can still read the asset after the renderer
  // has switched to a copy.
  auto shared = MakeMaterial(eng::Color{0.5f, 0.5f, 0.5f, 1});
  eng::GameObject* a = eng::CreateGameObject("a");
  auto* ra = a->AddComponent<eng::MeshRenderer>();
  ra->SetSharedMaterial(shared);
  eng::GameObject* other = eng::CreateGameObject("other");
  other->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(shared);
  auto* b = a->AddComponent<Helper>();

  // The first write through the helper is what gives the renderer its copy. Alpha drops from 1 to
  // 0.25 there, while the asset stays at 1.
  b->SetFade(0.25f);
  EXPECT_TRUE(ra->HasOwnMaterial());
  EXPECT_FLOAT_EQ(ra->GetMaterial()->GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(ra->GetMaterial()->GetColor().r, 0.5f);
  EXPECT_FLOAT_EQ(shared->GetColor().a, 1);  // the asset, and so the other renderer, keep theirs
  b->SetColorRGB(eng::Color{0, 1, 0, 1});
  // The colour passed in had alpha 1, but the copy keeps 0.25 from the fade above.
  EXPECT_EQ(b->GetColor(), (eng::Color{0, 1, 0, 0.25f}));
  // Writes the rim colour's alpha; the main colour's alpha stays at 0.25 until the tween below
  // takes it to 0.
  b->SetFade(0.75f, Rim());
  EXPECT_FLOAT_EQ(b->GetFade(Rim()), 0.75f);
  b->SetMaterialFloat(0.5f, Base::KestrinOverrideColorLerpPropertyID);
  EXPECT_FLOAT_EQ(ra->GetMaterial()->GetFloat(Base::KestrinOverrideColorLerpPropertyID), 0.5f);
  EXPECT_FLOAT_EQ(shared->GetFloat(Base::KestrinOverrideColorLerpPropertyID), 0);

  b->Sequence({b->Fade(0, 0.25f)});
  // Four frames more than the 16 that the fade needs, so the end value is reached exactly and not
  // merely approached.
  host.Step(20);
  EXPECT_FLOAT_EQ(ra->GetMaterial()->GetColor().a, 0);
  EXPECT_FLOAT_EQ(shared->GetColor().a, 1);
}

// The helper sits on one renderer and the checks read the other, so a pass shows that the asset
// itself was changed and not a copy of it.
TEST_F(BaseOpsTest, FadeSharedMaterialReachesEveryRendererSharingIt) {
  auto shared = MakeMaterial(eng::Color::White());
  eng::GameObject* a = eng::CreateGameObject("a");
  a->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(shared);
  eng::GameObject* other = eng::CreateGameObject("other");
  auto* otherRenderer = other->AddComponent<eng::MeshRenderer>();
  otherRenderer->SetSharedMaterial(shared);
  auto* b = a->AddComponent<Helper>();

  // The first tween fades the main colour and the second the rim colour. Forty frames are enough
  // even if they run one after the other, which takes 0.5 s or 32 frames.
  b->Sequence({b->FadeSharedMaterial(0, 0.25f), b->FadeSharedMaterial(0.5f, 0.25f, Rim())});
  host.Step(40);
  EXPECT_FLOAT_EQ(otherRenderer->GetSharedMaterial()->GetColor().a, 0);
  EXPECT_FLOAT_EQ(otherRenderer->GetSharedMaterial()->GetColor(Rim()).a, 0.5f);
  EXPECT_FLOAT_EQ(otherRenderer->GetSharedMaterial()->GetColor().r, 1);
  // Fading the asset must not make renderers split off copies, or they would stop following it.
  EXPECT_FALSE(otherRenderer->HasOwnMaterial());
}

// Repeats the graphic-or-renderer choice for tweens: the UI helper has a graphic to colour, while
// the mesh helper falls back to its renderer's material.
TEST_F(BaseOpsTest, ColourTweensFollowTheSameFallback) {
  eng::GameObject* ui = UiObject("ui");
  eng::Graphic* graphic = AddGraphic(ui, 1);
  auto* onUi = ui->AddComponent<Helper>();
  eng::GameObject* mesh = eng::CreateGameObject("mesh");
  auto* renderer = mesh->AddComponent<eng::MeshRenderer>();
  renderer->SetSharedMaterial(MakeMaterial(eng::Color::White()));
  auto* onMesh = mesh->AddComponent<Helper>();

  onUi->Sequence({onUi->Color(kRed, 0.25f)});
  onMesh->Sequence({onMesh->Color(eng::Color::Blue(), 0.25f), onMesh->Color(kRed, 0.25f, Rim())});
  host.Step(40);
  EXPECT_EQ(graphic->color, kRed);
  EXPECT_EQ(renderer->GetMaterial()->GetColor(), eng::Color::Blue());
  EXPECT_EQ(renderer->GetMaterial()->GetColor(Rim()), kRed);
  // Once the renderer has its own copy, its shared-material getter returns that same copy.
  // Checking the original asset needs a separately held pointer, as in the tests above.
  EXPECT_EQ(renderer->GetSharedMaterial(), renderer->GetMaterial());
}

TEST_F(BaseOpsTest, FillAmountNeedsAnImage) {
  eng::GameObject* g = UiObject("bar");
  auto* image = g->AddComponent<eng::Image>();
  auto* b = g->AddComponent<Helper>();
  b->SetFillAmount(0.25f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.25f);
  // The tween starts from the amount already set. After 8 of its 16 frames it stands at 0.25 +
  // 0.75 / 2 = 0.625.
  b->Sequence({b->FillAmount(1, 0.25f)});
  host.Step(8);
  EXPECT_FLOAT_EQ(b->GetFillAmount(), 0.625f);
}

// ---- rotations ----------------------------------------------------------------------------------------

TEST_F(BaseOpsTest, EulerRotationsTurnTheShortestWay) {
  auto* b = eng::CreateGameObject("spinner")->AddComponent<Helper>();
  b->Sequence({b->RotateY(270, 1)});
  host.Step(32);  // half way: 45 degrees back, not 135 forward
  // Angles are read back in positive degrees, so 45 degrees backwards from 0 shows as 315.
  EXPECT_NEAR(b->GetRotationY(), 315, 0.1f);
  // Brings the total to 72 frames, past the 64 that one second takes.
  host.Step(40);
  EXPECT_NEAR(b->GetRotationY(), 270, 0.1f);
}

// A tween maker with the angles it must end on. The local flag selects the space in which the
// start is set and the result is read.
struct AxisRow {
  const char* name;
  std::function<eng::Tween(Base&)> make;
  bool local;
  eng::Vector3 end;
};

// The start is 10, 20, 30, and each tween replaces one angle with 45. RotateX must end at 45, 20,
// 30 even though the object is turned to 50, 60, 70 in between; reading the angles at play time
// would give 45, 60, 70.
TEST_F(BaseOpsTest, SingleAxisRotationsKeepTheOtherAnglesReadWhenMade) {
  const eng::Vector3 start{10, 20, 30};
  const std::vector<AxisRow> rows = {
      {"RotateX", [](Base& b) { return b.RotateX(45, 0.25f); }, false, {45, 20, 30}},
      {"RotateY", [](Base& b) { return b.RotateY(45, 0.25f); }, false, {10, 45, 30}},
      {"RotateZ", [](Base& b) { return b.RotateZ(45, 0.25f); }, false, {10, 20, 45}},
      {"RotateLocalX", [](Base& b) { return b.RotateLocalX(45, 0.25f); }, true, {45, 20, 30}},
      {"RotateLocalY", [](Base& b) { return b.RotateLocalY(45, 0.25f); }, true, {10, 45, 30}},
      {"RotateLocalZ", [](Base& b) { return b.RotateLocalZ(45, 0.25f); }, true, {10, 20, 45}},
  };
  for (const AxisRow& row : rows) {
    SCOPED_TRACE(row.name);
    // New objects for every row, so no rotation or running sequence carries over.
    eng::GameObject* parent = eng::CreateGameObject("parent");
    parent->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 90, 0));  // so world and local differ
    eng::GameObject* g = eng::CreateGameObject("child");
    g->GetTransform()->SetParent(parent->GetTransform());
    auto* b = g->AddComponent<Helper>();
    if (row.local) b->SetLocalRotation(start); else b->SetRotation(start);
    // The start rotation has to be set before this line, because making the tween is what reads
    // the two angles to be kept.
    b->Sequence({row.make(*b)});
    // Changed after the tween was made: the end angles were already taken.
    if (row.local) b->SetLocalRotation(eng::Vector3{50, 60, 70}); else b->SetRotation(eng::Vector3{50, 60, 70});
    host.Step(20);
    const eng::Quaternion got = row.local ? b->GetLocalRotation() : b->GetRotation();
    // Compared as rotations, since different sets of Euler angles can describe the same
    // orientation.
    EXPECT_TRUE(SameRotation(got, eng::Quaternion::Euler(row.end), 0.1f));
  }
}

TEST_F(BaseOpsTest, ComponentSettersKeepTheOtherComponents) {
  auto* b = eng::CreateGameObject("t")->AddComponent<Helper>();
  b->SetPosition({1, 2, 3});
  b->SetPositionY(5);
  EXPECT_EQ(b->GetPosition(), (eng::Vector3{1, 5, 3}));
  // The object has no parent, so local and world position agree and x is still the 1 set above.
  b->SetLocalPositionZ(7);
  EXPECT_FLOAT_EQ(b->GetLocalPositionX(), 1);
  EXPECT_FLOAT_EQ(b->GetLocalPositionZ(), 7);
  b->SetScale(2);
  b->SetScaleX(3);
  EXPECT_EQ(b->GetScale(), (eng::Vector3{3, 2, 2}));
  b->SetRotation(eng::Vector3{10, 20, 30});
  // Goes through angles read back from a stored rotation, hence the tolerance in place of exact
  // equality.
  b->SetRotationZ(40);
  EXPECT_TRUE(SameRotation(b->GetRotation(), eng::Quaternion::Euler(10, 20, 40), 0.1f));
}

// ---- group fades -------------------------------------------------------------------------------------

TEST_F(BaseOpsTest, FadeAllFadesActiveGraphicsEachInItsOwnSequenceThenCallsBack) {
  // Four graphics cover the cases: the root's own and an active child go to the end value, an
  // inactive child is skipped, and a marked child goes to the alpha its marker holds.
  eng::GameObject* root = UiObject("root");
  eng::Graphic* own = AddGraphic(root, 1);
  eng::Graphic* active = AddGraphic(UiObject("active", root), 1);
  eng::GameObject* hidden = UiObject("hidden", root);
  eng::Graphic* inactive = AddGraphic(hidden, 1);
  hidden->SetActive(false);
  eng::GameObject* dimmed = UiObject("dimmed", root);
  eng::Graphic* marked = AddGraphic(dimmed, 0.5f);
  dimmed->AddComponent<CustomFadeAll>();
  // Moving the colour away from the cached 0.5 makes the marked graphic's fade visible: it must
  // run from 1 down to 0.5.
  marked->color.a = 1;  // the marker already took 0.5
  auto* b = root->AddComponent<Helper>();

  int finished = 0;
  b->FadeAll(0, 0.25f, eng::Ease::Linear, [&] { ++finished; });
  EXPECT_EQ(b->OwnedSequences().size(), 4u);  // three graphics and the closing callback
  host.Step(8);
  EXPECT_FLOAT_EQ(own->color.a, 0.5f);
  EXPECT_FLOAT_EQ(active->color.a, 0.5f);
  // Half way from 1 to the cached 0.5, while the unmarked graphics are half way from 1 to 0.
  EXPECT_FLOAT_EQ(marked->color.a, 0.75f);
  // Fourteen frames in all, two short of the end, so the callback must still be waiting. The three
  // frames after that make 17, which leaves a frame to spare.
  host.Step(6);
  EXPECT_EQ(finished, 0);
  host.Step(3);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(own->color.a, 0);
  EXPECT_FLOAT_EQ(marked->color.a, 0.5f);  // its cached alpha, not the end value
  EXPECT_FLOAT_EQ(inactive->color.a, 1);
  EXPECT_FLOAT_EQ(own->color.r, 0.2f);
  EXPECT_FALSE(b->IsAnySequenceRunning());
}

// With nothing to fade, the closing sequence alone must still last the full duration, so callers
// can rely on the same timing for an empty group.
TEST_F(BaseOpsTest, FadeAllWithoutGraphicsStillCallsBackAfterTheDuration) {
  auto* b = eng::CreateGameObject("empty")->AddComponent<Helper>();
  int finished = 0;
  b->FadeAll(1, 0.25f, eng::Ease::Linear, [&] { ++finished; });
  EXPECT_EQ(b->OwnedSequences().size(), 1u);
  host.Step(14);
  EXPECT_EQ(finished, 0);
  host.Step(3);
  EXPECT_EQ(finished, 1);
  // The count must stay at 1: a missing callback is allowed, and the earlier one must not run
  // again.
  b->FadeAll(1, 0.25f);  // no callback given
  host.Step(20);
  EXPECT_EQ(finished, 1);
}

// The graphic's fade and the closing callback are both owned sequences, so a single kill has to
// stop both.
TEST_F(BaseOpsTest, KillingTheOwnersSequencesStopsFadeAllAndItsCallback) {
  eng::GameObject* root = UiObject("root");
  eng::Graphic* graphic = AddGraphic(root, 1);
  auto* b = root->AddComponent<Helper>();
  int finished = 0;
  b->FadeAll(0, 0.25f, eng::Ease::Linear, [&] { ++finished; });
  host.Step(8);
  // Comes after 8 of 16 frames. Passing false leaves alpha at the 0.5 reached so far, without a
  // jump to 0 and without the callback.
  b->KillSequences(false);
  host.Step(20);
  EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);
  EXPECT_EQ(finished, 0);
}

// The second argument decides whether graphics on inactive objects are included. The hidden one
// must still be at 1 after the first call and change with the second.
TEST_F(BaseOpsTest, SetFadeAllReachesInactiveGraphicsOnlyWhenAsked) {
  eng::GameObject* root = UiObject("root");
  eng::Graphic* own = AddGraphic(root, 1);
  eng::GameObject* hidden = UiObject("hidden", root);
  eng::Graphic* inactive = AddGraphic(hidden, 1);
  hidden->SetActive(false);
  auto* b = root->AddComponent<Helper>();

  b->SetFadeAll(0.5f, false);
  EXPECT_FLOAT_EQ(own->color.a, 0.5f);
  EXPECT_FLOAT_EQ(own->color.g, 0.4f);
  EXPECT_FLOAT_EQ(inactive->color.a, 1);
  b->SetFadeAll(0.25f, true);
  EXPECT_FLOAT_EQ(inactive->color.a, 0.25f);
}

// Three graphics tell the cases apart: an unmarked one, one whose marker took its alpha on being
// added, and one whose marker had to wait because its object was inactive.
TEST_F(BaseOpsTest, CustomFadeAllKeepsTheAlphaItFirstTook) {
  eng::GameObject* root = UiObject("root");
  eng::Graphic* own = AddGraphic(root, 1);
  // Transparent before the marker came: it keeps 0 in every group fade.
  eng::GameObject* clear = UiObject("clear", root);
  eng::Graphic* clearGraphic = AddGraphic(clear, 0);
  auto* clearMarker = clear->AddComponent<CustomFadeAll>();
  // Inactive when the marker came: the alpha is taken at first use, before its creation.
  eng::GameObject* late = UiObject("late", root);
  late->SetActive(false);
  eng::Graphic* lateGraphic = AddGraphic(late, 0.3f);
  auto* lateMarker = late->AddComponent<CustomFadeAll>();
  auto* b = root->AddComponent<Helper>();

  // Changed from 0.3 before the marker's first use, so 0.6 is the value it must take. Ending up
  // with 0.3 would mean the alpha was read when the marker was added.
  lateGraphic->color.a = 0.6f;
  b->SetFadeAllWithCustomFade(1);  // reaches the inactive one too, which takes its alpha now
  EXPECT_FLOAT_EQ(own->color.a, 1);
  EXPECT_FLOAT_EQ(clearGraphic->color.a, 0);
  EXPECT_FLOAT_EQ(lateGraphic->color.a, 0.6f);
  // Differs from the cached 0.6, so a second reading on activation would show up in the check
  // below.
  lateGraphic->color.a = 0.9f;
  late->SetActive(true);  // its creation does not take the alpha again
  EXPECT_FLOAT_EQ(lateMarker->CustomFade(), 0.6f);
  // A cached alpha of 0 is a real value and must not be treated as not yet taken; otherwise the
  // marker would now pick up 1.
  clearGraphic->color.a = 1;
  EXPECT_FLOAT_EQ(clearMarker->CustomFade(), 0);

  b->Sequence({b->Delay(0)});  // unrelated owned sequence, to show FadeAll only adds
  b->FadeAll(1, 0.25f, eng::Ease::Linear);
  host.Step(20);
  // The requested end value is 1, yet the marked graphics return to their cached alphas: 1 goes to
  // 0 here and 0.9 goes to 0.6 below.
  EXPECT_FLOAT_EQ(clearGraphic->color.a, 0);
  EXPECT_FLOAT_EQ(lateGraphic->color.a, 0.6f);
}

// ---- rect and sizes ------------------------------------------------------------------------------------

struct PreferredRow {
  const char* name;
  bool image;
  bool layoutElement;
  // The size expected from the helper. The rect is always 120 by 40 and the layout element asks
  // for 300 by 50, so the numbers show which source was used.
  float width, height;
};

TEST_F(BaseOpsTest, PreferredSizeTakesImageThenLayoutElementThenRect) {
  const std::vector<PreferredRow> rows = {
      {"image reports its rect, not its picture", true, false, 120, 40},
      {"image wins over a layout element", true, true, 120, 40},
      {"layout element", false, true, 300, 50},
      {"rect only", false, false, 120, 40},
  };
  for (const PreferredRow& row : rows) {
    SCOPED_TRACE(row.name);
    eng::GameObject* g = UiObject("sized");
    eng::GetRectTransform(g)->SetSizeDelta({120, 40});
    if (row.image) g->AddComponent<eng::Image>();
    if (row.layoutElement) {
      auto* e = g->AddComponent<eng::LayoutElement>();
      e->preferredWidth = 300;
      e->preferredHeight = 50;
    }
    // Added after the other components, so the size sources are in place when the helper is asked.
    auto* b = g->AddComponent<Helper>();
    EXPECT_FLOAT_EQ(b->GetPreferredWidth(), row.width);
    EXPECT_FLOAT_EQ(b->GetPreferredHeight(), row.height);
  }
}

TEST_F(BaseOpsTest, RectHelpersKeepTheOtherDimension) {
  eng::GameObject* g = UiObject("rect");
  auto* b = g->AddComponent<Helper>();
  b->SetRectSize({10, 20});
  b->SetRectWidth(30);
  EXPECT_EQ(b->GetRectSize(), (eng::Vector2{30, 20}));
  b->SetRectHeight(40);
  EXPECT_FLOAT_EQ(b->GetRectWidth(), 30);
  b->SetAnchoredPosition({1, 2});
  b->SetAnchoredPositionY(5);
  EXPECT_EQ(b->GetAnchoredPosition(), (eng::Vector2{1, 5}));

  // Making the tween fixes its end size at 30 by 80, from the current width and the requested
  // height.
  b->Sequence({b->DoRectHeight(80, 0.25f)});
  b->SetRectWidth(60);  // the width was read when the tween was made
  host.Step(20);
  // The width of 60 set in between is overwritten: the tween drives both dimensions, so it brings
  // the width back to the 30 it read.
  EXPECT_EQ(b->GetRectSize(), (eng::Vector2{30, 80}));
  b->Sequence({b->MoveAnchoredX(9, 0.25f)});
  host.Step(20);
  EXPECT_EQ(b->GetAnchoredPosition(), (eng::Vector2{9, 5}));
}

TEST_F(BaseOpsTest, SizeDeltaExtensionsSetTheImagesRect) {
  eng::GameObject* g = UiObject("img");
  auto* image = g->AddComponent<eng::Image>();
  Extensions::SetSizeDelta(image, {10, 20});
  Extensions::SetSizeDeltaX(image, 30);
  EXPECT_EQ(eng::GetRectTransform(g)->GetSizeDelta(), (eng::Vector2{30, 20}));
  Extensions::SetSizeDeltaY(image, 40);
  EXPECT_EQ(eng::GetRectTransform(g)->GetSizeDelta(), (eng::Vector2{30, 40}));
  // A null image is reported with the standard argument error, not with one of the framework's
  // exceptions.
  EXPECT_THROW(Extensions::SetSizeDelta(nullptr, {1, 1}), std::invalid_argument);
}

// ---- movement ------------------------------------------------------------------------------------------

TEST_F(BaseOpsTest, MovePathPassesThroughEveryPoint) {
  // The walker starts at the origin, so the path runs along three sides of the unit square.
  auto* b = eng::CreateGameObject("walker")->AddComponent<Helper>();
  const std::vector<eng::Vector3> points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  b->Sequence({b->MovePath(points, 1)});
  // A starting distance far larger than any real one, so the first frame always replaces it.
  std::vector<float> closest(points.size(), 1e9f);
  bool offTheLines = false;
  // Six frames beyond the 64 of the one-second path, so the walker has come to rest at the end.
  for (int frame = 0; frame < 70; ++frame) {
    host.Step();
    const eng::Vector3 p = b->GetPosition();
    for (std::size_t i = 0; i < points.size(); ++i)
      closest[i] = std::min(closest[i], (p - points[i]).Magnitude());
    // A curve bulges past the corners that straight segments would keep inside the unit square.
    if (p.x > 1.01f || p.y < -0.01f) offTheLines = true;
  }
  // Positions are seen once a frame. About 3 units in 64 frames puts them roughly 0.05 apart, so a
  // point on the path can fall between two samples, and the bound has to allow for that.
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(closest[i], 0.06f) << "point " << i;
  EXPECT_LT((b->GetPosition() - points.back()).Magnitude(), 1e-4f);
  EXPECT_TRUE(offTheLines);
}

TEST_F(BaseOpsTest, TweenMakersAreNotOwnedUntilPassedToSequence) {
  auto* b = eng::CreateGameObject("mover")->AddComponent<Helper>();
  eng::Tween move = b->Move({1, 2, 3}, 0.25f);
  // Making a tween does not register it with the helper. Ownership starts with the Sequence call
  // below, which takes the held handle as readily as one made in place.
  EXPECT_FALSE(b->IsAnySequenceRunning());
  b->Sequence({move, b->Scale(2, 0.25f)});
  host.Step(40);
  EXPECT_EQ(b->GetPosition(), (eng::Vector3{1, 2, 3}));
  EXPECT_EQ(b->GetScale(), (eng::Vector3{2, 2, 2}));
}

TEST_F(BaseOpsTest, ATweenDiesWithTheObjectItMoves) {
  eng::GameObject* g = eng::CreateGameObject("doomed");
  auto* b = g->AddComponent<Helper>();
  // Not passed to Sequence, so its end cannot come from the helper's owned sequences.
  eng::Tween shake = b->ShakePosition(1, 0.5f);
  host.Step(4);
  EXPECT_TRUE(shake.IsActive());
  host.GetEngine().Destroy(g);
  // Just 8 of the shake's 32 frames have passed by now, so it cannot have ended by running out; it
  // ended because its object is gone.
  host.Step(4);  // the sanitiser build catches any setter reaching the freed transform
  EXPECT_FALSE(shake.IsActive());
}

}  // namespace
