#pragma once
// The component base of nearly every game class: it owns the tween sequences it starts, so that
// disabling the component stops its animations, and offers delays on scaled or real time.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_raycast.h"

namespace Kestrin::Core {

class Base : public eng::Component {
 public:
  const char* TypeName() const override { return "Base"; }

  // Shader property ids shared by the material, colour and fade helpers.
  static const int KestrinMainColorPropertyID;
  static const int KestrinSkinColorPropertyID;
  static const int KestrinShadowColorPropertyID;
  static const int KestrinMainTexturePropertyID;
  static const int KestrinOverrideColorLerpPropertyID;
  static const int KestrinOverrideColorPropertyID;
  static const int KestrinOverrideMainTexturePropertyID;
  static const int KestrinOverrideMainColorsLerpPropertyID;
  static const int KestrinSpecularColorPropertyID;
  static const int KestrinRimColorPropertyID;

  // Sequence ownership.
  /// Kills every owned sequence without completing it. Overrides call this first.
  void OnDisabled() override;
  /// A new owned sequence of the given tweens, one after the other; it plays by itself. On an object
  /// of the layer "UI" it runs on real time. It stays owned until it is killed (by its end, by
  /// KillSequence(s) or from elsewhere).
  virtual eng::Sequence Sequence(std::initializer_list<eng::Tween> tweens);
  virtual eng::Sequence Sequence(const std::vector<eng::Tween>& tweens);
  virtual void PauseSequence(std::string_view id);
  virtual void PauseSequences();
  virtual void ResumeSequence(std::string_view id);
  virtual void ResumeSequences();
  /// Kills every owned sequence whose id equals `id`, last first; each leaves the list before its kill.
  virtual void KillSequence(std::string_view id, bool complete);
  /// Kills every owned sequence, last first, and leaves the list empty.
  virtual void KillSequences(bool complete);
  virtual bool ContainsSequence(std::string_view id) const;
  virtual bool IsAnySequenceRunning() const;
  /// A free (unowned) sequence that only waits `delay` seconds; meant to be passed to Sequence.
  virtual eng::Tween Delay(float delay);
  /// A free sequence that only calls `callback`; meant to be passed to Sequence.
  virtual eng::Tween OnFinish(std::function<void()> callback);
  /// An owned sequence: wait `delay`, then call `onFinish` when there is one.
  virtual eng::Sequence DelaySequence(float delay, std::function<void()> onFinish = {});

  /// Runs `action` once the frame times summed from this frame on exceed `delay` (real time when
  /// `timeIndependent`): never in the calling frame, unless `delay` is negative, when it runs at once.
  /// Ends without running when stopped through its handle or when the object is deactivated or destroyed.
  eng::RoutineHandle DelayAction(float delay, std::function<void()> action, bool timeIndependent);

  /// Whether any UI hit under the pointer lies on the layer "UI"; false without a UI event system.
  static bool IsPointerOverUIElement();
  static bool IsPointerOverUIElement(const std::vector<eng::UiRaycastResult>& results);
  /// Every UI hit at the pointer position.
  static std::vector<eng::UiRaycastResult> GetEventSystemRaycastResults();

  /// The owned sequences, in creation order.
  const std::vector<eng::Sequence>& OwnedSequences() const { return sequences; }

 protected:
  std::vector<eng::Sequence> sequences;

 private:
  static eng::Routine DelayRoutine(float delay, std::function<void()> action, bool timeIndependent);
  void Forget(const eng::Sequence& s);
};

}  // namespace Kestrin::Core
