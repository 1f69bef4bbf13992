#pragma once
// Small looping UI animations that designers drop onto objects. Each runs as sequences owned by the
// component, so disabling the object stops it where it is and enabling starts it afresh.
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "framework/core/base.h"

namespace Kestrin::UI {

/// A sweep along anchored x, repeated for ever: each pass jumps to `fromX`, moves to `toX` over `time`
/// and rests there for `delay`. The first pass waits `startDelay`. Needs a rect transform.
class Blick : public Core::Base {
 public:
  ENG_COMPONENT(Blick)

  float fromX = 0;
  float toX = 0;
  float time = 0;
  float startDelay = 0;
  float delay = 0;

  /// One pass; the pass itself schedules the next.
  void RunBlinkAnimation();

  static void DescribeFields(eng::Fields<Blick>& f);

 protected:
  void OnEnabled() override;
};

/// An endless drift along anchored x: `leftX` to `rightX` and back, `time` each way. Needs a rect transform.
class MoveLeftRight : public Core::Base {
 public:
  ENG_COMPONENT(MoveLeftRight)

  float leftX = 0;
  float rightX = 0;
  float time = 1.2f;
  eng::Ease ease = eng::Ease::InOutSine;

  /// Jumps to `leftX` and starts the endless loop; an earlier loop keeps running unless killed first.
  virtual void Animate();

  static void DescribeFields(eng::Fields<MoveLeftRight>& f);

 protected:
  void OnEnabled() override;
};

/// An endless alpha pulse: from 1 down to 0 with `fadeOutSettings`, back to 1 with `fadeInSettings`.
/// Enabling it on an object with neither a UI graphic nor a renderer throws NotImplementedException.
class FadeInOut : public Core::Base {
 public:
  ENG_COMPONENT(FadeInOut)

  struct FadeSettings {
    float time = 0;
    eng::Ease ease = eng::Ease::Unset;

    static void DescribeFields(eng::Fields<FadeSettings>& f);
  };

  FadeSettings fadeInSettings;
  FadeSettings fadeOutSettings;

  /// Kills the running pulse, sets alpha 1 and starts a new pulse.
  virtual void Animate();
  using Core::Base::Fade;
  /// An alpha tween to `value` timed and eased by `settings`; unowned.
  virtual eng::Tween Fade(const FadeSettings& settings, float value);

  static void DescribeFields(eng::Fields<FadeInOut>& f);

 protected:
  void OnEnabled() override;
};

}  // namespace Kestrin::UI

namespace Kestrin {

/// Scales from `fromScale` to `toScale` after `delay` every time the object is enabled. With `isLoop` it
/// repeats for ever by `loopType`, the delay included in every loop (so a there-and-back loop also rests
/// at the end of each backward pass).
class ScaleAnimationOnEnable : public Core::Base {
 public:
  ENG_COMPONENT(ScaleAnimationOnEnable)

  eng::Vector3 fromScale;
  eng::Vector3 toScale;
  float delay = 0;
  float duration = 0;
  eng::Ease ease = eng::Ease::Unset;
  bool isLoop = false;
  eng::LoopType loopType = eng::LoopType::Restart;

  static void DescribeFields(eng::Fields<ScaleAnimationOnEnable>& f);

 protected:
  void OnEnabled() override;

 private:
  eng::Sequence AnimateWithoutLoops();
  eng::Sequence AnimateWithLoops();
};

}  // namespace Kestrin

/// Puts the anchored y back to 0 (x kept) every time the object is enabled. Needs a rect transform.
class AnchoredPositionYResetor : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(AnchoredPositionYResetor)

 protected:
  void OnEnabled() override;
};
