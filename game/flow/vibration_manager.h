#pragma once
// Haptic feedback for the whole game: the game raises requests on the hubs and this manager decides what the
// motor plays. The player's switch is the stored "vibro" (on while it holds 1, and while it was never stored),
// read at every request. Haptics that come in bursts (button spam, pick-ups, collisions) share one throttle:
// the first of a burst plays, the rest inside the window are dropped.
#include "engine/assets/fields_fwd.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Global {

class VibrationManager : public Kestrin::BaseSingleton<VibrationManager> {
 public:
  ENG_COMPONENT(VibrationManager)

  /// Seconds after a throttled haptic during which further throttled requests are ignored.
  float continiousRigidImpactDelay = 0.15f;

  /// True when "vibro" (1 when missing) holds 1.
  bool IsVibrationEnabled() const;
  /// Stores 0 when haptics are on, else 1 (so any value but 1 turns them on). Raises nothing.
  void ToogleVibration();

  /// One rigid impact when haptics are on; ignores the throttle and does not open a window.
  void OnRequestRigidVibration();
  /// The throttled rigid impact.
  void OnRequestContiniousRigidVibration();
  /// One success pattern when haptics are on.
  void OnRequestSuccessVibro();
  /// Collisions feel like the throttled impact; the hit point is not used.
  void OnPlayerHitAnotherCharacter(eng::Vector3 point);
  void OnPlayerHitByCharacter(eng::Vector3 point);

  /// Whether a throttled request would play now (haptics on or not).
  bool IsContiniousRigidImpactAvailable() const { return isContiniousRigidImpactAvailable; }

  static void DescribeFields(eng::Fields<VibrationManager>& f);

 protected:
  void OnCreated() override;
  /// Its owned window dies here; the throttle opens again so that a re-enabled manager is not mute for good.
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  bool isContiniousRigidImpactAvailable = true;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
