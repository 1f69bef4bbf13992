// The per-frame hook lists: which components a type puts on them, and the walk order while hooks change them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

using eng::HookMask;
using eng::kFrameHook;
using eng::kLateFrameHook;
using eng::kPhysicsStepHook;

struct Counts {
  int frame = 0;
  int late = 0;
  int physics = 0;
};

// --- The mask comes from the type ------------------------------------------------------------------

struct NoHooks : eng::Component {
  ENG_COMPONENT(NoHooks)
  Counts counts;
};

struct FrameOnly : eng::Component {
  ENG_COMPONENT(FrameOnly)
  Counts counts;
  void OnFrame() override { ++counts.frame; }
};

struct LateOnly : eng::Component {
  ENG_COMPONENT(LateOnly)
  Counts counts;
  void OnLateFrame() override { ++counts.late; }
};

struct PhysicsOnly : eng::Component {
  ENG_COMPONENT(PhysicsOnly)
  Counts counts;
  void OnPhysicsStep() override { ++counts.physics; }
};

// Every hook, each calling through to the engine's own (empty) version.
struct Mid : eng::Component {
  ENG_COMPONENT(Mid)
  Counts counts;
  void OnFrame() override {
    Component::OnFrame();
    ++counts.frame;
  }
  void OnLateFrame() override {
    Component::OnLateFrame();
    ++counts.late;
  }
  void OnPhysicsStep() override {
    Component::OnPhysicsStep();
    ++counts.physics;
  }
};

// Inherits Mid's hooks without overriding any.
struct Heir : Mid {
  ENG_COMPONENT(Heir)
};

// Overrides every hook and calls its parent's first: each call through must leave it on its lists.
struct Leaf : Mid {
  ENG_COMPONENT(Leaf)
  Counts own;
  void OnFrame() override {
    Mid::OnFrame();
    ++own.frame;
  }
  void OnLateFrame() override {
    Mid::OnLateFrame();
    ++own.late;
  }
  void OnPhysicsStep() override {
    Mid::OnPhysicsStep();
    ++own.physics;
  }
};

// A class that borrows its base's line.
struct Borrower : FrameOnly {
  void OnLateFrame() override {}
};

static_assert(eng::ComponentTraits<NoHooks>::Hooks() == 0);
static_assert(eng::ComponentTraits<FrameOnly>::Hooks() == kFrameHook);
static_assert(eng::ComponentTraits<LateOnly>::Hooks() == kLateFrameHook);
static_assert(eng::ComponentTraits<PhysicsOnly>::Hooks() == kPhysicsStepHook);
static_assert(eng::ComponentTraits<Heir>::Hooks() == (kFrameHook | kLateFrameHook | kPhysicsStepHook));
static_assert(eng::ComponentTraits<Leaf>::Hooks() == (kFrameHook | kLateFrameHook | kPhysicsStepHook));
static_assert(eng::ComponentTraits<Leaf>::kDeclared && !eng::ComponentTraits<Borrower>::kDeclared);
static_assert(std::string_view(eng::ComponentTraits<Leaf>::Name()) == "Leaf");
static_assert(std::is_abstract_v<eng::Component>, "a class without its line cannot be made");

// Steps `frames` frames of one physics step each and returns what the component counted.
template <class T>
Counts RunFrames(int frames, bool toggle = false) {
  eng::TestHost host;
  auto* c = eng::CreateGameObject("c")->AddComponent<T>();
  for (int i = 0; i < frames; ++i) {
    if (toggle) {
      // Off and on again between frames: the component must come back onto exactly its lists.
      c->SetEnabled(false);
      c->SetEnabled(true);
    }
    host.Step();
  }
  return c->counts;
}

TEST(HookLists, AComponentIsWalkedForExactlyTheHooksItsTypeOverrides) {
  struct Case {
    const char* type;
    Counts (*run)(int, bool);
    HookMask expected;
  };
  const Case cases[] = {
      {"NoHooks", RunFrames<NoHooks>, 0},
      {"FrameOnly", RunFrames<FrameOnly>, kFrameHook},
      {"LateOnly", RunFrames<LateOnly>, kLateFrameHook},
      {"PhysicsOnly", RunFrames<PhysicsOnly>, kPhysicsStepHook},
      {"Mid", RunFrames<Mid>, kFrameHook | kLateFrameHook | kPhysicsStepHook},
      {"Heir", RunFrames<Heir>, kFrameHook | kLateFrameHook | kPhysicsStepHook},
  };
  for (const auto& c : cases) {
    for (bool toggle : {false, true}) {
      SCOPED_TRACE(std::string(c.type) + (toggle ? ", toggled every frame" : ""));
      const Counts got = c.run(5, toggle);
      EXPECT_EQ(got.frame, c.expected & kFrameHook ? 5 : 0);
      EXPECT_EQ(got.late, c.expected & kLateFrameHook ? 5 : 0);
      EXPECT_EQ(got.physics, c.expected & kPhysicsStepHook ? 5 : 0);
    }
  }
}

TEST(HookLists, CallingThroughToTheParentsHookKeepsEveryHookTicking) {
  eng::TestHost host;
  auto* leaf = eng::CreateGameObject("leaf")->AddComponent<Leaf>();
  host.Step(5);
  EXPECT_EQ(leaf->Hooks(), kFrameHook | kLateFrameHook | kPhysicsStepHook);
  for (const Counts& c : {leaf->counts, leaf->own}) {
    EXPECT_EQ(c.frame, 5);
    EXPECT_EQ(c.late, 5);
    EXPECT_EQ(c.physics, 5);
  }
}

TEST(HookLists, AClassWithoutItsOwnLineIsRefusedWhenAttached) {
  eng::TestHost host;
  auto* go = eng::CreateGameObject("g");
  EXPECT_THROW(go->AddComponentOwned(std::make_unique<Borrower>()), std::logic_error);
  EXPECT_EQ(go->Components().size(), 1u);  // only its transform
  EXPECT_STREQ(go->GetTransform()->TypeName(), "Transform");
}

// --- Walk order while hooks change the lists -------------------------------------------------------

std::vector<std::string>* g_calls = nullptr;

// Logs its frame hook and runs whatever the test set up for it.
struct Actor : eng::Component {
  ENG_COMPONENT(Actor)
  std::string tag;
  std::function<void()> act;
  void OnFrame() override {
    g_calls->push_back(tag);
    if (act) {
      auto once = std::move(act);
      act = nullptr;
      once();
    }
  }
};

class HookWalkTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }

  Actor* Make(const std::string& tag) {
    auto* a = eng::CreateGameObject(tag)->AddComponent<Actor>();
    a->tag = tag;
    return a;
  }
  std::vector<std::string> Frame() {
    calls.clear();
    host.Step();
    return calls;
  }

  eng::TestHost host;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(HookWalkTest, HooksThatSwitchOthersOffAndOnMidWalkKeepTheStatedOrder) {
  auto* a = Make("a");
  auto* b = Make("b");
  auto* c = Make("c");
  auto* d = Make("d");
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "d"}));

  // Off ahead of the walk: skipped in this walk.
  a->act = [&] { c->SetEnabled(false); };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "d"}));
  // Back on ahead of the walk (it had its first frame): met in this walk, in its place.
  a->act = [&] { c->SetEnabled(true); };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "d"}));
  // Off and on again ahead: still met once.
  b->act = [&] {
    d->SetEnabled(false);
    d->SetEnabled(true);
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "d"}));
  // Off behind the walk and back on: already walked, not met again.
  c->act = [&] {
    a->SetEnabled(false);
    a->SetEnabled(true);
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "d"}));
  // Destroyed ahead of the walk: never reached.
  b->act = [&] { eng::DestroyImmediate(d->GetGameObject()); };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
}

TEST_F(HookWalkTest, AnOlderComponentSwitchedOnWhileTheListSettledRejoinsInCreationOrder) {
  auto* a = Make("a");
  Make("b");
  auto* c = Make("c");
  Frame();
  a->SetEnabled(false);
  c->SetEnabled(false);
  EXPECT_EQ(Frame(), (Calls{"b"}));  // the walk settles the list: a and c leave it for good
  Make("d");
  c->SetEnabled(true);
  a->SetEnabled(true);
  Frame();  // d's first frame
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "d"}));
}

TEST_F(HookWalkTest, OrderSurvivesRandomSwitchingAndDestroysOverManyFrames) {
  // Every frame, each live component is met exactly once per walk and in creation order, whatever was
  // switched, destroyed or made between walks.
  std::mt19937 rng(7);
  std::vector<Actor*> live;
  int made = 0;
  for (int i = 0; i < 40; ++i) live.push_back(Make("n" + std::to_string(made++)));
  Frame();
  for (int frame = 0; frame < 200; ++frame) {
    for (int k = 0; k < 6; ++k) {
      Actor* pick = live[rng() % live.size()];
      switch (rng() % 4) {
        case 0: pick->SetEnabled(!pick->IsEnabled()); break;
        case 1: pick->GetGameObject()->SetActive(!pick->GetGameObject()->IsActiveSelf()); break;
        case 2:
          if (live.size() > 10) {
            live.erase(std::find(live.begin(), live.end(), pick));
            eng::DestroyImmediate(pick->GetGameObject());
          }
          break;
        default: live.push_back(Make("n" + std::to_string(made++))); break;
      }
    }
    Frame();  // first-frame hooks of the new ones
    Calls expected;
    for (Actor* a : live)
      if (a->IsActiveAndEnabled()) expected.push_back(a->tag);
    ASSERT_EQ(Frame(), expected) << "frame " << frame;
  }
}

TEST_F(HookWalkTest, AWalkCannotBeStartedFromInsideItself) {
  auto* a = Make("a");
  a->act = [&] { host.Step(); };
  EXPECT_THROW(host.Step(), std::logic_error);
  // The list is usable again afterwards.
  EXPECT_EQ(Frame(), (Calls{"a"}));
}

}  // namespace
