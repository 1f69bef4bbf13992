/*
 * Checks two kinds of singleton component that treat a second instance in opposite ways.
 * BaseSingleton creates nothing by itself: GetInstance gives null until a component has been
 * active, and a newer one takes over with an error in the log. BaseAutoloadableSingleton makes its
 * object on the first call of Instance, keeps the first one and destroys later ones. Each test
 * builds its own host, which must begin without instances from earlier tests.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/core/singleton.h"
#include "framework/testing/framework_host.h"

namespace {

struct Manager : Kestrin::BaseSingleton<Manager> {
  ENG_COMPONENT(Manager)
};
struct Lazy : Kestrin::BaseAutoloadableSingleton<Lazy> {
  ENG_COMPONENT(Lazy)
};

TEST(BaseSingletonTest, NoneBeforeCreationNewestWinsWithOneError) {
  Kestrin::FrameworkHost host;
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  auto* first = eng::CreateGameObject("First")->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), first);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
  auto* second = eng::CreateGameObject("Second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), second);
  auto errors = host.Logs().OfType(eng::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The whole text is compared, so a change of wording in the singleton has to be made here too.
  EXPECT_EQ(errors[0].message, "Second dublicated.");
  EXPECT_EQ(errors[0].contextName, "Second");
  EXPECT_TRUE(first->IsAlive());  // nothing is destroyed
}

TEST(BaseSingletonTest, DestroyedInstanceReadsAsNoneAndANewOneRegistersQuietly) {
  Kestrin::FrameworkHost host;
  auto* first = eng::CreateGameObject("First")->AddComponent<Manager>();
  // Destroys the whole object and not just the component; from here on first dangles and must not
  // be read.
  eng::DestroyImmediate(first->GetGameObject());
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  auto* next = eng::CreateGameObject("Next")->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), next);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST(BaseSingletonTest, RegistrationWaitsForTheFirstActivation) {
  Kestrin::FrameworkHost host;
  auto* go = eng::CreateGameObject("Inactive");
  go->SetActive(false);
  // A component added to an inactive object is not registered yet, so GetInstance still gives
  // null.
  auto* m = go->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  go->SetActive(true);
  EXPECT_EQ(Manager::GetInstance(), m);
}

TEST(BaseAutoloadableSingletonTest, InstanceCreatesOneNamedAfterTheTypeOnce) {
  Kestrin::FrameworkHost host;
  Lazy* a = Lazy::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetGameObject()->GetName(), "Lazy");
  // The second call must return the same object rather than create another, which the count below
  // confirms.
  EXPECT_EQ(Lazy::Instance(), a);
  EXPECT_EQ(host.GetEngine().FindObjectsOfType<Lazy>().size(), 1u);
}

TEST(BaseAutoloadableSingletonTest, FindsAnExistingOneAndDestroysANewerOne) {
  Kestrin::FrameworkHost host;
  auto* existing = eng::CreateGameObject("Existing")->AddComponent<Lazy>();
  EXPECT_EQ(Lazy::Instance(), existing);
  auto* extra = eng::CreateGameObject("Extra")->AddComponent<Lazy>();
  // extra dangles once its object is destroyed, so the test keeps a Ref, which then compares equal
  // to null.
  eng::Ref<eng::GameObject> extraObject(extra->GetGameObject());
  auto errors = host.Logs().OfType(eng::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "Found one more singleton Extra and destroying it.\nFirst initialized was Existing");
  // The error is logged at once, but the object is only checked to be gone after a step.
  host.Step();
  EXPECT_EQ(extraObject, nullptr);
  EXPECT_EQ(Lazy::Instance(), existing);
}

TEST(BaseAutoloadableSingletonTest, EachTestRunStartsWithoutAnInstance) {
  {
    // The inner scope ends this host, and with it the run that owned the instance, before the
    // second host is built.
    Kestrin::FrameworkHost host;
    Lazy::Instance();
  }
  Kestrin::FrameworkHost host;
  EXPECT_TRUE(host.GetEngine().FindObjectsOfType<Lazy>().empty());
  EXPECT_EQ(Manager::GetInstance(), nullptr);
}

}  // namespace
