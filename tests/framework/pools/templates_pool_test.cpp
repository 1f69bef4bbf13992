/*
 * Checks TemplatesPool, which copies a single source, either a template asset or a live hidden
 * object, and hands returned elements out again last in, first out. The fixture makes the live
 * source from the asset and gives it another name and amount, so a copy shows which source it came
 * from. Each pool has its own holder under the static "pools" object that the Fuel pools share.
 * The HookLog gives the order of the retrieve and return hooks.
 */
#include "framework/pools/templates_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/framework/pools/pool_test_types.h"

namespace {

using namespace pool_test;
using Grotmar::TemplatesPool;
using Log = std::vector<std::string>;

const char* const kFuelCan = R"({"name": "fuel can", "components": [{"$type": "Fuel", "amount": 3}]})";

class TemplatesPoolTest : public PoolFixture {
 protected:
  void SetUp() override {
    asset = AddTemplate("Pickups/FuelCan", kFuelCan);
    Start();
    original = eng::Instantiate(*asset)->GetComponent<Fuel>();
    original->GetGameObject()->SetName("fuel original");
    // Differs from the asset's 3, so a copy with 7 can be traced to the live object and its
    // changed state.
    original->amount = 7;
    original->GetGameObject()->SetActive(false);
    // Making and hiding the original may log hooks of its own; the tests start from an empty log.
    HookLog().clear();
  }

  /// The two kinds of source a pool copies: a template asset and a live (hidden) object.
  struct Source {
    const char* name;
    std::function<std::unique_ptr<TemplatesPool<Fuel>>(TemplatesPoolTest&)> make;
    const char* holderName;
    int amount;
  };
  // Each source carries a function that builds its pool, so the pool is made inside the test, when
  // SetUp has already filled asset and original.
  static std::vector<Source> Sources() {
    return {{"template asset", [](TemplatesPoolTest& t) { return std::make_unique<TemplatesPool<Fuel>>(*t.asset); },
             "pool.Fuel.FuelCan", 3},
            {"live object", [](TemplatesPoolTest& t) { return std::make_unique<TemplatesPool<Fuel>>(t.original); },
             "pool.Fuel.fuel original", 7}};
  }

  // The tag is set after the retrieve hook has run, so a new copy logs its retrieval as "fuel0"
  // and its return under the tag given here.
  Fuel* Lend(TemplatesPool<Fuel>& pool, int tag) {
    Fuel* f = pool.RetrieveElement();
    f->tag = tag;
    return f;
  }

  const eng::Template* asset = nullptr;
  Fuel* original = nullptr;
};

TEST_F(TemplatesPoolTest, HoldersAreNamedAfterTheTypeAndTheTemplateUnderOneSharedHolder) {
  for (const auto& s : Sources()) {
    SCOPED_TRACE(s.name);
    // The pool object goes away at the end of each pass, but its holder stays in the scene: the
    // shared parent has two children after the loop.
    auto pool = s.make(*this);
    eng::GameObject* holder = pool->ElementsHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetName(), s.holderName);
    ASSERT_NE(TemplatesPool<Fuel>::PoolsHolder(), nullptr);
    EXPECT_EQ(TemplatesPool<Fuel>::PoolsHolder()->GetName(), "pools");
    EXPECT_EQ(holder->GetTransform()->GetParent(), TemplatesPool<Fuel>::PoolsHolder()->GetTransform());

    HookLog().clear();
    Fuel* fuel = pool->RetrieveElement();
    EXPECT_EQ(HookLog(), Log{"fuel0 retrieved"});
    // The live source is inactive, yet its copy must come out active, like that of the asset.
    EXPECT_TRUE(fuel->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(fuel->amount, s.amount);
    EXPECT_EQ(fuel->GetTransform()->GetParent(), holder->GetTransform());
  }
  // Both pools share the one "pools" object.
  EXPECT_EQ(TemplatesPool<Fuel>::PoolsHolder()->GetTransform()->GetChildCount(), 2);
}

TEST_F(TemplatesPoolTest, ReturnedElementsComeBackLastInFirstOut) {
  for (const auto& s : Sources()) {
    SCOPED_TRACE(s.name);
    auto pool = s.make(*this);
    Fuel* a = Lend(*pool, 1);
    Fuel* b = Lend(*pool, 2);
    Fuel* c = Lend(*pool, 3);
    HookLog().clear();
    pool->ReturnElement(a);
    pool->ReturnElement(c);
    EXPECT_EQ(HookLog(), (Log{"fuel1 returned active=0", "fuel3 returned active=0"}));
    EXPECT_EQ(c->GetTransform()->GetParent(), pool->ElementsHolder()->GetTransform());
    // The order of return decides, not that of lending: a went back first and c second, so c is on
    // top and a follows.
    EXPECT_EQ(pool->RetrieveElement(), c);
    EXPECT_EQ(pool->RetrieveElement(), a);
    // Both returned elements are out again and b was never returned, so the pool is empty and has
    // to make a new copy.
    Fuel* d = pool->RetrieveElement();
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
  }
}

TEST_F(TemplatesPoolTest, ReturnAllStartsWithTheElementLentLast) {
  TemplatesPool<Fuel> pool(*asset);
  Fuel* a = Lend(pool, 1);
  Lend(pool, 2);
  Lend(pool, 3);
  HookLog().clear();
  pool.ReturnAllElements();
  EXPECT_EQ(HookLog(), (Log{"fuel3 returned active=0", "fuel2 returned active=0", "fuel1 returned active=0"}));
  EXPECT_TRUE(pool.ElementsOutOfPool().empty());
  EXPECT_EQ(pool.ElementsInPool().size(), 3u);
  EXPECT_EQ(pool.RetrieveElement(), a);  // returned last, so on top
}

TEST_F(TemplatesPoolTest, ASecondReturnIsLoggedAndIgnored) {
  TemplatesPool<Fuel> pool(*asset);
  Fuel* a = Lend(pool, 1);
  pool.ReturnElement(a);
  HookLog().clear();
  pool.ReturnElement(a);
  // The original is the pool's neighbour in type only: the pool tracks what it lent, so a foreign
  // element is refused like a second return, giving two errors in all.
  pool.ReturnElement(original);  // never lent by this pool
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "did not lend"), 2);
  EXPECT_TRUE(HookLog().empty());
  EXPECT_EQ(pool.ElementsInPool().size(), 1u);
  // The pool holds one element, so the second call has to make a new one. Had the repeated return
  // been stored, both calls would give the same object.
  EXPECT_NE(pool.RetrieveElement(), pool.RetrieveElement());
}

TEST_F(TemplatesPoolTest, DestroyedHoldersAndElementsAreReplaced) {
  TemplatesPool<Fuel> pool(*asset);
  Fuel* a = Lend(pool, 1);
  pool.ReturnElement(a);
  // The pool's own holder and the returned element sit below the shared holder and go with it,
  // leaving the pool with a reference to a dead element.
  eng::DestroyImmediate(TemplatesPool<Fuel>::PoolsHolder());  // as a scene unload would
  host.Step();
  EXPECT_EQ(pool.ElementsHolder(), nullptr);

  // One retrieval has to pass over the dead element, rebuild both holders and make a living copy
  // below them.
  Fuel* fresh = pool.RetrieveElement();
  ASSERT_NE(pool.ElementsHolder(), nullptr);
  EXPECT_TRUE(fresh->IsAlive());
  EXPECT_EQ(fresh->GetTransform()->GetParent(), pool.ElementsHolder()->GetTransform());
  EXPECT_EQ(pool.ElementsHolder()->GetTransform()->GetParent(), TemplatesPool<Fuel>::PoolsHolder()->GetTransform());
  pool.ReturnAllElements();
  // One, not two: the destroyed element no longer counts.
  EXPECT_EQ(pool.ElementsInPool().size(), 1u);
}

}  // namespace
