/*
 * Checks that a material keeps named values of several kinds (colours, floats, vectors, textures),
 * that copies are independent, and that the JSON form reads and writes the same data. Values can
 * be reached by name or by the id made from that name, and each kind is stored apart, so one name
 * may hold a float and still have no colour. The file tests share a fixture that registers the
 * render types and supplies a texture under a resource path, which must exist before a material
 * naming that path is read.
 */
#include "engine/assets/type_registry.h"
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"

namespace {

using eng::Color;
using eng::Material;
using eng::Vector2;
using eng::Vector4;

TEST(MaterialProperties, NameAndIdReachTheSameValue) {
  Material m("Game/Tile");
  m.SetColor("_SkinColor", Color::Red());
  // The colour is set by name and read by id, the float the other way round, so both directions of
  // the lookup are covered.
  m.SetFloat(eng::PropertyToID("_Intensity"), 0.25f);
  EXPECT_EQ(m.GetColor(eng::PropertyToID("_SkinColor")), Color::Red());
  EXPECT_EQ(m.GetFloat("_Intensity"), 0.25f);
  EXPECT_EQ(Material::MainColorId(), eng::PropertyToID("_Color"));
  EXPECT_EQ(Material::MainTextureId(), eng::PropertyToID("_MainTex"));
  m.SetColor(Color::Blue());
  EXPECT_EQ(m.GetColor("_Color"), Color::Blue());
}

TEST(MaterialProperties, MissingValuesGiveTheKindsZeroAndKindsStayApart) {
  Material m;
  EXPECT_FALSE(m.HasProperty("_Missing"));
  EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
  EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
  EXPECT_TRUE(Vector4::Approx(m.GetVector("_Missing"), Vector4{}));
  EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
  EXPECT_TRUE(Vector2::Approx(m.GetTextureOffset("_Missing"), {0, 0}));
  // The neutral scale is {1, 1}, unlike the zeros above: a zero scale would collapse the whole
  // texture onto one point.
  EXPECT_TRUE(Vector2::Approx(m.GetTextureScale("_Missing"), {1, 1}));

  // A float does not turn into a colour of the same name; the property still counts as present.
  m.SetFloat("_Shared", 2);
  EXPECT_TRUE(m.HasProperty("_Shared"));
  EXPECT_EQ(m.GetColor("_Shared"), Color::Clear());
  // An offset alone makes a texture property with no texture.
  m.SetTextureOffset("_Detail", {0.5f, 0});
  EXPECT_TRUE(m.HasProperty("_Detail"));
  EXPECT_EQ(m.GetTexture("_Detail"), nullptr);
  EXPECT_TRUE(Vector2::Approx(m.GetTextureScale("_Detail"), {1, 1}));
}

TEST(MaterialProperties, SettingAgainUpdatesInPlaceAndKeepsFirstSetOrder) {
  Material m;
  m.SetColor("_A", Color::Red());
  m.SetColor("_B", Color::Green());
  m.SetColor("_A", Color::Blue());
  // Three calls leave two entries. The second write to "_A" changes the value in its old slot, so
  // "_A" stays ahead of "_B".
  ASSERT_EQ(m.Colors().size(), 2u);
  EXPECT_EQ(m.Colors()[0].id, eng::PropertyToID("_A"));
  EXPECT_EQ(m.Colors()[0].value, Color::Blue());
  EXPECT_EQ(m.Colors()[1].id, eng::PropertyToID("_B"));
}

TEST(MaterialProperties, DestroyedTextureReadsAsNone) {
  Material m;
  auto texture = std::make_unique<eng::Texture2D>(2, 2);
  m.SetMainTexture(texture.get());
  EXPECT_EQ(m.GetMainTexture(), texture.get());
  // The material does not own the texture. Destroying it must turn the stored reference into null
  // rather than leave a dangling pointer, while the property entry itself stays.
  texture.reset();
  EXPECT_EQ(m.GetMainTexture(), nullptr);
  EXPECT_TRUE(m.HasProperty("_MainTex"));
}

TEST(MaterialCopy, CopyHasItsOwnValuesBothWays) {
  // Declared before both materials, so it outlives them; they hold it without owning it.
  eng::Texture2D texture(1, 1);
  Material source("Game/Tile");
  source.SetName("Tile");
  source.SetColor(Color::Red());
  source.SetFloat("_OverrideColorLerp", 0.5f);
  source.SetVector("_CustomLightDirection", {0, -1, 0, 0});
  source.SetMainTexture(&texture);
  source.SetTextureScale("_MainTex", {2, 2});

  std::shared_ptr<Material> copy = Material::CopyOf(source);
  EXPECT_NE(copy.get(), &source);
  EXPECT_NE(copy->GetInstanceId(), source.GetInstanceId());
  EXPECT_EQ(copy->GetName(), "Tile (Instance)");
  EXPECT_EQ(copy->Shader(), "Game/Tile");
  EXPECT_EQ(copy->GetColor(), Color::Red());
  EXPECT_EQ(copy->GetFloat("_OverrideColorLerp"), 0.5f);
  EXPECT_EQ(copy->GetMainTexture(), &texture);  // textures are shared, not duplicated
  EXPECT_TRUE(Vector2::Approx(copy->GetTextureScale("_MainTex"), {2, 2}));

  // From here each side is changed in turn and the other read back, so storage shared in either
  // direction would show up.
  copy->SetColor(Color::Green());
  copy->SetTextureOffset("_MainTex", {0.25f, 0});
  EXPECT_EQ(source.GetColor(), Color::Red());
  EXPECT_TRUE(Vector2::Approx(source.GetTextureOffset("_MainTex"), {0, 0}));
  source.SetFloat("_OverrideColorLerp", 1);
  EXPECT_EQ(copy->GetFloat("_OverrideColorLerp"), 0.5f);
}

TEST(MaterialCopy, CopyPropertiesFromReplacesValuesButKeepsTheShader) {
  Material from("A");
  from.SetColor(Color::Red());
  Material to("B");
  to.SetFloat("_Stale", 1);
  // The copy is a replacement, not a merge: "_Stale" exists in the target alone and must be gone
  // afterwards.
  to.CopyPropertiesFrom(from);
  EXPECT_EQ(to.Shader(), "B");
  EXPECT_EQ(to.GetColor(), Color::Red());
  EXPECT_FALSE(to.HasProperty("_Stale"));
}

class MaterialFile : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterRenderTypes();
    // The resources object takes over the texture; the raw pointer is kept so that a test can
    // check that the path leads to this very object.
    texture_ = resources_.AddForTests("Textures/Tile", std::make_unique<eng::Texture2D>(4, 4));
  }
  eng::Resources resources_;
  eng::Texture2D* texture_ = nullptr;
};

TEST_F(MaterialFile, ReadsEveryKindAndWritesTheSameForm) {
  const char* text = R"({"shader":"Game/Tile",)"
                     R"("colors":[{"name":"_Color","value":{"r":1,"g":0.5,"b":0,"a":1}}],)"
                     R"("floats":[{"name":"_OverrideColorLerp","value":0.25}],)"
                     R"("vectors":[{"name":"_CustomLightDirection","value":{"x":0,"y":-1,"z":0.5,"w":0}}],)"
                     R"("textures":[{"name":"_MainTex","texture":"Textures/Tile","offset":{"x":0.5,"y":0},"scale":{"x":2,"y":2}}]})";
  Material m;
  // The context receives just the file name. The texture path is still found, through the
  // fixture's resources, which are not passed in here.
  eng::ReadContext ctx("Tile.json");
  eng::FromJson(eng::ParseJson(text, "Tile.json"), m, ctx);
  EXPECT_EQ(m.Shader(), "Game/Tile");
  EXPECT_EQ(m.GetColor(), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(m.GetFloat("_OverrideColorLerp"), 0.25f);
  EXPECT_TRUE(Vector4::Approx(m.GetVector("_CustomLightDirection"), {0, -1, 0.5f, 0}));
  EXPECT_EQ(m.GetMainTexture(), texture_);
  EXPECT_TRUE(Vector2::Approx(m.GetTextureOffset("_MainTex"), {0.5f, 0}));
  EXPECT_TRUE(Vector2::Approx(m.GetTextureScale("_MainTex"), {2, 2}));
  // Exact equality works because the text fills in all four lists and uses fractions such as 0.25
  // and 0.5 that floats hold without rounding.
  EXPECT_EQ(eng::ToJson(m), eng::ParseJson(text, "Tile.json"));  // same keys, same order, same numbers
}

TEST_F(MaterialFile, ReadingAListReplacesThatKindsValues) {
  Material m;
  m.SetColor("_Old", Color::Red());
  m.SetFloat("_Kept", 1);
  // A list that is present replaces all values of its kind, and a list that is absent leaves its
  // kind alone. The colour gives just r, so g and b become 0 and alpha becomes 1.
  eng::FromJson(eng::ParseJson(R"({"colors":[{"name":"_New","value":{"r":1}}]})", "m.json"), m);
  EXPECT_FALSE(m.HasProperty("_Old"));
  EXPECT_EQ(m.GetColor("_New"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.GetFloat("_Kept"), 1.0f);  // no "floats" list in the file
}

TEST_F(MaterialFile, ProblemsNameTheField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Three different failures: a key that is not known, a texture path that leads nowhere, and an
  // object where a list is expected. The expected path gives the list, the zero-based entry and
  // then the key.
  const Case cases[] = {
      {R"({"colors":[{"name":"_Color","colour":{"r":1}}]})", "colors[0].colour"},
      {R"({"textures":[{"name":"_MainTex","texture":"Textures/Missing"}]})", "textures[0].texture"},
      {R"({"floats":{"_Intensity":1}})", "floats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Material m;
    try {
      eng::FromJson(eng::ParseJson(c.json, "m.json"), m);
      // Reached when reading threw nothing, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
    }
  }
}

}  // namespace
