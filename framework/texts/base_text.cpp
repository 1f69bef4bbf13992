/*
 * Routes changes to an object's text through one cached component reference, looked up on first
 * use. Setting, colouring and fading act on the component directly, while typing hands the
 * engine's tween manager a getter and a setter over shared state.
 */
#include "framework/texts/base_text.h"

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "framework/texts/text_characters.h"

namespace Kestrin::UI {

eng::Text* BaseText::TextComponent() {
  if (!cachedTextComponent) {
    cachedTextComponent = GetComponent<eng::Text>();
    if (!cachedTextComponent && GetGameObject())
      eng::Log::Error("BaseText on \"" + GetGameObject()->GetName() + "\" finds no text component", GetGameObject());
  }
  return cachedTextComponent.Get();
}

eng::Text* BaseText::GetTextComponent() { return TextComponent(); }

void BaseText::SetText(std::string text) {
  if (auto* t = TextComponent()) t->SetText(std::move(text));
}

void BaseText::SetText(int value) { SetText(DecimalText(value)); }

eng::Tween BaseText::TweenColor(eng::Color color, float duration) {
  return TweenTextColor(TextComponent(), color, duration);
}

eng::Tween BaseText::TweenFade(float alpha, float duration) { return TweenTextAlpha(TextComponent(), alpha, duration); }

eng::Tween BaseText::TweenText(std::string text, float duration) {
  eng::Text* component = TextComponent();
  // TextComponent has tried the lookup by now, so the caller just gets an empty handle.
  if (!component) return {};
  // The tween drives a count of shown characters; the text itself is rebuilt from it, so the tween library
  // needs no string values and a tag can never be cut.
  struct Typing {
    eng::Ref<eng::Text> target;
    std::string text;
    int shown = 0;
  };
  // Both lambdas hold this state, which keeps it alive after the call returns. Nothing is cleared
  // here, so the old text stays until the setter first runs.
  auto typing = std::make_shared<Typing>(Typing{component, std::move(text), 0});
  const int total = static_cast<int>(CountShownCharacters(typing->text));
  return eng::Engine::Current()
      ->Tweens()
      .To([typing] { return typing->shown; },
          [typing](int shown) {
            typing->shown = shown;
            // A count below zero, as an overshooting ease can give, would become a huge size_t
            // when cast, so -1 is treated as 0.
            if (typing->target)
              typing->target->SetText(ShownPrefix(typing->text, static_cast<std::size_t>(shown < 0 ? 0 : shown)));
          },
          total, duration)
      .SetTarget(component);
}

}  // namespace Kestrin::UI
