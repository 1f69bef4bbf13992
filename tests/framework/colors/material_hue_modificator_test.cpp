/*
 * Checks the recolouring of a material whose shadow and optional rim colours follow a new main
 * colour. At construction the modificator measures how far each following colour lies from the
 * main one in saturation and brightness, and keeps that as an entry. Later changes give the
 * followers the new hue and take the stored distances off the new main colour, clamped to the 0 to
 * 1 range. The material must therefore hold its source colours before a modificator is built,
 * which is why the cases paint first. A change goes either into the source material or, through
 * CreateMaterial, into a separate copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "framework/colors/hsv_color.h"
#include "framework/colors/material_hue_modificator.h"
#include "framework/core/base.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Core::Base;
using Kestrin::Utils::HSVColor;
using Kestrin::Utils::MaterialHueModificator;
using Kestrin::Utils::MaterialHueModificatorParam;

constexpr float kEps = 1e-5f;

void ExpectColor(eng::Color actual, eng::Color expected) {
  EXPECT_NEAR(actual.r, expected.r, kEps);
  EXPECT_NEAR(actual.g, expected.g, kEps);
  EXPECT_NEAR(actual.b, expected.b, kEps);
  EXPECT_NEAR(actual.a, expected.a, kEps);
}

// The result is opaque, because the HSV form keeps no alpha. Cases about alpha spell out an RGBA
// colour instead.
eng::Color Hsv(float h, float s, float v) { return HSVColor().SetHue01(h).SetSaturation01(s).SetBrightness01(v).ToColor(); }

class MaterialHueModificatorTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;
  eng::Material material{"Game/Tile"};

  eng::Color Main() const { return material.GetColor(Base::KestrinMainColorPropertyID); }
  eng::Color Shadow() const { return material.GetColor(Base::KestrinShadowColorPropertyID); }
  eng::Color Rim() const { return material.GetColor(Base::KestrinRimColorPropertyID); }
  void Paint(eng::Color main, eng::Color shadow, eng::Color rim = eng::Color::Clear()) {
    material.SetColor(Base::KestrinMainColorPropertyID, main);
    material.SetColor(Base::KestrinShadowColorPropertyID, shadow);
    material.SetColor(Base::KestrinRimColorPropertyID, rim);
  }
};

TEST_F(MaterialHueModificatorTest, EntriesFollowTheShadowThenEachParameter) {
  Paint(eng::Color::Red(), eng::Color::Red());
  const MaterialHueModificator plain(&material, {});
  // The shadow entry is there even with an empty parameter list, and it stands first. Other cases
  // rely on this when they read entry 0 as the shadow.
  ASSERT_EQ(plain.Modificators().size(), 1u);
  EXPECT_EQ(plain.Modificators()[0].MainColorPropertyId(), Base::KestrinMainColorPropertyID);
  EXPECT_EQ(plain.Modificators()[0].ModifyColorPropertyId(), Base::KestrinShadowColorPropertyID);
  EXPECT_EQ(plain.GetMaterial(), &material);

  const MaterialHueModificator withRim(&material, {MaterialHueModificatorParam::WithRim});
  ASSERT_EQ(withRim.Modificators().size(), 2u);
  EXPECT_EQ(withRim.Modificators()[0].ModifyColorPropertyId(), Base::KestrinShadowColorPropertyID);
  EXPECT_EQ(withRim.Modificators()[1].MainColorPropertyId(), Base::KestrinMainColorPropertyID);
  EXPECT_EQ(withRim.Modificators()[1].ModifyColorPropertyId(), Base::KestrinRimColorPropertyID);
  for (const auto& entry : withRim.Modificators()) EXPECT_EQ(entry.SourceMaterial(), &material);

  EXPECT_EQ(MaterialHueModificator::ParameterPropertyMatrix().at(MaterialHueModificatorParam::WithRim),
            eng::PropertyToID("_RimColor"));
}

TEST_F(MaterialHueModificatorTest, ParameterMissingFromTheMatrixIsRefused) {
  Paint(eng::Color::Red(), eng::Color::Red());
  // A value the matrix has no row for. The valid parameter listed before it does not save the
  // construction.
  const auto unknown = static_cast<MaterialHueModificatorParam>(7);
  try {
    MaterialHueModificator m(&material, {MaterialHueModificatorParam::WithRim, unknown});
    FAIL() << "an unknown parameter was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Add parameter to Shader Properties matrix.");
  }
}

TEST_F(MaterialHueModificatorTest, EntryMeasuresTheDistancesOnce) {
  Paint(Hsv(0, 0.9f, 0.8f), Hsv(0.5f, 0.6f, 0.5f));
  MaterialHueModificator m(&material, {});
  // A reference into the modificator's own list, read again after the change below, so the change
  // must leave the list in place.
  const auto& entry = m.Modificators()[0];
  // The distance is main minus shadow: 0.9 - 0.6 for saturation and 0.8 - 0.5 for brightness. A
  // positive value means a paler or darker shadow.
  EXPECT_NEAR(entry.saturationDif01, 0.3f, kEps);
  EXPECT_NEAR(entry.brightnessDif01, 0.3f, kEps);
  m.ModifyMaterial(Hsv(0.25f, 0.5f, 0.5f));
  EXPECT_NEAR(entry.saturationDif01, 0.3f, kEps);
  EXPECT_NEAR(entry.brightnessDif01, 0.3f, kEps);
}

TEST_F(MaterialHueModificatorTest, ShadowTakesTheNewHueAndKeepsItsDistance) {
  struct Case {
    std::string name;
    eng::Color sourceMain;
    eng::Color sourceShadow;
    eng::Color newMain;
    eng::Color expectedShadow;
  };
  // Shadow value = new main value minus (old main minus old shadow). In the paler rows the gap is
  // 0.8 - 0.3 = 0.5, so 1 gives 0.5, while 0.25 would give -0.25 and stops at 0. In the last row
  // the gap is 0.5 - 0.9 = -0.4, so 0.8 would give 1.2 and stops at 1.
  const std::vector<Case> cases = {
      // Same colours: the shadow becomes the new main colour, made opaque.
      {"equal", eng::Color::Red(), eng::Color::Red(), eng::Color{0, 0.5f, 1, 0.4f}, eng::Color{0, 0.5f, 1, 1}},
      {"equal grey", eng::Color::Gray(), eng::Color::Gray(), eng::Color::Green(), eng::Color::Green()},
      // 0.3 darker stays 0.3 darker, whatever the old shadow's hue was.
      {"darker", Hsv(0, 1, 0.8f), Hsv(0.6f, 1, 0.5f), Hsv(1.0f / 3, 1, 1), Hsv(1.0f / 3, 1, 0.7f)},
      // ...but never below black.
      {"darker clamped", Hsv(0, 1, 0.8f), Hsv(0, 1, 0.5f), Hsv(1.0f / 3, 1, 0.2f), Hsv(1.0f / 3, 1, 0)},
      // A paler shadow keeps its saturation gap, clamped at 0.
      {"paler", Hsv(0, 0.8f, 1), Hsv(0, 0.3f, 1), Hsv(0.5f, 1, 1), Hsv(0.5f, 0.5f, 1)},
      {"paler clamped", Hsv(0, 0.8f, 1), Hsv(0, 0.3f, 1), Hsv(0.5f, 0.25f, 1), Hsv(0.5f, 0, 1)},
      // A shadow brighter than the main colour (negative distance) stays brighter, up to 1.
      {"brighter clamped", Hsv(0, 1, 0.5f), Hsv(0, 1, 0.9f), Hsv(0.5f, 1, 0.8f), Hsv(0.5f, 1, 1)},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Paint(tc.sourceMain, tc.sourceShadow);
    // Built anew for each row and only after painting, since the distances are read in the
    // constructor.
    MaterialHueModificator m(&material, {});
    m.ModifyMaterial(tc.newMain);
    ExpectColor(Main(), tc.newMain);  // alpha included
    ExpectColor(Shadow(), tc.expectedShadow);
  }
}

TEST_F(MaterialHueModificatorTest, RepeatedChangesStartFromTheSourceShading) {
  Paint(Hsv(0, 1, 0.8f), Hsv(0, 1, 0.5f));
  MaterialHueModificator m(&material, {});
  m.ModifyMaterial(Hsv(0.5f, 1, 0.1f));  // shadow clamps to black here
  m.ModifyMaterial(Hsv(0.25f, 1, 0.9f));
  // The source gap of 0.3 gives 0.9 - 0.3 = 0.6. A gap measured again after the clamped step would
  // be only 0.1 and give 0.8.
  ExpectColor(Shadow(), Hsv(0.25f, 1, 0.6f));
}

TEST_F(MaterialHueModificatorTest, RimFollowsWithItsOwnDistance) {
  Paint(Hsv(0, 1, 1), Hsv(0, 1, 0.6f), Hsv(0, 0.4f, 1));
  MaterialHueModificator m(&material, {MaterialHueModificatorParam::WithRim});
  m.ModifyMaterial(Hsv(2.0f / 3, 1, 1));
  // The shadow has a brightness gap of 0.4 and no saturation gap. For the rim it is the other way
  // round, with a saturation gap of 0.6, so neither may use the other's distance.
  ExpectColor(Shadow(), Hsv(2.0f / 3, 1, 0.6f));
  ExpectColor(Rim(), Hsv(2.0f / 3, 0.4f, 1));
}

TEST_F(MaterialHueModificatorTest, HueChangeKeepsSaturationAndBrightnessAndMakesMainOpaque) {
  Paint(eng::Color{0.8f, 0.4f, 0.4f, 0.3f}, eng::Color{0.4f, 0.2f, 0.2f, 0.5f});
  MaterialHueModificator m(&material, {});
  m.ModifyMaterialHue01(0.5f);
  // The old main colour has hue 0, saturation 0.5 and brightness 0.8; with hue 0.5 the low and
  // high channels change places. The alpha of 0.3 is lost because the colour goes through HSV,
  // whereas ModifyMaterial writes the given colour with its alpha.
  ExpectColor(Main(), eng::Color{0.4f, 0.8f, 0.8f, 1});
  ExpectColor(Shadow(), eng::Color{0.2f, 0.4f, 0.4f, 1});
  // The hue goes in as given; the conversion back wraps it round the circle.
  m.ModifyMaterialHue01(1.5f);
  ExpectColor(Main(), eng::Color{0.4f, 0.8f, 0.8f, 1});
}

TEST_F(MaterialHueModificatorTest, CreateMaterialLeavesTheSourceAlone) {
  const eng::Color main = Hsv(0, 1, 1), shadow = Hsv(0, 1, 0.6f), rim = Hsv(0, 0.4f, 1);
  Paint(main, shadow, rim);
  // A property the modificator does not touch, set here to show that the copy takes over the rest
  // of the material too.
  material.SetFloat("_OverrideColorLerp", 0.25f);
  const MaterialHueModificator m(&material, {MaterialHueModificatorParam::WithRim});

  const std::shared_ptr<eng::Material> blue = m.CreateMaterial(Hsv(2.0f / 3, 1, 1));
  // The second copy is made from the source and not from the first copy: its shadow brightness is
  // 0.5 - 0.4 = 0.1.
  const std::shared_ptr<eng::Material> green = m.CreateMaterial(Hsv(1.0f / 3, 1, 0.5f));
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(blue.get(), &material);
  EXPECT_NE(blue, green);
  EXPECT_EQ(blue->Shader(), "Game/Tile");
  EXPECT_FLOAT_EQ(blue->GetFloat("_OverrideColorLerp"), 0.25f);

  ExpectColor(blue->GetColor(Base::KestrinMainColorPropertyID), Hsv(2.0f / 3, 1, 1));
  ExpectColor(blue->GetColor(Base::KestrinShadowColorPropertyID), Hsv(2.0f / 3, 1, 0.6f));
  // The rim keeps the source's distance, not one measured after the main colour changed on the copy.
  ExpectColor(blue->GetColor(Base::KestrinRimColorPropertyID), Hsv(2.0f / 3, 0.4f, 1));
  ExpectColor(green->GetColor(Base::KestrinShadowColorPropertyID), Hsv(1.0f / 3, 1, 0.1f));

  ExpectColor(Main(), main);
  ExpectColor(Shadow(), shadow);
  ExpectColor(Rim(), rim);
  // Making copies must not point the entries at a copy, or later calls would work from changed
  // colours.
  for (const auto& entry : m.Modificators()) EXPECT_EQ(entry.SourceMaterial(), &material);
}

}  // namespace
