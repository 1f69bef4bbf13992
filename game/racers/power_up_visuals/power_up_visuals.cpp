/*
 * Shows and hides power-up models by hooking handlers to a bat, character or movement component
 * when each visual is created. Most visuals switch their own object off after hooking, and the
 * event handlers switch it on again. The shields and the ball share a short grow and shrink, while
 * a reset hides them at once. The shield spin, the stick's shadow and the ball's roll are instead
 * worked out anew every frame.
 */
#include "game/racers/power_up_visuals/power_up_visuals.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "framework/events/callback.h"
#include "game/racers/character.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/movement/character_movement.h"

namespace Zarvik::Game {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// ---- bat ----

void BaseballBatVisual::DescribeFields(eng::Fields<BaseballBatVisual>& f) {
  f("hideDelay", &BaseballBatVisual::hideDelay);
}

void BaseballBatVisual::OnCreated() {
  // With no bat found nothing is hooked, and the visual simply stays hidden.
  if (BaseballBat* bat = GetComponentInParent<BaseballBat>(true)) {
    bat->onReset.Add(Kestrin::Bind<&BaseballBatVisual::OnReset>(this));
    bat->onActivated.Add(Kestrin::Bind<&BaseballBatVisual::OnActivated>(this));
    bat->onDeactivated.Add(Kestrin::Bind<&BaseballBatVisual::OnDeactivated>(this));
  }
  // Out of sight until a bat is picked up.
  Deactivate();
}

void BaseballBatVisual::OnDeactivated() {
  DelayAction(hideDelay, [this] { Deactivate(); }, false);
}

// ---- bomb trajectory ----

void BombPowerUpTrajectoryVisulizator::DescribeFields(eng::Fields<BombPowerUpTrajectoryVisulizator>& /*f*/) {}

void BombPowerUpTrajectoryVisulizator::OnCreated() {
  using V = BombPowerUpTrajectoryVisulizator;
  if (Character* c = GetComponentInParent<Character>(true)) {
    c->onStartThrowBombs.Add(Kestrin::Bind<&V::OnStartThrowBombs>(this));
    c->onStopThrowBombs.Add(Kestrin::Bind<&V::OnStopThrowBombs>(this));
    // A reset in the middle of a throw may come without a stop event, so it hides the marker
    // through the same handler.
    c->onReset.Add(Kestrin::Bind<&V::OnStopThrowBombs>(this));
  }
  Deactivate();
}

// ---- grow and shrink ----

void PowerUpScaleVisual::ScaleIn() {
  Activate();
  SetScale(0.0f);
  // The sine ease starts slowly: halfway through the 0.15 seconds the scale is about 0.29, not
  // 0.5.
  Sequence({Scale(1.0f, kScaleTime).SetEase(eng::Ease::InSine)});
}

void PowerUpScaleVisual::ScaleOut() {
  // Without this, a scale-in still running would go on driving the same scale against the shrink.
  KillSequences(false);
  // Deactivation is the last step of the sequence; done any earlier, it would hide the object
  // before the shrink could be seen.
  Sequence({Scale(0.0f, kScaleTime).SetEase(eng::Ease::InSine), OnFinish([this] { Deactivate(); })});
}

void GiantShields::DescribeFields(eng::Fields<GiantShields>& f) {
  f("rotationSpeed", &GiantShields::rotationSpeed)("rotationY", &GiantShields::rotationY);
}

void GiantShields::OnCreated() {
  if (Character* c = GetComponentInParent<Character>(true)) {
    c->onEnterGiantState.Add(Kestrin::Bind<&GiantShields::ScaleIn>(this));
    c->onExitGiantState.Add(Kestrin::Bind<&GiantShields::ScaleOut>(this));
    c->onReset.Add(Kestrin::Bind<&GiantShields::HideAtOnce>(this));
  }
  Deactivate();
}

void GiantShields::OnLateFrame() {
  // The angle is kept in a field and never read back from the transform, so the racer's turning
  // cannot leak into it. At 180 degrees per second a frame of 1/60 second adds 3 degrees.
  rotationY += rotationSpeed * eng::Time::deltaTime();
  GetTransform()->SetRotation(eng::Quaternion::Euler(0, rotationY, 0));
}

void RunballPowerUpScaler::DescribeFields(eng::Fields<RunballPowerUpScaler>& /*f*/) {}

void RunballPowerUpScaler::OnCreated() {
  if (Character* c = GetComponentInParent<Character>(true)) {
    c->onEnterRunballState.Add(Kestrin::Bind<&RunballPowerUpScaler::ScaleIn>(this));
    c->onExitRunballState.Add(Kestrin::Bind<&RunballPowerUpScaler::ScaleOut>(this));
    c->onReset.Add(Kestrin::Bind<&RunballPowerUpScaler::HideAtOnce>(this));
  }
  Deactivate();
}

// ---- pogo ----

void PogoJumpVisualStick::DescribeFields(eng::Fields<PogoJumpVisualStick>& f) {
  f("pogoModel", &PogoJumpVisualStick::pogoModel);
}

void PogoJumpVisualStick::ShowStick(bool shown) {
  // Only the model is switched, not this component's own object, and an unset model is ignored.
  if (eng::GameObject* g = pogoModel.Get()) g->SetActive(shown);
}

void PogoJumpVisualStick::OnCreated() {
  if (CharacterMovement* m = GetComponentInParent<CharacterMovement>(true)) {
    m->onReset.Add([this] { ShowStick(false); });
    m->onStartPogoJump.Add([this] { ShowStick(true); });
    m->onStopPogoJump.Add([this] { ShowStick(false); });
  }
  ShowStick(false);
}

void PogoJumpStickShadow::DescribeFields(eng::Fields<PogoJumpStickShadow>& /*f*/) {}

void PogoJumpStickShadow::OnCreated() { character = GetComponentInParent<CharacterMovement>(true); }

void PogoJumpStickShadow::OnFrame() {
  CharacterMovement* m = character.Get();
  eng::Transform* parent = GetTransform()->GetParent();
  if (!m || !parent) return;
  const eng::Vector3 p = parent->GetPosition();
  // The shadow keeps the parent's x and z but takes its height from the ground: a parent at (2, 5,
  // 7) over ground at 1 puts it at (2, 1, 7). It is set every frame because the parent's hop would
  // otherwise carry it along.
  GetTransform()->SetPosition({p.x, m->GetGroundRaycastPositionY(), p.z});
}

// ---- ball ----

void RunballRotation::DescribeFields(eng::Fields<RunballRotation>& f) { f("radius", &RunballRotation::radius); }

void RunballRotation::OnEnabled() {
  Base::OnEnabled();
  // Starting from the current position keeps any distance covered while the ball was disabled out
  // of the first frame's roll.
  previousPosition = GetTransform()->GetPosition();
  GetTransform()->SetLocalRotation(eng::Quaternion::Identity());
}

void RunballRotation::OnFrame() {
  const eng::Vector3 position = GetTransform()->GetPosition();
  const float circumference = 2 * kPi * radius;
  if (circumference > 0) {
    // Whole turns are dropped, as they change nothing visible. With radius 1 the circumference is
    // about 6.28, so a move of 7.28 leaves 1 unit, or about 57 degrees.
    const float d = std::fmod(eng::Vector3::Distance(previousPosition, position), circumference);
    // Multiplying on the right applies the turn about the ball's own axis. The distance has no
    // sign, so the ball rolls forward whichever way it moves.
    GetTransform()->SetLocalRotation(GetTransform()->GetLocalRotation() *
                                     eng::Quaternion::Euler(d / circumference * 360.0f, 0, 0));
  }
  // Updated even when the radius allows no roll, so a later valid radius does not start with a
  // jump.
  previousPosition = position;
}

}  // namespace Zarvik::Game
