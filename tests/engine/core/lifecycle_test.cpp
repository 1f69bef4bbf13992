/*
 * Checks the order in which components receive their hooks as objects are activated, disabled,
 * stepped and destroyed, along with object lookups and the transform hierarchy. Recorder
 * components write each hook to a shared trace through a global pointer, which the fixture sets
 * for the length of a test. Tests act on objects, step the host, and compare the trace since it
 * was last taken. The transform tests at the end need only a host of their own and compare
 * positions, angles and pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

// Points at the running test's trace and is null outside it, so hooks that run while the host is
// destroyed record nothing.
std::vector<std::string>* g_trace = nullptr;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public eng::Component {
 public:
  ENG_COMPONENT(Recorder)
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  int frames = 0;

 protected:
  void Note(const char* hook) {
    // The null check matters at teardown: the fixture's trace is destroyed before its host, so a
    // destroyed hook must not write to it.
    if (g_trace) g_trace->push_back(tag_ + "." + hook);
  }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override {
    ++frames;
    Note("frame");
  }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  std::string tag_;
};

// Overrides no per-frame hook: must not be called per frame.
class Passive : public eng::Component {
 public:
  ENG_COMPONENT(Passive)
  int created = 0;

 protected:
  void OnCreated() override { ++created; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  // Runs before the fixture's members are destroyed, which cuts the recorders off from the trace
  // in time.
  void TearDown() override { g_trace = nullptr; }
  // Returns the trace and empties it, so each comparison sees only the hooks since the last call.
  // A call that ignores the result just discards setup noise.
  std::vector<std::string> Take() {
    auto t = trace;
    trace.clear();
    return t;
  }
  eng::TestHost host;
  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

// Created and enabled run inside AddComponent itself, while the first-frame hook waits for the
// next step and runs just before the first frame hook.
TEST_F(LifecycleTest, AddingToActiveObjectRunsCreatedThenEnabledAtOnce) {
  auto* go = eng::CreateGameObject("a");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Trace{"a.created", "a.enabled"}));
  host.Step();
  EXPECT_EQ(Take(), (Trace{"a.first", "a.frame"}));
  host.Step();
  EXPECT_EQ(Take(), (Trace{"a.frame"}));
}

// A component added to an inactive object gets nothing until the first activation. Later switching
// repeats only disabled and enabled, never created.
TEST_F(LifecycleTest, InactiveObjectGetsHooksOnFirstActivationOnly) {
  auto* go = eng::CreateGameObject("a");
  go->SetActive(false);
  go->AddComponent<Recorder>("a");
  host.Step();
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"a.created", "a.enabled", "a.disabled", "a.enabled"}));
}

TEST_F(LifecycleTest, ActivatingChildOfInactiveParentDoesNotCreateIt) {
  auto* parent = eng::CreateGameObject("p");
  auto* child = eng::CreateGameObject("c");
  child->GetTransform()->SetParent(parent->GetTransform());
  child->SetActive(false);
  child->AddComponent<Recorder>("c");
  // The parent has to go inactive first; otherwise activating the child on the next line would
  // create its component at once.
  parent->SetActive(false);
  child->SetActive(true);
  EXPECT_TRUE(Take().empty());
  // The child's own flag is on, but activity in the hierarchy also needs every ancestor to be
  // active.
  EXPECT_FALSE(child->IsActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"c.created", "c.enabled"}));
}

TEST_F(LifecycleTest, DisablingComponentRunsDisabledAndStopsFrameHook) {
  auto* go = eng::CreateGameObject("a");
  auto* r = go->AddComponent<Recorder>("a");
  host.Step();
  Take();
  r->SetEnabled(false);
  host.Step(3);
  EXPECT_EQ(Take(), (Trace{"a.disabled"}));
  r->SetEnabled(true);
  host.Step();
  EXPECT_EQ(Take(), (Trace{"a.enabled", "a.frame"}));  // first-frame hook ran once only
}

// All pending first-frame hooks run before any frame hook, which is why y.first comes ahead of
// x.frame. The order follows creation across objects, not object by object.
TEST_F(LifecycleTest, FrameHooksRunInCreationOrderAndSkipNonOverriders) {
  auto* go = eng::CreateGameObject("a");
  go->AddComponent<Recorder>("x");
  auto* passive = go->AddComponent<Passive>();
  eng::CreateGameObject("b")->AddComponent<Recorder>("y");
  Take();
  host.Step(2);
  EXPECT_EQ(Take(), (Trace{"x.first", "y.first", "x.frame", "y.frame", "x.frame", "y.frame"}));
  EXPECT_EQ(passive->created, 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameWaitsForNextFrame) {
  struct Spawner : eng::Component {
    ENG_COMPONENT(Spawner)
    bool done = false;
    void OnFrame() override {
      // Spawns once only; without the flag each frame would add another recorder and the second
      // trace would hold more than late.frame.
      if (done) return;
      done = true;
      GetGameObject()->AddComponent<Recorder>("late");
    }
  };
  eng::CreateGameObject("s")->AddComponent<Spawner>();
  // Its first-frame hook comes before any later hook of this frame (the late pass); its per-frame
  // hook waits for the next frame.
  host.Step();
  EXPECT_EQ(Take(), (Trace{"late.created", "late.enabled", "late.first"}));
  host.Step();
  EXPECT_EQ(Take(), (Trace{"late.frame"}));
}

TEST_F(LifecycleTest, FirstFrameHookComesBeforeTheFirstPhysicsStep) {
  struct Stepper : Recorder {
    ENG_COMPONENT(Stepper)
    using Recorder::Recorder;
    void OnPhysicsStep() override { Note("physics"); }
  };
  struct LateSpawner : eng::Component {
    ENG_COMPONENT(LateSpawner)
    bool done = false;
    // Spawning in the late pass leaves no later hook in that frame, so the first-frame hook moves
    // to the next step, where it must come before physics.
    void OnLateFrame() override {
      if (done) return;
      done = true;
      eng::CreateGameObject("s")->AddComponent<Stepper>("s");
    }
  };
  eng::CreateGameObject("spawner")->AddComponent<LateSpawner>();
  host.Step();
  EXPECT_EQ(Take(), (Trace{"s.created", "s.enabled"}));
  host.Step();
  EXPECT_EQ(Take(), (Trace{"s.first", "s.physics", "s.frame"}));
}

// Destroy only marks the object: it still gets its frame hook in the next step, and the disabled
// and destroyed hooks follow at the end of that frame.
TEST_F(LifecycleTest, DeferredDestroyKeepsObjectUntilFrameEnd) {
  auto* go = eng::CreateGameObject("a");
  go->AddComponent<Recorder>("a");
  eng::Ref<eng::GameObject> ref(go);
  host.Step();
  Take();
  eng::Destroy(go);
  EXPECT_TRUE(ref);
  host.Step();
  // The reference reads as null once the object is destroyed, though nobody reset it.
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(Take(), (Trace{"a.frame", "a.disabled", "a.destroyed"}));
}

TEST_F(LifecycleTest, ImmediateDestroyTakesChildrenAndOnlyCreatedGetDestroyedHook) {
  auto* parent = eng::CreateGameObject("p");
  parent->AddComponent<Recorder>("p");
  auto* child = eng::CreateGameObject("c");
  child->GetTransform()->SetParent(parent->GetTransform());
  child->SetActive(false);
  child->AddComponent<Recorder>("c");  // never created: no destroyed hook
  eng::Ref<eng::GameObject> childRef(child);
  Take();
  eng::DestroyImmediate(parent);
  // The child goes with its parent at once, before any step, and its reference already reads as
  // null.
  EXPECT_EQ(childRef, nullptr);
  EXPECT_EQ(Take(), (Trace{"p.disabled", "p.destroyed"}));
  host.Step();  // memory goes at frame end; nothing touches it
}

TEST_F(LifecycleTest, DestroyingSelfInsideFrameHookIsSafe) {
  struct SelfDestroyer : eng::Component {
    ENG_COMPONENT(SelfDestroyer)
    void OnFrame() override { eng::DestroyImmediate(GetGameObject()); }
  };
  // Created first, so it is met before the recorder and removes itself while the walk still has
  // the recorder ahead. Two counted frames show that the walk neither stops nor skips.
  eng::CreateGameObject("x")->AddComponent<SelfDestroyer>();
  auto* other = eng::CreateGameObject("o")->AddComponent<Recorder>("o");
  Take();
  host.Step(2);
  EXPECT_EQ(other->frames, 2);
}

TEST_F(LifecycleTest, LookupsWalkHierarchyOrderAndSkipInactiveUnlessAsked) {
  auto* a = eng::CreateGameObject("a");
  auto* b = eng::CreateGameObject("b");
  auto* c = eng::CreateGameObject("c");
  c->GetTransform()->SetParent(a->GetTransform());
  auto* pa = a->AddComponent<Passive>();
  auto* pb = b->AddComponent<Passive>();
  auto* pc = c->AddComponent<Passive>();
  c->SetTag("Player");
  auto& engine = host.GetEngine();
  // Lookup goes depth first: c was created after b but is a child of a, so it comes before b.
  EXPECT_EQ(engine.FindObjectsOfType<Passive>(), (std::vector<Passive*>{pa, pc, pb}));
  EXPECT_EQ(engine.FindWithTag("Player"), c);
  // Deactivating a also hides its child c, so only b is found by type and the tag lookup finds
  // nothing.
  a->SetActive(false);
  EXPECT_EQ(engine.FindObjectOfType<Passive>(), pb);
  EXPECT_EQ(engine.FindObjectsOfType<Passive>(true).size(), 3u);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST(TransformTest, WorldPoseFollowsParentAndReparentKeepsWorldPose) {
  eng::TestHost host;
  auto* parent = eng::CreateGameObject("p")->GetTransform();
  auto* child = eng::CreateGameObject("c")->GetTransform();
  parent->SetPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  // With false the child keeps its local values, which are then read relative to the parent.
  child->SetParent(parent, false);
  child->SetLocalPosition({0, 0, 1});
  auto p = child->GetPosition();
  // The parent's yaw of 90 degrees turns local +z into world +x, so the offset of 1 is added to
  // the parent's x: 10 + 1 = 11.
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // With true the world pose is kept, so the child's own values must now hold x = 11 and the yaw
  // it had from its parent.
  child->SetParent(nullptr, true);
  p = child->GetPosition();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(child->GetEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST(TransformTest, AllZeroRotationActsAsNoRotationThroughTheHierarchy) {
  eng::TestHost host;
  auto* parent = eng::CreateGameObject("p")->GetTransform();
  auto* child = eng::CreateGameObject("c")->GetTransform();
  child->SetParent(parent, false);
  // Multiplying by an all-zero quaternion would wipe out the child's rotation. It has to act as
  // the identity, leaving the child's yaw at 90 degrees, its forward on +x and its position
  // unturned.
  parent->SetLocalRotation(eng::Quaternion{0, 0, 0, 0});
  child->SetLocalEulerAngles({0, 90, 0});
  child->SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(child->GetEulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(child->Forward().x, 1, 1e-5);
  EXPECT_NEAR(child->GetPosition().z, 1, 1e-5);
}

TEST(TransformTest, SiblingIndexAndFindByPath) {
  eng::TestHost host;
  auto* root = eng::CreateGameObject("root")->GetTransform();
  auto* a = eng::CreateGameObject("a")->GetTransform();
  auto* b = eng::CreateGameObject("b")->GetTransform();
  auto* deep = eng::CreateGameObject("deep")->GetTransform();
  a->SetParent(root);
  b->SetParent(root);
  deep->SetParent(b);
  // Siblings are numbered from zero in the order they were attached, so b comes after a until it
  // is moved to the front.
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), b);
  // Each part of the path names a direct child of the one before. deep sits under b, so the path
  // through a finds nothing.
  EXPECT_EQ(root->Find("b/deep"), deep);
  EXPECT_EQ(root->Find("a/deep"), nullptr);
}

}  // namespace
