// The effects around the camera rig: hit shakes, the giant zoom, the first-person overlay and its backdrop,
// and the store's reactions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/camera/camera_background_fade_activator_on_store.h"
#include "game/flow/camera/deactivate_on_store_open.h"
#include "game/flow/camera/first_person_camera.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "tests/game/flow/camera_world.h"

namespace {

using camera_test::CameraWorld;
using eng::Vector3;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;

// The local position, so the rig's own movement does not count as shake; the centre is the local
// origin.
Vector3 ShakerAt(CameraWorld& w) { return w.shaker->GetTransform()->GetLocalPosition(); }

TEST(CameraShaker, EachHitShakesWithItsSettingsAndANewHitOrAResetRestartsFromTheCentre) {
  CameraWorld world;
  auto& g = world.camera->gameSettings;
  // Giving each kind of hit an axis of its own lets the test read from the offset which settings
  // are in use.
  g.hitAnotherCharacterShake = {1, {0, 0, 2}, 10, false};  // along z only
  g.hitByObstacleShake = {1, {2, 0, 0}, 10, false};        // along x only
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  world.Play();

  GameEvents::PlayerHitByObstacle.Call({});
  world.host.AdvanceSeconds(0.1f);
  EXPECT_NE(ShakerAt(world).x, 0);
  EXPECT_EQ(ShakerAt(world).z, 0);
  GameEvents::PlayerHitAnotherCharacter.Call({});
  // Checked without a step in between: the new hit itself drops the old offset along x.
  EXPECT_EQ(ShakerAt(world), Vector3{}) << "a new hit restarts from the centre";
  world.host.AdvanceSeconds(0.1f);
  // With x still at 0 while z moves, the first shake is shown to have ended and not to run on
  // beneath the second.
  EXPECT_EQ(ShakerAt(world).x, 0);
  EXPECT_NE(ShakerAt(world).z, 0);

  GameEvents::PlayerHitByCharacter.Call({});
  world.host.AdvanceSeconds(0.1f);
  EXPECT_NE(ShakerAt(world).x, 0) << "being hit by a racer shakes like an obstacle";
  // Time passes after the reset, so a shake that was merely centred but still running would show
  // up as an offset.
  GameEvents::AfterGenerationReset.Call();
  world.host.AdvanceSeconds(0.3f);
  EXPECT_EQ(ShakerAt(world), Vector3{}) << "a reset stops the shake in the centre";
}

TEST(PlayerCameraGiantZoom, ZoomsOutAsAGiantBackFromWhereverItIsAndSnapsHomeOnResetOrLeaving) {
  CameraWorld world;
  auto& g = world.camera->gameSettings;
  // Linear over 1 second to a distance of -4, so after half a second z is expected at -2.
  g.giantZoomDistance = -4;
  g.giantZoomTime = 1;
  g.giantZoomEase = eng::Ease::Linear;
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  world.Play();
  eng::Transform* t = world.zoom->GetTransform();
  // x and y are set away from 0 to show that the zoom moves along z alone and that home is the
  // position found before it, not the origin.
  t->SetLocalPosition({1, 2, 0});
  GameEvents::PlayerEnterGiantState.Call();
  world.host.AdvanceSeconds(0.5f);
  const float halfway = t->GetLocalPosition().z;
  EXPECT_NEAR(halfway, -2, 0.1f);
  GameEvents::PlayerExitGiantState.Call();
  world.host.Step();
  // After one step z may have moved just a little from where it was. A way back that began at the
  // full -4 or jumped to 0 would fall outside these two bounds.
  EXPECT_GT(t->GetLocalPosition().z, halfway - 1e-3f);
  EXPECT_LT(t->GetLocalPosition().z, -1.5f) << "the way back starts where the zoom got to";
  world.host.AdvanceSeconds(1.1f);
  EXPECT_NEAR(t->GetLocalPosition().z, 0, 1e-4);

  // Both ways of leaving get the same checks, each in the middle of a new zoom.
  for (auto* leave : {&GameEvents::AfterGenerationReset, &GameEvents::ExitGameState}) {
    GameEvents::PlayerEnterGiantState.Call();
    world.host.AdvanceSeconds(0.5f);
    leave->Call();
    // No step lies between the event and this check, so the snap has to happen inside the call.
    EXPECT_EQ(t->GetLocalPosition(), (Vector3{1, 2, 0}));
    world.host.AdvanceSeconds(0.5f);
    EXPECT_EQ(t->GetLocalPosition(), (Vector3{1, 2, 0})) << "the zoom is dead, not just moved";
  }
}

// An overlay with two cameras and a backdrop, ready for requests. The tests drive it through
// global events and look at three signs together: the overlay's own flag, the second camera's
// object and the main camera's culling mask.
class Overlay {
 public:
  CameraWorld world;
  Zarvik::Global::FirstPersonCamera* overlay = nullptr;
  eng::Camera* main = nullptr;
  eng::GameObject* second = nullptr;
  eng::SpriteRenderer* backdrop = nullptr;

  Overlay() {
    auto& engine = world.host.GetEngine();
    main = engine.CreateGameObject("Main")->AddComponent<eng::Camera>();
    second = engine.CreateGameObject("FirstPerson");
    second->AddComponent<eng::Camera>();
    backdrop = engine.CreateGameObject("Backdrop")->AddComponent<eng::SpriteRenderer>();
    backdrop->SetColor({0.1f, 0.2f, 0.3f, 1});
    eng::GameObject* go = engine.CreateGameObject("Overlay");
    // Kept inactive until the masks, cameras, fade and backdrop are set, so the component does not
    // start with its fields empty.
    go->SetActive(false);
    overlay = go->AddComponent<Zarvik::Global::FirstPersonCamera>();
    overlay->defaultCameraLayerMask = 1;
    overlay->firstPersonCameraLayerMask = 3;
    overlay->defaultCamera = main;
    overlay->firstPersonCamera = second->GetComponent<eng::Camera>();
    overlay->fade = 0.7f;
    overlay->fadeBackgroundSprite = backdrop;
    go->SetActive(true);
  }
  bool On() const { return overlay->IsFirstPersonCameraEnabled() && second->IsActiveSelf() && main->GetCullingMask() == 3; }
  // Stricter than the opposite of On(): each of the three signs must say off, so a half-switched
  // overlay is neither on nor off.
  bool Off() const { return !overlay->IsFirstPersonCameraEnabled() && !second->IsActiveSelf() && main->GetCullingMask() == 1; }
  float Alpha() const { return backdrop->GetColor().a; }
};

TEST(FirstPersonCamera, StartsOffAndFadesItsBackdropOnRealTime) {
  Overlay o;
  ASSERT_TRUE(o.Off());
  // The backdrop was given an alpha of 1, so the 0 shows that the overlay clears it on starting.
  EXPECT_EQ(o.Alpha(), 0);
  eng::Time::setTimeScale(0);  // a paused or slowed game does not hold the fade
  GlobalEvents::RequestFirstPersonCameraActivation.Call();
  EXPECT_TRUE(o.On());
  o.world.host.AdvanceSeconds(0.3f);
  // A request without a parameter takes its alpha from the fade field, set to 0.7 in the fixture.
  EXPECT_FLOAT_EQ(o.Alpha(), 0.7f);
  EXPECT_FLOAT_EQ(o.backdrop->GetColor().r, 0.1f) << "only the alpha changes";
  // The overlay is already on, so this request changes just the target alpha, fading from 0.7 to
  // 0.5.
  GlobalEvents::RequestFirstPersonCameraActivationWithParameters.Call(0.5f);
  o.world.host.AdvanceSeconds(0.3f);
  EXPECT_FLOAT_EQ(o.Alpha(), 0.5f);
  GlobalEvents::RequestFirstPersonCameraDeactivation.Call();
  EXPECT_TRUE(o.On()) << "off only once the fade-out ends";
  o.world.host.AdvanceSeconds(0.3f);
  EXPECT_TRUE(o.Off());
  EXPECT_EQ(o.Alpha(), 0);
  // The backdrop is hidden by its alpha alone; its object stays active.
  EXPECT_TRUE(o.backdrop->GetGameObject()->IsActiveSelf());
  // The time scale is global, so it is put back for the tests that run after this one.
  eng::Time::setTimeScale(1);
}

TEST(FirstPersonCamera, EachRequestCancelsTheRunningFadeAndItsPendingSwitchOff) {
  {
    SCOPED_TRACE("an activation during a fade-out ends on, at its alpha");
    Overlay o;
    GlobalEvents::RequestFirstPersonCameraActivation.Call();
    o.world.host.AdvanceSeconds(0.3f);
    GlobalEvents::RequestFirstPersonCameraDeactivation.Call();
    o.world.host.AdvanceSeconds(0.1f);
    // Sent while the fade-out is still running. If that fade's ending were not cancelled, it would
    // switch the overlay off during the next half second.
    GlobalEvents::RequestFirstPersonCameraActivationWithParameters.Call(0.4f);
    o.world.host.AdvanceSeconds(0.5f);
    EXPECT_TRUE(o.On());
    EXPECT_FLOAT_EQ(o.Alpha(), 0.4f);
  }
  {
    SCOPED_TRACE("a deactivation during a fade-in ends off at 0");
    Overlay o;
    GlobalEvents::RequestFirstPersonCameraActivation.Call();
    o.world.host.AdvanceSeconds(0.1f);
    // The fade-in has not reached 0.7 yet. Left running, it would pull the alpha up again against
    // the fade-out.
    GlobalEvents::RequestFirstPersonCameraDeactivation.Call();
    o.world.host.AdvanceSeconds(0.5f);
    EXPECT_TRUE(o.Off());
    EXPECT_EQ(o.Alpha(), 0);
  }
}

TEST(CameraBackgroundFadeActivatorOnStore, AsksAfterItsDelayAndAQuickCloseDropsTheAsk) {
  CameraWorld world;
  eng::GameObject* go = world.host.GetEngine().CreateGameObject("Activator");
  go->SetActive(false);
  // The delay is set while the object is inactive, before the component can react to the store.
  go->AddComponent<Zarvik::Global::CameraBackgroundFadeActivatorOnStore>()->storeShowDelay = 0.5f;
  go->SetActive(true);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestFirstPersonCameraActivation).Watch(GlobalEvents::RequestFirstPersonCameraDeactivation);
  GlobalEvents::GlobalSkinStoreShown.Call();
  world.host.AdvanceSeconds(0.4f);
  EXPECT_TRUE(watch.Raises().empty());
  // 0.6 seconds after the opening, past the delay of 0.5, so the request has gone out.
  world.host.AdvanceSeconds(0.2f);
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"RequestFirstPersonCameraActivation"}));
  GlobalEvents::GlobalSkinStoreShown.Call();
  // The second visit ends 0.2 seconds in, before its delay is over. The full second after the
  // closing gives a request that was not dropped time to appear; the list must still hold one
  // activation, followed by the deactivation that the closing raises.
  world.host.AdvanceSeconds(0.2f);
  GlobalEvents::GlobalSkinStoreHidden.Call();
  world.host.AdvanceSeconds(1);
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"RequestFirstPersonCameraActivation",
                                                      "RequestFirstPersonCameraDeactivation"}));
}

TEST(DeactivateOnStoreOpen, HidesWhileTheStoreIsOpenAndRestoresOnlyItsOwnActiveFlag) {
  struct Case {
    const char* what;
    bool selfActive, parentActive;
    bool activeAfter;
  };
  // In the last row the object's own flag is on but its parent is off. Remembering whether it was
  // active in the scene would save false and leave it hidden for good, so the own flag is what
  // must be remembered.
  const std::vector<Case> cases{
      {"active stays active", true, true, true},
      {"inactive by itself stays inactive", false, true, false},
      {"active under an inactive parent comes back", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraWorld world;
    auto& engine = world.host.GetEngine();
    eng::GameObject* parent = engine.CreateGameObject("Parent");
    eng::GameObject* go = engine.CreateGameObject("Hidden");
    go->GetTransform()->SetParent(parent->GetTransform());
    go->AddComponent<Zarvik::Global::DeactivateOnStoreOpen>();
    // The flags are set after the component is added. In two rows the object is already inactive
    // when the store opens, and in each row it is inactive when the store closes, so the component
    // has to hear these events while inactive.
    go->SetActive(c.selfActive);
    parent->SetActive(c.parentActive);
    GlobalEvents::GlobalSkinStoreShown.Call();
    EXPECT_FALSE(go->IsActiveSelf());
    GlobalEvents::GlobalSkinStoreHidden.Call();
    EXPECT_EQ(go->IsActiveSelf(), c.activeAfter);
  }
}

}  // namespace
