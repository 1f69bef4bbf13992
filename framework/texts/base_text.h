#pragma once
// The one way a screen changes a plain UI text: set it, colour it, fade it or type it in. The text component
// is looked up on the object once and kept.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/text.h"
#include "framework/core/base.h"

namespace Kestrin::UI {

class BaseText : public Core::Base {
 public:
  ENG_COMPONENT(BaseText)

  /// The text of this object, looked up on first use (and again if the one found was destroyed); null,
  /// with an error logged, when the object has none.
  eng::Text* TextComponent();

  /// Same as TextComponent.
  virtual eng::Text* GetTextComponent();
  /// Without a text component these log an error and do nothing.
  virtual void SetText(std::string text);
  /// The decimal form, so -5 shows "-5".
  virtual void SetText(int value);
  /// The text colour to `color` over `duration`. Not owned: the caller places it in a sequence of its own.
  /// Tweens started earlier on the text go on; kill them first where that matters.
  virtual eng::Tween TweenColor(eng::Color color, float duration);
  /// The text colour's alpha to `alpha` over `duration`; not owned, like TweenColor.
  virtual eng::Tween TweenFade(float alpha, float duration);
  /// Types `text` into the component over `duration`, replacing what it showed: the characters a reader
  /// sees appear one after another at the tween's ease, each rich-text tag whole at once, and the end shows
  /// `text` exactly. Not owned, like TweenColor.
  virtual eng::Tween TweenText(std::string text, float duration);

 protected:
  eng::Ref<eng::Text> cachedTextComponent;
};

}  // namespace Kestrin::UI
