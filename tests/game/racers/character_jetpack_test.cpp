// The jetpack's tank and states: the order of its events as it is shown, burnt, emptied, refilled and
// reset, what the power-up display hears, and the exhaust that plays only while fuel burns.
#include "game/racers/jetpack/character_jetpack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "framework/testing/event_watcher.h"
#include "game/racers/character/state_name.h"
#include "game/skins/power_up_skin_events.h"
#include "tests/game/racers/racer_world.h"

namespace {

using racers_test::Racer;
using racers_test::RacerWorld;
using Zarvik::Game::CharacterJetpack;
using Zarvik::PowerUpSkin::PowerUpSkinEvents;

/// The jetpack's own events and the power-up hub's, in one list in the order raised.
class JetpackLog {
 public:
  // Each callback keeps the address of this log along with the name to record, so the log must
  // stay where it was built. Both sources write to one vector, which lets a single comparison
  // check how they interleave.
  explicit JetpackLog(CharacterJetpack& j) {
    const auto add = [this](Zarvik::Game::CallbackList<>& list, const char* name) {
      list.Add([this, name] { events.push_back(name); });
    };
    add(j.onReset, "reset");
    add(j.onShown, "shown");
    add(j.onHidden, "hidden");
    add(j.onStartUse, "startUse");
    add(j.onStopUse, "stopUse");
    add(j.onRanOutOfFuel, "ranOut");
    add(j.onFuelBecomeAvailable, "available");
    // These two come from the shared hub, not from the jetpack passed in, and the handlers ignore
    // which character and power-up raised them. The log therefore belongs to one racer only
    // because each case has just one racer in its world.
    hub.Add(PowerUpSkinEvents::PowerUpActivated,
            Kestrin::Callback<Zarvik::Game::Character*, Zarvik::PowerUpType>::Of<&JetpackLog::Activated>(this))
        .Add(PowerUpSkinEvents::PowerUpDeactivated,
             Kestrin::Callback<Zarvik::Game::Character*, Zarvik::PowerUpType>::Of<&JetpackLog::Deactivated>(this));
  }
  void Activated(Zarvik::Game::Character*, Zarvik::PowerUpType) { events.push_back("PowerUpActivated"); }
  void Deactivated(Zarvik::Game::Character*, Zarvik::PowerUpType) { events.push_back("PowerUpDeactivated"); }
  std::vector<std::string> events;
  Kestrin::SubscriptionSet hub;
};

// One row of the table: a null before is skipped, and state is the name the jetpack's current
// state must have once act is over.
struct Case {
  const char* what;
  std::function<void(Racer&)> before;  // not logged
  std::function<void(Racer&)> act;
  std::vector<std::string> events;
  const char* state;
};

TEST(CharacterJetpack, StatesAndEventOrder) {
  // The first argument decides what running out does: true hides the jetpack, false leaves it
  // shown and empty. The second is the tank and the third the fuel, so power(2) fills a tank of 2,
  // while race(1) puts 1 into a tank of 3.
  const auto power = [](float fuel) { return [fuel](Racer& r) { r.character->TryPickUpJetpack(true, fuel, fuel); }; };
  const auto race = [](float fuel) { return [fuel](Racer& r) { r.character->TryPickUpJetpack(false, 3, fuel); }; };
  const auto burn = [](Racer& r) { r.jetpack->StartUseJetpack(); };
  const std::vector<Case> cases{
      {"a power-up shows the jetpack ready", nullptr, power(2), {"shown", "PowerUpActivated"},
       "CharacterJetpackStateDeactivated"},
      {"an empty power-up shows, runs out and hides again", nullptr, power(0),
       {"shown", "PowerUpActivated", "ranOut", "hidden", "PowerUpDeactivated"}, "CharacterJetpackStateHidden"},
      {"the fuel race shows it empty and keeps it", nullptr, race(0), {"shown", "PowerUpActivated", "ranOut"},
       "CharacterJetpackStateNoFuel"},
      {"a second pick-up of a shown jetpack only refills", power(2), power(3), {}, "CharacterJetpackStateDeactivated"},
      {"a burn starts", race(1), burn, {"startUse"}, "CharacterJetpackStateActivated"},
      {"a burn of an empty ready tank stops inside its start",
       [](Racer& r) {
         // The fuel of 1 is taken away again without notice, so the amount is 0 while the state is
         // still the ready one. The burn then starts, finds nothing and unwinds completely before
         // its own start is announced, which is why startUse comes last although the jetpack is
         // already hidden.
         r.character->TryPickUpJetpack(true, 3, 1);
         r.character->AddFuelDurationToJetpackWithoutNotify(-1);
       },
       burn, {"stopUse", "ranOut", "hidden", "PowerUpDeactivated", "startUse"}, "CharacterJetpackStateHidden"},
      {"fuel arriving when empty makes it ready before it says so", race(0),
       [](Racer& r) { r.character->AddFuelDurationToJetpack(1); }, {"available"}, "CharacterJetpackStateDeactivated"},
      {"no fuel arriving leaves it empty", race(0), [](Racer& r) { r.character->AddFuelDurationToJetpack(0); }, {},
       "CharacterJetpackStateNoFuel"},
      {"landing ends the burn", [](Racer& r) {
         // Fuel is left over when the burn is stopped, so the jetpack goes back to ready and
         // ranOut is not raised.
         r.character->TryPickUpJetpack(false, 3, 1);
         r.jetpack->StartUseJetpack();
       },
       [](Racer& r) { r.jetpack->StopUseJetpack(); }, {"stopUse"}, "CharacterJetpackStateDeactivated"},
      {"a reset hides, then resets", race(1), [](Racer& r) { r.jetpack->ResetJetpack(); }, {"hidden", "reset"},
       "CharacterJetpackStateHidden"},
      {"a fuel-race respawn empties a burning tank: the burn stops first",
       [](Racer& r) {
         // Picked up with false, so emptying the tank ends in NoFuel without a hidden event,
         // unlike the power-up rows.
         r.character->TryPickUpJetpack(false, 3, 1);
         r.jetpack->StartUseJetpack();
       },
       [](Racer& r) { r.character->Respawn({}, eng::Quaternion::Identity()); }, {"stopUse", "ranOut"},
       "CharacterJetpackStateNoFuel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row, so neither fuel nor state carries over from the row before.
    RacerWorld w;
    Racer r = w.MakeRacer("racer", {0, 0, 0});
    RacerWorld::Start(r);
    if (c.before) c.before(r);
    // Built only after the preparation has run, which is what keeps those events out of the list.
    JetpackLog log(*r.jetpack);
    c.act(r);
    // The whole list is compared, so an extra or a repeated event fails as surely as a missing
    // one.
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(Zarvik::Game::StateName(*r.jetpack->GetCurrentState()), c.state);
  }
}

// The amount is clamped into the tank and the tank grows with added fuel; every change is reported with the
// fill fraction, which is 0 for a tank of no size rather than a division by it.
TEST(CharacterJetpack, AmountsClampTheTankGrowsAndAnEmptyTankSizeReportsNothingLeft) {
  // max is the tank before the change; amount, tank and fraction are what must be found after it.
  struct Amount {
    const char* what;
    float max;
    std::function<void(CharacterJetpack&)> change;
    float amount, tank, fraction;
  };
  // Setting 9 in a tank of 4 gives 4 and a fraction of 4/4 = 1, whereas adding 6 raises the tank
  // to 6 and keeps all of it. With a tank of -2 the lower bound wins over the upper one: the
  // amount is 0, not -2.
  const std::vector<Amount> cases{
      {"below nothing", 4, [](CharacterJetpack& j) { j.SetAvailableActivatedDuration(-1); }, 0, 4, 0},
      {"above the tank", 4, [](CharacterJetpack& j) { j.SetAvailableActivatedDuration(9); }, 4, 4, 1},
      {"half", 4, [](CharacterJetpack& j) { j.SetAvailableActivatedDuration(2); }, 2, 4, 0.5f},
      {"fuel beyond the tank grows it", 4, [](CharacterJetpack& j) { j.IncreaseAvailableActivatedDuration(6); }, 6, 6,
       1},
      {"a tank of no size", 0, [](CharacterJetpack& j) { j.SetAvailableActivatedDuration(0); }, 0, 0, 0},
      {"a tank below no size", -2, [](CharacterJetpack& j) { j.SetAvailableActivatedDuration(1); }, 0, -2, 0},
  };
  for (const Amount& c : cases) {
    SCOPED_TRACE(c.what);
    RacerWorld w;
    Racer r = w.MakeRacer("racer", {0, 0, 0});
    RacerWorld::Start(r);
    // Written straight to the field before anything listens, so the single report counted below
    // can only come from the change itself.
    r.jetpack->maxActivatedDuration = c.max;
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(PowerUpSkinEvents::PowerUpProgressChanged);
    int changed = 0;
    r.jetpack->onFuelAmountChanged.Add([&changed] { ++changed; });
    c.change(*r.jetpack);
    EXPECT_EQ(r.jetpack->availableActivatedDuration, c.amount);
    EXPECT_EQ(r.jetpack->maxActivatedDuration, c.tank);
    EXPECT_EQ(r.jetpack->GetAvailableFuel01(), c.fraction);
    // Exactly one report is due per change, also in the rows that end with an amount of 0.
    EXPECT_EQ(changed, 1);
    const auto raised = watch.Arguments(PowerUpSkinEvents::PowerUpProgressChanged);
    // An assertion that ends the test, because the lines below index the first report.
    ASSERT_EQ(raised.size(), 1u);
    // 0/0 would give NaN here; this check names that cause, where the comparison below would only
    // show a mismatch.
    EXPECT_FALSE(std::isnan(std::get<2>(raised[0])));
    EXPECT_EQ(std::get<2>(raised[0]), c.fraction);
  }
}

// Burning counts rendered-frame time: a tank of a quarter second lasts sixteen 1/64 s frames, reaching 0 one
// frame before the change to NoFuel; the exhaust plays only while the burn goes on.
TEST(CharacterJetpack, ATankBurnsInFrameTimeAndTheExhaustPlaysOnlyWhileBurning) {
  RacerWorld w;
  Racer r = w.MakeRacer("racer", {0, 0, 0});
  eng::GameObject* exhaust = w.host.GetEngine().CreateGameObject("Exhaust");
  exhaust->GetTransform()->SetParent(r.object->GetTransform());
  auto* particles = exhaust->AddComponent<eng::ParticleSystem>();
  // Kept silent from the outset, so that a playing exhaust later on can only be the jetpack's
  // doing.
  particles->SetPlayOnAwake(false);
  particles->Stop();
  auto* particle = exhaust->AddComponent<Zarvik::Game::CharacterJetpackParticle>();
  RacerWorld::Start(r);
  w.Step(1);  // the burn counts the frame time of the frame it starts in
  // 0.25 s is 16 frames of 1/64 s. Both are exact in binary, which is why the amount can be
  // compared with 0 without a tolerance.
  r.character->TryPickUpJetpack(false, 1, 0.25f);
  r.jetpack->StartUseJetpack();
  EXPECT_TRUE(particle->IsPlaying());
  EXPECT_FLOAT_EQ(r.jetpack->availableActivatedDuration, 0.25f - 1.0f / 64) << "the first step burns at once";
  // One frame was burnt inside the start, so these 15 make 16 and the tank is at 0. The burning
  // state is left only in the following frame.
  w.Step(15);
  EXPECT_EQ(r.jetpack->availableActivatedDuration, 0);
  EXPECT_EQ(r.jetpack->GetCurrentState(), &r.jetpack->stateActivated);
  w.Step(1);
  EXPECT_EQ(r.jetpack->GetCurrentState(), &r.jetpack->stateNoFuel);
  EXPECT_FALSE(particle->IsPlaying());
  // An empty ready tank: the burn's start comes after its stop, and the exhaust stays off.
  r.character->TryPickUpJetpack(false, 1, 1);
  // Leaves the state ready with nothing in the tank, so the burn can still be entered. The jetpack
  // was picked up with false and must therefore end in NoFuel rather than hidden.
  r.character->AddFuelDurationToJetpackWithoutNotify(-1);
  r.jetpack->StartUseJetpack();
  EXPECT_EQ(r.jetpack->GetCurrentState(), &r.jetpack->stateNoFuel);
  EXPECT_FALSE(particle->IsPlaying());
}

}  // namespace
