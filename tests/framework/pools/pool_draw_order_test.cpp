// Seeded levels depend on which available element each retrieve hands out. Over long mixed runs of lends,
// returns, return-alls and elements destroyed while put away, the pool must hand out exactly what the plain
// rule gives: drop the destroyed ones, draw an index over the rest in list order, take it out keeping the
// order; returns go to the end of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "tests/framework/pools/pool_test_types.h"

namespace {

using namespace pool_test;
using Kestrin::PoolableElement;
using Kestrin::PoolsManager;
using Handle = eng::Ref<PoolableElement>;

std::vector<PoolableElement*> Pointers(const std::vector<Handle>& list) {
  std::vector<PoolableElement*> out;
  for (const auto& h : list) out.push_back(h.Get());
  return out;
}

class PoolDrawOrder : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(PoolDrawOrder, HandsOutWhatThePlainRuleGives) {
  const std::uint64_t seed = GetParam();
  PoolHost pool(seed);
  pool.AddTemplate("Pools/Crate", R"({"name": "crate", "components": [{"$type": "Crate"}]})");
  pool.Start();
  eng::Engine& engine = pool.host.GetEngine();

  // The rule, on its own copy of the engine's random numbers.
  eng::Random rule = engine.GetRandom();
  std::vector<Handle> available, lent;
  eng::Random script(seed * 31 + 5);

  const auto retrieve = [&] {
    std::erase_if(available, [](const Handle& h) { return !h.IsAlive(); });
    PoolableElement* expected = nullptr;
    if (available.empty()) {
      rule.Range(0, 1);  // the template draw of a new copy
    } else {
      const auto at = available.begin() + rule.Range(0, static_cast<int>(available.size()));
      expected = at->Get();
      available.erase(at);
    }
    PoolableElement* got = PoolsManager::RetrieveElement<Crate>();
    if (expected) {
      ASSERT_EQ(got, expected);
    } else {
      ASSERT_TRUE(std::none_of(lent.begin(), lent.end(), [&](const Handle& h) { return h.Get() == got; }));
    }
    lent.emplace_back(got);
  };

  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int op = script.Range(0, 100);
    if (op < 50 || lent.empty()) {
      retrieve();
    } else if (op < 92) {
      // Any lent one, not only the last: holes land anywhere in the lent list.
      const auto at = lent.begin() + script.Range(0, static_cast<int>(lent.size()));
      PoolableElement* e = at->Get();
      available.push_back(*at);
      lent.erase(at);
      PoolsManager::ReturnElement(e);
    } else if (op < 95) {
      for (auto& h : lent) available.push_back(h);
      lent.clear();
      PoolsManager::ReturnElements<Crate>();
    } else if (!available.empty()) {
      // Something else destroys a put-away element; the next draw must skip it.
      const Handle& victim = available[static_cast<std::size_t>(script.Range(0, static_cast<int>(available.size())))];
      if (victim) engine.DestroyImmediate(victim->GetGameObject());
    }
    if (::testing::Test::HasFatalFailure()) return;
    if (step % 7 == 0) {
      // Looking at the lists changes nothing in what comes next.
      const auto* p = PoolsManager::FindPool<Crate>();
      ASSERT_EQ(Pointers(p->ActiveElements()), Pointers(lent));
      ASSERT_EQ(Pointers(p->InactiveElements()), Pointers(available));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoolDrawOrder, ::testing::Values(1u, 7u, 20261227u));

// Returns from the middle of the lent list, then a return-all whose hooks read the lists: each remaining
// element is taken back exactly once, in lending order.
TEST(PoolDrawOrderWalk, ReturnAllHooksReadingTheListsMissNoElement) {
  PoolHost pool;
  pool.AddTemplate("Pools/Crate", R"({"name": "crate", "components": [{"$type": "Crate"}]})");
  pool.Start();
  std::vector<Crate*> crates;
  for (int i = 0; i < 9; ++i) crates.push_back(PoolsManager::RetrieveElement<Crate>());
  for (int i : {0, 2, 3, 5}) PoolsManager::ReturnElement(crates[static_cast<std::size_t>(i)]);
  std::vector<Crate*> returned;
  for (Crate* c : crates) {
    c->onReturned = [&returned](Crate* self) {
      returned.push_back(self);
      (void)PoolsManager::FindPool<Crate>()->ActiveElements();
      (void)PoolsManager::FindPool<Crate>()->InactiveElements();
    };
  }
  PoolsManager::ReturnElements<Crate>();
  EXPECT_EQ(returned, (std::vector<Crate*>{crates[1], crates[4], crates[6], crates[7], crates[8]}));
  EXPECT_TRUE(PoolsManager::FindPool<Crate>()->ActiveElements().empty());
  EXPECT_EQ(PoolsManager::FindPool<Crate>()->InactiveElements().size(), 9u);
}

}  // namespace
