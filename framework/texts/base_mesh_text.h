#pragma once
// The one way a screen changes a rich ("mesh") UI text: set it, colour it, fade it, or reveal it character
// by character. The text component is looked up on the object once and kept.
#include <functional>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/rich_text.h"
#include "framework/core/base.h"

namespace Kestrin::UI {

class BaseMeshText : public Core::Base {
 public:
  ENG_COMPONENT(BaseMeshText)

  /// The rich text of this object, looked up on first use (and again if the one found was destroyed);
  /// null, with an error logged, when the object has none.
  eng::RichText* TextComponent();

  /// Same as TextComponent.
  virtual eng::RichText* GetTextComponent();
  /// Without a text component these log an error and do nothing.
  virtual void SetText(std::string text);
  /// The decimal form, so -5 shows "-5".
  virtual void SetText(int value);
  /// The text colour to `color` over `duration`. Not owned: the caller places it in a sequence of its own.
  /// Tweens started earlier on the text go on; kill them first where that matters.
  virtual eng::Tween TweenColor(eng::Color color, float duration);
  /// The text colour's alpha to `alpha` over `duration`; not owned, like TweenColor.
  virtual eng::Tween TweenFade(float alpha, float duration);
  /// Clears the text and shows the text it had one more code point at a time, evenly over `duration`, the
  /// whole of it at the end. Tags are counted as characters and cut like any other, so set plain text
  /// before calling. An owned sequence, so disabling this component stops the reveal where it is. On an
  /// empty text (or no text component) the sequence has nothing to do and completes on the next update.
  virtual eng::Sequence SequenceTextCharactersShow(float duration);

  /// Shows `from` at once, then grows it towards `to` one code point per step, the steps spread evenly
  /// over `duration` of scaled time, and calls `onFinish` (when set) after the last one. `to` is expected
  /// to begin with `from`; when it is no longer (or there is no text component) `onFinish` runs inside this
  /// call and the handle is empty. A routine of this component: it ends without finishing when the object
  /// is deactivated or destroyed, or when the text component is destroyed.
  eng::RoutineHandle AnimateTextCharacterShow(std::string from, std::string to, float duration,
                                              std::function<void()> onFinish = {});

 protected:
  eng::Ref<eng::RichText> cachedTextComponent;

 private:
  static eng::Routine GrowText(eng::Ref<eng::RichText> text, std::string to, std::size_t fromLength,
                               std::size_t steps, float stepSeconds, std::function<void()> onFinish);
};

}  // namespace Kestrin::UI
