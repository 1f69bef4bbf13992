/*
 * Checks how strongly fog covers a surface, first as a pure function of mode, distance, band and
 * density, then through the static render settings that hold those inputs. A factor of 1 means
 * clear and 0 means fully fogged. Because the settings are reached through static calls, the
 * fixture runs the static resets before and after each test; without that, fog left on by one test
 * would change the results of the next. The last test reads the settings from JSON into a plain
 * values struct, which takes effect when it is applied.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/json_io.h"
#include "engine/core/static_reset.h"
#include "engine/render/render_settings.h"

namespace {

using eng::FogMode;

class FogTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::StaticResets::RunAll(); }
  void TearDown() override { eng::StaticResets::RunAll(); }
};

TEST_F(FogTest, FactorsFollowTheStandardFormulas) {
  struct Case {
    FogMode mode;
    float distance, start, end, density, factor;
  };
  // Worked from the second row: (50 - 20) / (50 - 10) = 0.75. At distance 80 the same formula
  // gives -0.75 and at 0 it gives 1.25, so those rows pin the clamp at both ends.
  const Case cases[] = {
      // Linear: (end - d) / (end - start), clamped.
      {FogMode::Linear, 10, 10, 50, 0, 1},
      {FogMode::Linear, 20, 10, 50, 0, 0.75f},
      {FogMode::Linear, 50, 10, 50, 0, 0},
      {FogMode::Linear, 80, 10, 50, 0, 0},
      {FogMode::Linear, 0, 10, 50, 0, 1},
      {FogMode::Linear, 4, 5, 5, 0, 1},  // no band: clear before the end, fogged from it on
      {FogMode::Linear, 5, 5, 5, 0, 0},
      // Exponential: exp(-density * d).
      {FogMode::Exponential, 0, 0, 0, 0.1f, 1},
      {FogMode::Exponential, 10, 0, 0, 0.1f, std::exp(-1.0f)},
      {FogMode::Exponential, 30, 99, 1, 0.05f, std::exp(-1.5f)},  // start and end play no part
      {FogMode::Exponential, -10, 0, 0, 0.1f, 1},                 // behind the camera: clamped
      // Exponential squared: exp(-(density * d)^2).
      {FogMode::ExponentialSquared, 10, 0, 0, 0.1f, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 20, 0, 0, 0.1f, std::exp(-4.0f)},
      {FogMode::ExponentialSquared, 5, 0, 0, 0.1f, std::exp(-0.25f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.distance);
    EXPECT_NEAR(eng::FogFactor(c.mode, c.distance, c.start, c.end, c.density), c.factor, 1e-6f);
  }
}

TEST_F(FogTest, RenderSettingsApplyTheCurrentFogOnlyWhileOn) {
  using eng::RenderSettings;
  RenderSettings::SetFogMode(FogMode::Linear);
  RenderSettings::SetFogStartDistance(0);
  RenderSettings::SetFogEndDistance(100);
  RenderSettings::SetFogColor(eng::Color::White());
  const eng::Color surface{0, 0, 0, 0.5f};
  // Fog is still off after the reset, so the linear settings above must not count and the surface
  // must come back exactly, hence no tolerance.
  EXPECT_EQ(RenderSettings::FogFactor(25), 1.0f);
  EXPECT_EQ(RenderSettings::ApplyFog(surface, 25), surface);

  RenderSettings::SetFogEnabled(true);
  // (100 - 25) / (100 - 0) = 0.75, so a quarter of white is mixed into black.
  EXPECT_NEAR(RenderSettings::FogFactor(25), 0.75f, 1e-6f);
  const eng::Color fogged = RenderSettings::ApplyFog(surface, 25);
  EXPECT_NEAR(fogged.r, 0.25f, 1e-6f);  // a quarter of the way to the fog colour
  EXPECT_EQ(fogged.a, 0.5f);             // alpha is the surface's
}

TEST_F(FogTest, SettingsResetWithTheStatics) {
  using eng::RenderSettings;
  RenderSettings::SetFogEnabled(true);
  RenderSettings::SetFogDensity(0.5f);
  RenderSettings::SetAmbientLight(eng::Color::Red());
  eng::StaticResets::RunAll();
  // A freshly built struct supplies the expected values, so changing a default does not break this
  // test.
  const eng::RenderSettingsValues defaults;
  EXPECT_FALSE(RenderSettings::IsFogEnabled());
  EXPECT_EQ(RenderSettings::GetFogMode(), defaults.fogMode);
  EXPECT_EQ(RenderSettings::GetFogDensity(), defaults.fogDensity);
  EXPECT_EQ(RenderSettings::GetAmbientLight(), defaults.ambientLight);
}

TEST_F(FogTest, ValuesReadFromContentWithTheModeByName) {
  eng::RenderSettingsValues v;
  eng::FromJson(eng::ParseJson(R"({"fog":true,"fogMode":"linear","fogStartDistance":5,"fogEndDistance":60})",
                               "scene.json"),
                v);
  eng::RenderSettings::Apply(v);
  EXPECT_TRUE(eng::RenderSettings::IsFogEnabled());
  EXPECT_EQ(eng::RenderSettings::GetFogMode(), FogMode::Linear);
  EXPECT_EQ(eng::RenderSettings::GetFogEndDistance(), 60);
  EXPECT_EQ(eng::ToJson(v)["fogMode"], "linear");
  // An unknown mode name is an error, not a silent fallback to some default mode.
  EXPECT_THROW(eng::FromJson(eng::ParseJson(R"({"fogMode":"Exp2"})", "scene.json"), v), eng::ContentError);
}

}  // namespace
