/*
 * Runs a fuel pick-up from its retrieval out of the pool to its return. Retrieval clears the
 * taker, grows the pick-up from nothing, restores its spin and reads its duration. The first racer
 * to touch it becomes the taker, is given the fuel at once, and two sequences of equal length then
 * move and shrink the pick-up. The end of the move sequence sends it back to the pool. The stored
 * taker both blocks further touches and anchors the flight, so it stays set until the next
 * retrieval.
 */
#include "game/racers/character_jetpack_fuel.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/racers/character.h"
#include "game/racers/course/spinning.h"

namespace Zarvik::Game {

void CharacterJetpackFuel::DescribeFields(eng::Fields<CharacterJetpackFuel>& f) {
  f("fuelAngularVelocity", &CharacterJetpackFuel::fuelAngularVelocity)("fuelDuration", &CharacterJetpackFuel::fuelDuration);
}

ISpinning* CharacterJetpackFuel::GetSpinning() const { return GetGameObject()->GetComponentInChildren<ISpinning>(true); }

void CharacterJetpackFuel::OnCreated() {
  Base::OnCreated();
  // Remembered because a pick-up stops the spin, and the next retrieval needs the original value
  // to start it again. Without a spinning part the field keeps the value it has.
  if (const ISpinning* spin = GetSpinning()) fuelAngularVelocity = spin->GetAngularVelocity();
}

void CharacterJetpackFuel::Initialize(int zoneIndex, eng::Transform* spawnPoint) {
  ZoneIndex = zoneIndex;
  SpawnPoint = spawnPoint;
  // Without a spawn point the zone is still recorded and the pick-up stays where it is.
  if (spawnPoint) {
    GetTransform()->SetPosition(spawnPoint->GetPosition());
    GetTransform()->SetRotation(spawnPoint->GetRotation());
  }
}

void CharacterJetpackFuel::OnRetrievedFromPool() {
  character = nullptr;
  AnimateScaleShow();
  if (ISpinning* spin = GetSpinning()) spin->SetAngularVelocity(fuelAngularVelocity);
  try {
    fuelDuration = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().gameTrellonSettings.jetpackDurationPerFuel;
  } catch (const std::out_of_range&) {
    // Without game settings (a tool scene) the pick-up keeps the value it was made with.
  }
}

void CharacterJetpackFuel::TryPickUp(eng::Collider& other) {
  if (character.Get()) return;
  Character* taker = other.GetComponent<Character>();
  if (!taker) return;
  // Must be set before the animation starts: the move returns early without a taker, and its
  // finish callback, which returns the pick-up to the pool, would then never run.
  character = taker;
  taker->AddFuelDurationToJetpack(fuelDuration);
  GameEvents::CharacterPickUpJetpackFuel.Call(taker, this);
  // The callback holds a Ref and looks it up when the flight ends, so a pick-up destroyed in the
  // meantime is not touched.
  AnimatePickUp([self = eng::Ref<CharacterJetpackFuel>(this)] {
    if (CharacterJetpackFuel* fuel = self.Get()) fuel->ReturnToPool();
  });
}

void CharacterJetpackFuel::ReturnToPool() {
  auto* manager = JetpackFuelPoolManager::GetInstance();
  if (auto* pool = manager ? manager->GetPool() : nullptr) {
    pool->ReturnElement(this);
  } else {
    // Not lent by a pool (a test, a tool): put away as the pool would.
    GetGameObject()->SetActive(false);
  }
}

void CharacterJetpackFuel::AnimateScaleShow() {
  SetScale(0.0f);
  Sequence({Scale(1.0f, 0.3f).SetEase(eng::Ease::OutBack)});
}

void CharacterJetpackFuel::AnimatePickUp(std::function<void()> onFinish) {
  // The growth on retrieval lasts 0.3 s and may still be running; left alone it would compete with
  // the shrinking. This has to come before the two calls below, or it would end the sequences they
  // start.
  KillSequences(false);
  AnimateMovePickUp(std::move(onFinish));
  AnimateScalePickUp();
  if (ISpinning* spin = GetSpinning()) spin->SetAngularVelocity({});
}

void CharacterJetpackFuel::AnimateMovePickUp(std::function<void()> onFinish) {
  const Character* c = character.Get();
  if (!c) return;
  // An offset from the racer along the world axes, so the racer's own rotation plays no part in
  // it.
  localPoint1 = GetTransform()->GetPosition() - c->GetTransform()->GetPosition();
  const CharacterTurnController* turn = c->GetCharacterTurnController();
  const eng::Quaternion along = turn ? turn->GetTurnRotation() : eng::Quaternion::Identity();
  // A level track direction gives a turn about the vertical, which leaves this offset pointing 1.8
  // straight up; a sloping direction tilts it.
  localPoint2 = along * eng::Vector3{0, RiseHeight, 0};
  auto& tweens = eng::Engine::Current()->Tweens();
  // The tweens run on after this method has returned, so each progress value lives on the heap,
  // shared by the functions that read, write and apply it.
  auto rise = std::make_shared<float>(0.0f);
  auto drop = std::make_shared<float>(0.0f);
  eng::Tween up = tweens.To([rise] { return *rise; }, [rise](float v) { *rise = v; }, 1.0f, RiseTime)
                      .SetEase(eng::Ease::InSine)
                      .OnUpdate([this, rise] { SetRelativePosition(localPoint1, localPoint2, *rise); });
  eng::Tween down = tweens.To([drop] { return *drop; }, [drop](float v) { *drop = v; }, 1.0f, DropTime)
                        .SetEase(eng::Ease::OutSine)
                        .OnUpdate([this, drop] { MoveToJetpackPoint(localPoint2, *drop); });
  // The parts run one after the other: 0.225 s up and 0.21 s down, so the finish callback comes
  // about 0.435 s after the touch.
  Sequence({up, down, OnFinish(std::move(onFinish))});
}

// Uses the same two times as the move, so the scale is 0.8 at the top of the rise and 0.1 on
// reaching the jetpack.
void CharacterJetpackFuel::AnimateScalePickUp() { Sequence({Scale(0.8f, RiseTime), Scale(0.1f, DropTime)}); }

void CharacterJetpackFuel::SetRelativePosition(eng::Vector3 fromLocal, eng::Vector3 toLocal, float lerp) {
  const Character* c = character.Get();
  if (!c) return;
  const float t = std::clamp(lerp, 0.0f, 1.0f);
  // The racer's position is read anew at each step, so the pick-up keeps up with a running racer.
  // From offset (1, 0, 0) to (0, 1.8, 0), a lerp of 0.5 places it at (0.5, 0.9, 0) from the racer.
  GetTransform()->SetPosition(c->GetTransform()->GetPosition() + fromLocal + (toLocal - fromLocal) * t);
}

void CharacterJetpackFuel::MoveToJetpackPoint(eng::Vector3 localPoint, float lerp) {
  Character* c = character.Get();
  if (!c) return;
  // Given the offset the rise ended on, the drop begins at that same point without a jump. The
  // jetpack end is also read at each step, so the path bends towards a moving target.
  const eng::Vector3 from = c->GetTransform()->GetPosition() + localPoint;
  const eng::Vector3 to = c->GetJetpackPivot()->GetPosition();
  GetTransform()->SetPosition(from + (to - from) * std::clamp(lerp, 0.0f, 1.0f));
}

}  // namespace Zarvik::Game
