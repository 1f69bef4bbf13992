/*
 * Routes changes to an object's rich text through one cached component reference. Setting and
 * tweening act on it directly, while the two reveals cut ever longer prefixes from a full string
 * they keep. One reveal is a looping sequence that the caller can chain, the other a routine that
 * reports its end through a callback.
 */
#include "framework/texts/base_mesh_text.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/texts/text_characters.h"

namespace Kestrin::UI {

eng::RichText* BaseMeshText::TextComponent() {
  // The reference also reads as empty after its component is destroyed, which leads to a new
  // lookup. A failed lookup is not remembered, so each later call searches and logs again.
  if (!cachedTextComponent) {
    cachedTextComponent = GetComponent<eng::RichText>();
    if (!cachedTextComponent && GetGameObject())
      eng::Log::Error("BaseMeshText on \"" + GetGameObject()->GetName() + "\" finds no rich text component",
                      GetGameObject());
  }
  return cachedTextComponent.Get();
}

eng::RichText* BaseMeshText::GetTextComponent() { return TextComponent(); }

void BaseMeshText::SetText(std::string text) {
  if (auto* t = TextComponent()) t->SetText(std::move(text));
}

void BaseMeshText::SetText(int value) { SetText(DecimalText(value)); }

eng::Tween BaseMeshText::TweenColor(eng::Color color, float duration) {
  return TweenTextColor(TextComponent(), color, duration);
}

eng::Tween BaseMeshText::TweenFade(float alpha, float duration) {
  return TweenTextAlpha(TextComponent(), alpha, duration);
}

eng::Sequence BaseMeshText::SequenceTextCharactersShow(float duration) {
  eng::RichText* component = TextComponent();
  const std::string full = component ? component->GetText() : std::string();
  const std::size_t length = CountCharacters(full);
  // An empty text would mean a wait of duration / 0 repeated zero times. An empty owned sequence instead
  // completes on the next update, so a chain waiting on the reveal still goes on.
  if (length == 0) return Sequence(std::vector<eng::Tween>{});

  // A length above zero means a component was found, so it needs no null test here.
  component->SetText(std::string());
  struct Reveal {
    eng::Ref<eng::RichText> target;
    std::string full;
    std::size_t shown = 0;
  };
  // Shared with the callback so that the count carries over from one loop to the next.
  auto reveal = std::make_shared<Reveal>(Reveal{component, full, 0});
  // For "Hello" over 1 second the length is 5, so five loops of 0.2 seconds show 1 to 5
  // characters.
  const float step = duration / static_cast<float>(length);
  eng::Sequence s = Sequence({Delay(step), OnFinish([reveal] {
                                ++reveal->shown;
                                if (reveal->target) reveal->target->SetText(CharacterPrefix(reveal->full, reveal->shown));
                              })});
  s.SetLoops(static_cast<int>(length));
  return s;
}

eng::RoutineHandle BaseMeshText::AnimateTextCharacterShow(std::string from, std::string to, float duration,
                                                          std::function<void()> onFinish) {
  eng::RichText* component = TextComponent();
  if (component) component->SetText(from);
  const std::size_t fromLength = CountCharacters(from);
  const std::size_t toLength = CountCharacters(to);
  // Past this test toLength is the larger, so the unsigned subtraction below can't wrap and steps
  // is at least 1. From "12" to "1234" over 1 second gives two steps of 0.5 seconds.
  if (!component || toLength <= fromLength) {
    if (onFinish) onFinish();
    return {};
  }
  const std::size_t steps = toLength - fromLength;
  const float stepSeconds = duration / static_cast<float>(steps);
  return StartRoutine(GrowText(component, std::move(to), fromLength, steps, stepSeconds, std::move(onFinish)));
}

// The arguments are taken by value because the coroutine goes on after its caller has returned.
eng::Routine BaseMeshText::GrowText(eng::Ref<eng::RichText> text, std::string to, std::size_t fromLength,
                                    std::size_t steps, float stepSeconds, std::function<void()> onFinish) {
  for (std::size_t k = 1; k <= steps; ++k) {
    co_await eng::WaitSeconds{stepSeconds};
    // The routine lives with the object, but the text component alone can be destroyed before it.
    if (!text) co_return;
    text->SetText(CharacterPrefix(to, fromLength + k));
  }
  if (onFinish) onFinish();
}

}  // namespace Kestrin::UI
