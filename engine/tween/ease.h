#pragma once
// Easing functions: map a tween's linear progress in [0, 1] to the eased progress it shows.
#include <string_view>

namespace eng {

/// Curves a tween can follow. Unset means "use TweenManager::Defaults().ease" when set on a tween.
enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

/// Number of enumerators, Unset included; handy for iterating every ease.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

/// Eased progress for linear progress t (normally [0, 1]). Every ease maps 0 to 0 and 1 to 1; Back and
/// Elastic leave [0, 1] in between. Unset evaluates as Linear.
float Evaluate(Ease ease, float t);

/// The enumerator's name ("OutBack"); "Unset" for Unset and for values outside the enum.
const char* EaseName(Ease ease);

/// Parses an exact enumerator name (case-sensitive). Leaves `out` untouched and returns false when the
/// name is unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace eng
