/*
 * Runs the static PoolsManager against a started engine: the templates a test adds are grouped at
 * start-up into one pool per poolable component type, and elements are then lent, returned and
 * destroyed through it. Templates go in before Start, because the pools are built from what is
 * loaded by then. The shared HookLog records hooks in the order they run, so a test clears it,
 * performs an action and compares the whole list. Random picks are checked by copying the engine's
 * generator just before a call and repeating the draw on the copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/core/auto_loader.h"
#include "tests/framework/pools/pool_test_types.h"

namespace {

using namespace pool_test;
using Kestrin::PoolableElement;
using Kestrin::PoolsManager;
using Log = std::vector<std::string>;

// The root object is called "crate model" while the template path ends in another name, so a test
// can tell which of the two a copy takes. The position is off the origin so that a lost world
// position would show.
std::string CrateJson(int weight) {
  return R"({"name": "crate model", "position": {"x": 1, "y": 2, "z": 3},
             "components": [{"$type": "Crate", "weight": )" +
         std::to_string(weight) + "}]}";
}
// The std::string around the literal is needed: the conditional yields a const char*, and two
// character pointers cannot be joined with +.
std::string GemJson(bool returnWithAll) {
  return std::string(R"({"name": "gem", "components": [{"$type": "Gem", "returnWithAll": )") +
         (returnWithAll ? "true" : "false") + "}]}";
}

// Unwraps a pool's references into raw pointers so the list can be compared with a plain vector.
// Nothing is filtered or sorted, so size and order are those of the pool.
std::vector<PoolableElement*> Live(const std::vector<eng::Ref<PoolableElement>>& list) {
  std::vector<PoolableElement*> out;
  for (const auto& r : list) out.push_back(r.Get());
  return out;
}

class PoolsManagerTest : public PoolFixture {
 protected:
  // Looks the pool up on each call, so the result is current after StaticSetUp too. A Crate
  // template must have been loaded before, since the pointer is dereferenced unchecked.
  const PoolsManager::Pool& CratePool() { return *PoolsManager::FindPool<Crate>(); }
};

// Four templates give two pools: both crates share the Crate pool, and the rock gives none. CrateB
// is added after the rock, yet must follow CrateA in the pool's template list.
TEST_F(PoolsManagerTest, StartUpMakesOnePoolPerConcreteTypeAndNoElement) {
  const auto* gem = AddTemplate("Gems/Gem", GemJson(true));
  const auto* crateA = AddTemplate("Pools/CrateA", CrateJson(1));
  AddTemplate("Props/Rock", R"({"name": "Rock"})");  // nothing poolable on it
  const auto* crateB = AddTemplate("Pools/CrateB", CrateJson(2));
  Start();

  // Asserted rather than expected, so a short list ends the test before index 1 is read.
  ASSERT_GE(Kestrin::AutoLoader::Started().size(), 2u);
  EXPECT_EQ(Kestrin::AutoLoader::Started()[1], "PoolsManager");
  auto pools = PoolsManager::Pools();
  ASSERT_EQ(pools.size(), 2u);
  EXPECT_EQ(pools[0]->TypeName(), "Gem");  // templates load in path order
  EXPECT_EQ(pools[1]->TypeName(), "Crate");
  ASSERT_EQ(pools[1]->ElementTemplates().size(), 2u);
  EXPECT_EQ(pools[1]->ElementTemplates()[0].Get(), crateA);
  EXPECT_EQ(pools[1]->ElementTemplates()[1].Get(), crateB);
  EXPECT_EQ(pools[0]->ElementTemplates()[0].Get(), gem);
  for (const auto* pool : pools) {
    ASSERT_NE(pool->Holder(), nullptr);
    EXPECT_EQ(pool->Holder()->GetName(), "pool." + pool->TypeName());
    EXPECT_EQ(pool->Holder()->GetScene(), host.GetEngine().Scenes().KeptScene());
    // No children and two empty lists: start-up makes the holder but no element in advance. The
    // first retrieval makes the first copy.
    EXPECT_EQ(pool->Holder()->GetTransform()->GetChildCount(), 0);
    EXPECT_TRUE(pool->ActiveElements().empty());
    EXPECT_TRUE(pool->InactiveElements().empty());
  }
  // The templates carry poolable components themselves, yet the search must not find them as live
  // objects.
  EXPECT_TRUE(host.GetEngine().FindObjectsOfType<PoolableElement>(true).empty());
  EXPECT_TRUE(HookLog().empty());  // reading the templates' flags runs no hook
}

// Creation hooks of a new copy run while it is made, before it is put away; preCreate sees the element
// inactive; the element is listed as lent before it wakes up.
TEST_F(PoolsManagerTest, RetrieveRunsItsStepsInOrder) {
  AddTemplate("Pools/Crate", CrateJson(1));
  Start();
  // The log also shows when the copy is renamed: it is still "crate model" at creation and first
  // enabling, and "Crate" by the time it is put away. The first enabling has listed=0 because the
  // element is not lent yet.
  const Log fresh = {"crate model created", "crate model enabled listed=0", "Crate disabled", "Crate preCreate active=0",
                     "Crate enabled listed=1", "Crate Subscribe", "Crate OnRetrieved"};
  // These are the last four entries of the new copy's log. An available element skips creation,
  // the first enabling and the put-away, and joins the same path at preCreate.
  const Log reused = {"Crate preCreate active=0", "Crate enabled listed=1", "Crate Subscribe", "Crate OnRetrieved"};
  struct Case {
    const char* name;
    bool reuse;
    bool typed;
    // Refers to one of the two local logs above, which outlive the table.
    const Log& expected;
  };
  const Case cases[] = {{"new copy, typed", false, true, fresh},
                        {"new copy, untyped", false, false, fresh},
                        {"available element, typed", true, true, reused},
                        {"available element, untyped", true, false, reused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the element lent by the previous case would still be listed as active, and the
    // check for a single active element below would fail.
    PoolsManager::StaticSetUp();  // a fresh, empty pool
    // Lending and returning at once leaves exactly one available element, so the retrieval under
    // test has no other to pick.
    if (c.reuse) PoolsManager::ReturnElement(PoolsManager::RetrieveElement<Crate>());
    // Drops the hooks of the preparation above, so the log holds the tested retrieval alone.
    HookLog().clear();
    // Notes the name and the active state at the moment the callback runs, which places preCreate
    // among the hooks in the log.
    auto note = [](PoolableElement* e) {
      HookLog().push_back(e->GetGameObject()->GetName() + " preCreate active=" +
                          (e->GetGameObject()->IsActiveInHierarchy() ? "1" : "0"));
    };
    // The typed form hands its callback a Crate*, the untyped one a PoolableElement*, hence the
    // small wrapper around the shared note. Both results meet as PoolableElement*.
    PoolableElement* e = c.typed ? PoolsManager::RetrieveElement<Crate>([&](Crate* crate) { note(crate); })
                                 : PoolsManager::RetrieveElement(typeid(Crate), note);
    EXPECT_EQ(HookLog(), c.expected);
    ASSERT_NE(dynamic_cast<Crate*>(e), nullptr);
    EXPECT_TRUE(e->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(e->IsLent());
    EXPECT_EQ(Live(CratePool().ActiveElements()), std::vector<PoolableElement*>{e});
    EXPECT_TRUE(CratePool().InactiveElements().empty());
  }
}

TEST_F(PoolsManagerTest, ANewElementIsACopyNamedAsItsTemplateUnderTheHolder) {
  AddTemplate("Pools/Crate", CrateJson(5));
  Start();
  eng::GameObject* holder = CratePool().Holder();
  // Moving the holder off the origin makes world and local positions differ. The copy stays at
  // world x = 1, so its local x has to be 1 - 10 = -9.
  holder->GetTransform()->SetPosition({10, 0, 0});

  Crate* crate = PoolsManager::RetrieveElement<Crate>();
  eng::GameObject* g = crate->GetGameObject();
  EXPECT_EQ(g->GetName(), "Crate");  // the template's name, not its root object's
  EXPECT_EQ(crate->weight, 5);
  EXPECT_EQ(g->GetTransform()->GetParent(), holder->GetTransform());
  EXPECT_EQ(g->GetScene(), host.GetEngine().Scenes().KeptScene());
  // Made at the template's place, then put under the holder keeping its world position.
  EXPECT_TRUE(eng::Vector3::Approx(g->GetTransform()->GetPosition(), {1, 2, 3}));
  EXPECT_TRUE(eng::Vector3::Approx(g->GetTransform()->GetLocalPosition(), {-9, 2, 3}));

  PoolsManager::ReturnElement(crate);
  EXPECT_EQ(PoolsManager::RetrieveElement<Crate>(), crate);  // the only one available
  // Still one child after two retrievals: the second reused the returned element instead of making
  // another copy.
  EXPECT_EQ(holder->GetTransform()->GetChildCount(), 1);
}

TEST_F(PoolsManagerTest, ReturnUnsubscribesThenDeactivatesUnderTheHolderKeepingTheWorldPosition) {
  AddTemplate("Pools/Crate", CrateJson(1));
  Start();
  eng::GameObject* level = eng::CreateGameObject("level");
  level->GetTransform()->SetPosition({5, 0, 0});
  // The callback moves the crate out of the holder, under level. With level at x = 5 and a local x
  // of 1, its world x is 6, which the return has to preserve.
  Crate* crate = PoolsManager::RetrieveElement<Crate>([&](Crate* c) {
    c->GetTransform()->SetParent(level->GetTransform(), false);
    c->GetTransform()->SetLocalPosition({1, 0, 0});
  });
  // No frame is stepped before the return, so this wait cannot run out by itself; if it has ended
  // afterwards, the return ended it.
  crate->Sequence({crate->Delay(10)});
  HookLog().clear();

  PoolsManager::ReturnElement(crate);
  // Unsubscribe still sees the element active, and the disabling comes last. Code in Unsubscribe
  // or OnReturned can therefore rely on the object not being switched off yet.
  EXPECT_EQ(HookLog(), (Log{"Crate Unsubscribe active=1", "Crate OnReturned", "Crate disabled"}));
  EXPECT_FALSE(crate->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(crate->IsAnySequenceRunning());  // deactivation killed it
  EXPECT_EQ(crate->GetTransform()->GetParent(), CratePool().Holder()->GetTransform());
  // The parent changed from level to the holder, yet the world position is still 5 + 1 = 6.
  EXPECT_TRUE(eng::Vector3::Approx(crate->GetTransform()->GetPosition(), {6, 0, 0}));
  EXPECT_TRUE(CratePool().ActiveElements().empty());
  EXPECT_EQ(Live(CratePool().InactiveElements()), std::vector<PoolableElement*>{crate});
  EXPECT_FALSE(crate->IsLent());
}

TEST_F(PoolsManagerTest, AnAvailableElementIsDrawnWithTheEngineGenerator) {
  AddTemplate("Pools/Crate", CrateJson(1));
  Start();
  std::vector<Crate*> lent;
  for (int i = 0; i < 5; ++i) lent.push_back(PoolsManager::RetrieveElement<Crate>());
  for (auto* c : lent) PoolsManager::ReturnElement(c);
  // Drawn elements are not given back, so the choice shrinks from five to one. In the last round
  // the range is 0 to 0 and the result is certain.
  for (int k = 0; k < 5; ++k) {
    const auto available = Live(CratePool().InactiveElements());
    // This has to be a copy: drawing from the engine's own generator would use up the number the
    // pool is about to take. It is also made anew each round, since the retrieval moves the real
    // generator on.
    eng::Random predict = host.GetEngine().GetRandom();  // the draw is the generator's next number
    PoolableElement* expected = available[static_cast<std::size_t>(predict.Range(0, static_cast<int>(available.size())))];
    EXPECT_EQ(PoolsManager::RetrieveElement<Crate>(), expected) << "draw " << k;
  }
}

TEST_F(PoolsManagerTest, ANewElementCopiesATemplateDrawnWithTheEngineGenerator) {
  AddTemplate("Pools/CrateA", CrateJson(1));
  AddTemplate("Pools/CrateB", CrateJson(2));
  Start();
  std::vector<int> drawn;
  // Nothing is returned in this loop, so no element is available and each retrieval has to copy a
  // template.
  for (int k = 0; k < 12; ++k) {
    eng::Random predict = host.GetEngine().GetRandom();
    // The upper bound is exclusive, so the draw is 0 or 1, an index into the templates in path
    // order. Index 0 is CrateA with weight 1, index 1 is CrateB with weight 2, hence the + 1.
    const int expectedWeight = predict.Range(0, 2) + 1;
    Crate* c = PoolsManager::RetrieveElement<Crate>();
    EXPECT_EQ(c->weight, expectedWeight) << "draw " << k;
    EXPECT_EQ(c->GetGameObject()->GetName(), expectedWeight == 1 ? "CrateA" : "CrateB");
    drawn.push_back(c->weight);
  }
  // Both templates must turn up within the twelve draws, otherwise the predictions above would say
  // little about the choice.
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 1), 0);
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 2), 0);
}

// Which of four returned elements comes out first, for a seed.
int FirstPick(std::uint64_t seed) {
  // Each call builds its own host, so the generator starts from the seed and the pools start
  // empty. The result then depends on nothing left by an earlier call.
  PoolHost world(seed);
  world.AddTemplate("Pools/Crate", CrateJson(1));
  world.Start();
  std::vector<Crate*> lent;
  for (int i = 0; i < 4; ++i) lent.push_back(PoolsManager::RetrieveElement<Crate>());
  for (auto* c : lent) PoolsManager::ReturnElement(c);
  Crate* first = PoolsManager::RetrieveElement<Crate>();
  // If the pool made a fifth copy instead of reusing one, find gives the end and the result is 4,
  // which the caller's check against 4 rejects.
  return static_cast<int>(std::find(lent.begin(), lent.end(), first) - lent.begin());
}

// Index 3 is the element returned last, and a single seed may pick it by chance. The order is
// therefore judged over twelve seeds: they must not all give 3, nor all give the same index.
TEST(PoolsManagerSeedTest, TheDrawRepeatsPerSeedAndIsNotLastInFirstOut) {
  std::vector<int> picks;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    const int pick = FirstPick(seed);
    EXPECT_EQ(FirstPick(seed), pick) << "seed " << seed;
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, 4);
    picks.push_back(pick);
  }
  EXPECT_NE(std::count(picks.begin(), picks.end(), 3), 12) << "always the last returned: a free list";
  EXPECT_NE(std::count(picks.begin(), picks.end(), picks.front()), 12) << "the seed changes nothing";
}

TEST_F(PoolsManagerTest, ReturnAllTakesEveryLentElementBackInLendingOrder) {
  AddTemplate("A/Crate", CrateJson(1));
  AddTemplate("B/Gem", GemJson(true));
  Start();
  std::vector<Crate*> crates;
  for (int i = 1; i <= 4; ++i)
    crates.push_back(PoolsManager::RetrieveElement<Crate>(
        [i](Crate* c) { c->GetGameObject()->SetName("c" + std::to_string(i)); }));
  Gem* gem = PoolsManager::RetrieveElement<Gem>();
  // This is c2, returned before the log is cleared. It is therefore missing from the expected
  // hooks and stands first among the inactive elements, ahead of c1, c3 and c4.
  PoolsManager::ReturnElement(crates[1]);
  HookLog().clear();

  PoolsManager::ReturnAllElements();
  // Pools in creation order, elements in lending order.
  EXPECT_EQ(HookLog(), (Log{"c1 Unsubscribe active=1", "c1 OnReturned", "c1 disabled", "c3 Unsubscribe active=1",
                            "c3 OnReturned", "c3 disabled", "c4 Unsubscribe active=1", "c4 OnReturned", "c4 disabled",
                            "Gem OnReturned"}));
  EXPECT_TRUE(CratePool().ActiveElements().empty());
  EXPECT_EQ(Live(CratePool().InactiveElements()),
            (std::vector<PoolableElement*>{crates[1], crates[0], crates[2], crates[3]}));
  for (auto* c : crates) {
    EXPECT_FALSE(c->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(c->IsLent());
    EXPECT_EQ(c->GetTransform()->GetParent(), CratePool().Holder()->GetTransform());
  }
  EXPECT_FALSE(gem->IsLent());
  EXPECT_TRUE(PoolsManager::FindPool<Gem>()->ActiveElements().empty());
}

// Gem1 loads before Gem2 in path order, so the second flag is the one added last. With {true,
// false} the pool's flag is false and the gem stays lent after ReturnAllElements; with {false,
// true} it goes back.
TEST(PoolsManagerFlagTest, TheLastAddedTemplateDecidesWhetherReturnAllTakesThePoolBack) {
  struct Case {
    bool first, second;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE("templates " + std::to_string(c.first) + ", " + std::to_string(c.second));
    // A new host per case, so that the pools and templates of one combination do not reach the
    // next.
    PoolHost world;
    world.AddTemplate("Pools/Crate", CrateJson(1));
    world.AddTemplate("Pools/Gem1", GemJson(c.first));
    world.AddTemplate("Pools/Gem2", GemJson(c.second));
    world.Start();
    EXPECT_EQ(PoolsManager::FindPool<Gem>()->IsReturnToPoolWithAllElements(), c.second);
    Gem* gem = PoolsManager::RetrieveElement<Gem>();
    Crate* crate = PoolsManager::RetrieveElement<Crate>();
    PoolsManager::ReturnAllElements();
    EXPECT_EQ(gem->IsLent(), !c.second);
    EXPECT_FALSE(crate->IsLent());  // every other pool still takes its elements back
    PoolsManager::ReturnElements<Gem>();  // one pool on request, whatever its flag
    EXPECT_FALSE(gem->IsLent());
  }
}

TEST_F(PoolsManagerTest, ActiveElementsAreACopyAndDestroyElementsEmptiesThePool) {
  AddTemplate("Pools/Crate", CrateJson(1));
  Start();
  Crate* a = PoolsManager::RetrieveElement<Crate>();
  Crate* b = PoolsManager::RetrieveElement<Crate>();
  // With a and b lent, this retrieval makes a third copy and returns it at once. The pool then
  // holds two active elements and one inactive, so DestroyElements has both lists to empty.
  PoolsManager::ReturnElement(PoolsManager::RetrieveElement<Crate>());
  auto typed = PoolsManager::GetActiveElements<Crate>();
  auto untyped = PoolsManager::GetActiveElements(typeid(Crate));
  EXPECT_EQ(typed, (std::vector<Crate*>{a, b}));
  EXPECT_EQ(untyped, (std::vector<PoolableElement*>{a, b}));
  PoolsManager::ReturnElement(a);
  // The vector fetched before the return still has both entries, while a new query gives b alone.
  // A caller can thus return elements while looping over such a vector.
  EXPECT_EQ(typed.size(), 2u);
  EXPECT_EQ(PoolsManager::GetActiveElements<Crate>(), std::vector<Crate*>{b});

  PoolsManager::DestroyElements<Crate>();
  EXPECT_TRUE(CratePool().ActiveElements().empty());
  EXPECT_TRUE(CratePool().InactiveElements().empty());
  // The pool's lists must be empty at once, but the scene is searched for leftover objects after a
  // frame has run.
  host.Step();
  EXPECT_TRUE(host.GetEngine().FindObjectsOfType<Crate>(true).empty());
  ASSERT_NE(CratePool().Holder(), nullptr);
  HookLog().clear();
  Crate* fresh = PoolsManager::RetrieveElement<Crate>();
  EXPECT_TRUE(fresh->IsAlive());
  // A creation entry at the front shows that a new copy was made and no destroyed element was
  // handed out.
  EXPECT_EQ(HookLog().front(), "crate model created");
}

}  // namespace
