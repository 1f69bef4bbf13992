// Misuse the pools must survive: double returns, foreign elements, hooks that touch their own pool during a
// return-all, failing callbacks and objects destroyed behind the pool's back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/framework/pools/pool_test_types.h"

namespace {

using namespace pool_test;
using Kestrin::PoolableElement;
using Kestrin::PoolsManager;

const char* const kCrate = R"({"name": "Crate", "components": [{"$type": "Crate", "weight": 1}]})";
const char* const kGem = R"({"name": "Gem", "components": [{"$type": "Gem"}]})";

// Counts instead of searching, so an element listed twice shows up as 2.
int Occurrences(const std::vector<eng::Ref<PoolableElement>>& list, const PoolableElement* e) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [e](const auto& r) { return r.Get() == e; }));
}

// Starts the framework with one template for Crate and one for Gem. Orphan is registered as a
// component but gets no template, so it has no pool.
class PoolFaultsTest : public PoolFixture {
 protected:
  void SetUp() override {
    AddTemplate("A/Crate", kCrate);
    AddTemplate("B/Gem", kGem);
    Start();
  }
  // Looks the pool up afresh on each call, so it stays correct after a test runs StaticSetUp
  // again. The pool must exist.
  const PoolsManager::Pool& CratePool() { return *PoolsManager::FindPool<Crate>(); }
  int Errors(std::string_view text = {}) { return host.Logs().Count(eng::LogType::Error, text); }
  int HookCount(const std::string& entry) {
    return static_cast<int>(std::count(HookLog().begin(), HookLog().end(), entry));
  }
  /// Every element of the pool is in exactly one list.
  void ExpectEachInOneList(const std::vector<Crate*>& crates) {
    for (auto* c : crates) {
      const int active = Occurrences(CratePool().ActiveElements(), c);
      const int inactive = Occurrences(CratePool().InactiveElements(), c);
      // A sum of 0 would mean the pool lost the element, 2 that it is listed twice.
      EXPECT_EQ(active + inactive, 1) << c->GetGameObject()->GetName();
      // The element's own lent flag has to agree with the list it is in.
      EXPECT_EQ(active == 1, c->IsLent()) << c->GetGameObject()->GetName();
    }
  }
};

TEST_F(PoolFaultsTest, ASecondReturnIsLoggedAndIgnoredSoNoElementIsLentTwice) {
  Crate* crate = PoolsManager::RetrieveElement<Crate>();
  PoolsManager::ReturnElement(crate);
  // The first, valid return logged its hooks; clearing them leaves only what the second one adds.
  HookLog().clear();
  PoolsManager::ReturnElement(crate);

  EXPECT_EQ(Errors("not lent out"), 1);
  EXPECT_TRUE(HookLog().empty());  // no hook ran for the ignored return
  EXPECT_EQ(Occurrences(CratePool().InactiveElements(), crate), 1);
  // Two retrieves are needed: had the second return listed the crate twice, both could hand out
  // the same one. With a single entry the first takes it and the second has to get a new copy.
  Crate* first = PoolsManager::RetrieveElement<Crate>();
  Crate* second = PoolsManager::RetrieveElement<Crate>();
  EXPECT_NE(first, second);
  ExpectEachInOneList({first, second});
}

TEST_F(PoolFaultsTest, AnElementThePoolDidNotMakeIsNotTakenBack) {
  // Serves as the source of one copy below, and as the single active element whose count must stay
  // 1 through every case.
  Crate* lent = PoolsManager::RetrieveElement<Crate>();
  struct Case {
    const char* name;
    std::function<Crate*()> make;
  };
  const Case cases[] = {
      {"made by hand", [] { return eng::CreateGameObject("loose")->AddComponent<Crate>(); }},
      {"copied from a lent element", [&] { return eng::Instantiate(lent); }},
      {"an instance of the template", [&] {
         return eng::Instantiate(*resources.Load<eng::Template>("A/Crate"))->GetComponent<Crate>();
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Crate* foreign = c.make();
    // Making the element runs its creation hooks, so the log is cleared after make() and before
    // the return. Clearing the host's log as well keeps the expected error count at 1 for each
    // case.
    HookLog().clear();
    host.Logs().Clear();
    PoolsManager::ReturnElement(foreign);
    EXPECT_EQ(Errors("was not made by pool.Crate"), 1);
    EXPECT_TRUE(HookLog().empty());
    // A refused element is left as it was, not even deactivated.
    EXPECT_TRUE(foreign->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Occurrences(CratePool().InactiveElements(), foreign), 0);
    EXPECT_EQ(CratePool().ActiveElements().size(), 1u);
  }
  EXPECT_TRUE(lent->IsLent());
}

// A hook that changes the lists of the pool being walked would otherwise walk freed or shifted memory.
TEST_F(PoolFaultsTest, AHookTouchingItsOwnPoolDuringReturnAllThrowsAndLeavesThePoolSound) {
  struct Case {
    const char* name;
    std::function<void(Crate* self, Crate* other)> hook;
  };
  const Case cases[] = {
      {"lends", [](Crate*, Crate*) { PoolsManager::RetrieveElement<Crate>(); }},
      {"returns another element", [](Crate*, Crate* other) { PoolsManager::ReturnElement(other); }},
      {"returns itself", [](Crate* self, Crate*) { PoolsManager::ReturnElement(self); }},
      {"returns the whole pool", [](Crate*, Crate*) { PoolsManager::ReturnElements<Crate>(); }},
      {"starts another return-all", [](Crate*, Crate*) { PoolsManager::ReturnAllElements(); }},
      {"destroys the pool's elements", [](Crate*, Crate*) { PoolsManager::DestroyElements<Crate>(); }},
      {"sets the registry up again", [](Crate*, Crate*) { PoolsManager::StaticSetUp(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case new crates, lent in the order c1, c2, c3, which is also the order the
    // return-all walks them.
    PoolsManager::StaticSetUp();
    Crate* c1 = PoolsManager::RetrieveElement<Crate>();
    Crate* c2 = PoolsManager::RetrieveElement<Crate>();
    Crate* c3 = PoolsManager::RetrieveElement<Crate>();
    // The middle crate gets the hook, so at the moment it runs one crate is already back and one,
    // passed as the other, is still to come. The lambda refers to locals of this iteration and is
    // cleared before they go.
    c2->onReturned = [&](Crate* self) { c.hook(self, c3); };
    try {
      PoolsManager::ReturnAllElements();
      ADD_FAILURE() << "expected an error";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find("pool.Crate"), std::string::npos) << e.what();
    }
    // The walk stopped at c2: c1 is back, c2 and c3 are still lent.
    EXPECT_FALSE(c1->IsLent());
    // Its OnReturned did run, but the exception left it before the return was complete, so the
    // crate still counts as lent.
    EXPECT_TRUE(c2->IsLent());
    EXPECT_TRUE(c3->IsLent());
    ExpectEachInOneList({c1, c2, c3});

    // With the hook gone, a second return-all has to finish the job. This shows that the failed
    // walk did not leave the pool locked.
    c2->onReturned = {};
    PoolsManager::ReturnAllElements();
    EXPECT_TRUE(CratePool().ActiveElements().empty());
    ExpectEachInOneList({c1, c2, c3});
  }
}

TEST_F(PoolFaultsTest, AHookMayUseAnotherPoolDuringReturnAll) {
  Crate* crate = PoolsManager::RetrieveElement<Crate>();
  Gem* gem = nullptr;
  // Gem's returnWithAll is true by default and its template does not change it, so the return-all
  // takes this gem back too.
  crate->onReturned = [&](Crate*) { gem = PoolsManager::RetrieveElement<Gem>(); };
  PoolsManager::ReturnAllElements();
  ASSERT_NE(gem, nullptr);
  EXPECT_FALSE(crate->IsLent());
  EXPECT_FALSE(gem->IsLent());  // its pool was walked after the crates'
}

TEST_F(PoolFaultsTest, ATypeWithoutAPoolIsAKeyNotFoundError) {
  // ReturnElement needs an actual instance, and with no pool to lend one it is made by hand.
  Orphan* loose = eng::CreateGameObject("loose")->AddComponent<Orphan>();
  // Covers lookups by template argument, by runtime type and by the element passed in; each has to
  // name the type in its error.
  const std::function<void()> calls[] = {
      [] { PoolsManager::RetrieveElement<Orphan>(); },
      [] { PoolsManager::RetrieveElement(typeid(Orphan)); },
      [&] { PoolsManager::ReturnElement(loose); },
      [] { PoolsManager::ReturnElements<Orphan>(); },
      [] { PoolsManager::GetActiveElements<Orphan>(); },
      [] { PoolsManager::DestroyElements<Orphan>(); }};
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    try {
      calls[i]();
      ADD_FAILURE() << "expected an error";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("Orphan"), std::string::npos) << e.what();
    }
  }
}

TEST_F(PoolFaultsTest, AFailingPreCreateLeavesTheElementAvailable) {
  // The pool is still empty, so this retrieve has to create the copy before the callback throws.
  EXPECT_THROW(PoolsManager::RetrieveElement<Crate>([](Crate*) { throw std::runtime_error("placement failed"); }),
               std::runtime_error);
  ASSERT_EQ(CratePool().InactiveElements().size(), 1u);
  EXPECT_TRUE(CratePool().ActiveElements().empty());
  PoolableElement* kept = CratePool().InactiveElements()[0].Get();
  EXPECT_FALSE(kept->IsLent());
  EXPECT_FALSE(kept->GetGameObject()->IsActiveSelf());
  // The kept element is the only one available, so the next draw must give it and not a second
  // copy.
  EXPECT_EQ(PoolsManager::RetrieveElement<Crate>(), kept);
}

TEST_F(PoolFaultsTest, ElementsDestroyedElsewhereAreDropped) {
  eng::GameObject* level = eng::CreateGameObject("level");
  // Moved under the level while being retrieved, so destroying the level destroys this crate while
  // it is lent.
  Crate* moved = PoolsManager::RetrieveElement<Crate>(
      [&](Crate* c) { c->GetTransform()->SetParent(level->GetTransform(), true); });
  std::vector<Crate*> returned;
  for (int i = 0; i < 4; ++i) returned.push_back(PoolsManager::RetrieveElement<Crate>());
  Crate* kept = PoolsManager::RetrieveElement<Crate>();
  // Puts four crates in the available list while kept stays lent, so both lists will hold
  // destroyed elements.
  for (auto* c : returned) PoolsManager::ReturnElement(c);
  eng::DestroyImmediate(level);  // takes the lent crate with it
  // From here on the pointers in returned, like moved, must not be dereferenced.
  for (auto* c : returned) eng::DestroyImmediate(c->GetGameObject());  // available ones, destroyed by hand
  host.Step();                                                          // their memory is gone now
  (void)moved;

  EXPECT_EQ(PoolsManager::GetActiveElements<Crate>(), std::vector<Crate*>{kept});
  PoolsManager::ReturnAllElements();
  EXPECT_EQ(PoolsManager::RetrieveElement<Crate>(), kept);  // the only live one available
  // Nothing is available now, so the pool has to make a new copy instead of handing out a
  // destroyed one.
  Crate* fresh = PoolsManager::RetrieveElement<Crate>();
  EXPECT_NE(fresh, kept);
  EXPECT_TRUE(fresh->IsAlive());
  EXPECT_EQ(PoolsManager::GetActiveElements<Crate>(), (std::vector<Crate*>{kept, fresh}));
  for (const auto* list : {&CratePool().ActiveElements(), &CratePool().InactiveElements()})
    for (const auto& r : *list) EXPECT_TRUE(r.IsAlive()) << "the pool still holds a destroyed element";
}

TEST_F(PoolFaultsTest, ADestroyedHolderIsMadeAgain) {
  // The pool has lent nothing yet, so only the holder itself is lost.
  eng::DestroyImmediate(CratePool().Holder());
  host.Step();
  EXPECT_EQ(CratePool().Holder(), nullptr);
  // Retrieving is what brings the holder back; the checks below want the same name, the kept scene
  // and the new crate as its child.
  Crate* crate = PoolsManager::RetrieveElement<Crate>();
  eng::GameObject* holder = CratePool().Holder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetName(), "pool.Crate");
  EXPECT_EQ(holder->GetScene(), host.GetEngine().Scenes().KeptScene());
  EXPECT_EQ(crate->GetTransform()->GetParent(), holder->GetTransform());
}

}  // namespace
