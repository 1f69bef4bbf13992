#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/test_types.h"

namespace {

using namespace asset_test;

// Only inherits TplProbe's ENG_COMPONENT line, so content naming "MisnamedProbe" would get a "TplProbe" and
// TplProbe's hooks: registration and AddComponent refuse it at compile time.
class MisnamedProbe : public TplProbe {
 public:
  static void DescribeFields(eng::Fields<MisnamedProbe>& f) { f.Inherit<TplProbe>(); }
};
static_assert(!eng::ComponentTraits<MisnamedProbe>::kDeclared);

namespace other {
// Same class name as asset_test::TplProbe in another namespace: the content name is taken.
struct TplProbe : eng::Component {
  ENG_COMPONENT(TplProbe)
};
}  // namespace other

class OtherAsset : public eng::Asset {};

TEST(TypeRegistry, FindsRegisteredTypesByNameAndByCppType) {
  RegisterTestTypes();
  const eng::TypeInfo* probe = eng::TypeRegistry::Find("TplProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Kind(), eng::TypeKind::Component);
  EXPECT_EQ(eng::TypeRegistry::Find<TplProbe>(), probe);
  EXPECT_EQ(probe->Fields().All().size(), 4u);
  EXPECT_EQ(eng::TypeRegistry::Find("NoSuchType"), nullptr);
  EXPECT_EQ(eng::TypeRegistry::Find<Unregistered>(), nullptr);

  // The engine's own types (core, render, UI, audio) come without anyone registering them.
  const eng::TypeInfo* transform = eng::TypeRegistry::Find("Transform");
  ASSERT_NE(transform, nullptr);
  EXPECT_NE(transform->Fields().Find("localPosition"), nullptr);
  for (const char* name : {"Camera", "Material", "RectTransform", "Image", "EventSystem", "AudioSource"})
    EXPECT_NE(eng::TypeRegistry::Find(name), nullptr) << name;
}

TEST(TypeRegistry, IsAFollowsPublicBasesWithoutAnInstance) {
  RegisterTestTypes();
  const eng::TypeInfo* race = eng::TypeRegistry::Find("RaceSettings");
  ASSERT_NE(race, nullptr);
  EXPECT_TRUE(race->IsA<RaceSettings>());
  EXPECT_TRUE(race->IsA<BaseSettings>());
  EXPECT_TRUE(race->IsA<eng::Asset>());
  EXPECT_TRUE(race->IsA<eng::Object>());
  EXPECT_FALSE(race->IsA<ShopSettings>());
  EXPECT_FALSE(race->IsA<eng::Component>());
  EXPECT_FALSE(eng::TypeRegistry::Find("TplProbe")->IsA<eng::Asset>());
}

TEST(TypeRegistry, CreatesInstancesThatReportTheirRegisteredName) {
  RegisterTestTypes();
  auto component = eng::TypeRegistry::Create<eng::Component>("TplProbe");
  ASSERT_NE(component, nullptr);
  EXPECT_STREQ(component->TypeName(), "TplProbe");
  EXPECT_NE(dynamic_cast<TplProbe*>(component.get()), nullptr);
  EXPECT_EQ(eng::TypeRegistry::Create<eng::Asset>("TplProbe"), nullptr);

  auto asset = eng::TypeRegistry::Create<BaseSettings>("ShopSettings");
  ASSERT_NE(asset, nullptr);
  EXPECT_STREQ(asset->TypeName(), "ShopSettings");
  // Records have fields and a factory but are not objects.
  const eng::TypeInfo* reward = eng::TypeRegistry::Find("Reward");
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Create(), nullptr);
  EXPECT_NE(reward->CreateRecord(), nullptr);
}

TEST(TypeRegistry, ConflictingRegistrationsAreProgrammingErrors) {
  RegisterTestTypes();
  EXPECT_NO_THROW(ENG_REGISTER_COMPONENT(TplProbe));  // again, same name: nothing happens
  EXPECT_THROW(eng::TypeRegistry::RegisterAsset<OtherAsset>("BaseSettings"), std::logic_error);
  EXPECT_THROW(eng::TypeRegistry::RegisterAsset<BaseSettings>("SettingsAgain"), std::logic_error);
  EXPECT_THROW(ENG_REGISTER_COMPONENT(other::TplProbe), std::logic_error);
  EXPECT_EQ(eng::TypeRegistry::Find<other::TplProbe>(), nullptr);
  EXPECT_EQ(eng::UnqualifiedTypeName("game::ui::Spinner"), "Spinner");
}

}  // namespace
