/*
 * Animates a pooled text and hands it back when the animation ends. A borrower sets the text,
 * parent and position first, then starts one of the two animations; each resets scale and fade, as
 * the last use left the fade at 0.
 */
#include "game/flow/screens/info_text.h"

#include "engine/assets/fields.h"
#include "engine/tween/ease.h"
#include "engine/ui/text.h"
#include "framework/pools/pools_manager.h"

namespace Zarvik::Game::UI {

void InfoText::DescribeFields(eng::Fields<InfoText>& f) { f("TranslateOffset", &InfoText::TranslateOffset); }

void InfoText::OnCreated() {
  PoolableElement::OnCreated();
  textComponent = GetComponent<eng::Text>();
}

void InfoText::SetText(const std::string& text) {
  if (textComponent) textComponent->SetText(text);
}

void InfoText::ReturnToPool() {
  // Only a lent element goes back, so a second finish callback cannot return it twice.
  if (IsLent()) Kestrin::PoolsManager::ReturnElement(this);
}

void InfoText::AnimateTranslateFade() {
  SetScale(1);
  SetFade(1);
  const eng::Ref<InfoText> self(this);
  Sequence({MoveAnchored(GetAnchoredPosition() + TranslateOffset, 0.8f).SetEase(eng::Ease::OutSine)});
  // Runs beside the move: 0.7 s of waiting plus 0.1 s of fading ends with the 0.8 s rise.
  Sequence({Delay(0.7f), Fade(0, 0.1f).SetEase(eng::Ease::InSine), OnFinish([self] {
              if (self) self->ReturnToPool();
            })});
}

void InfoText::AnimateScaleFade() {
  SetScale(0);
  SetFade(1);
  const eng::Ref<InfoText> self(this);
  // The steps run one after another, 0.3 + 0.7 + 0.2 = 1.2 s in all.
  Sequence({Scale(1.0f, 0.3f).SetEase(eng::Ease::OutBack), Delay(0.7f), Fade(0, 0.2f).SetEase(eng::Ease::InSine),
            OnFinish([self] {
              if (self) self->ReturnToPool();
            })});
}

}  // namespace Zarvik::Game::UI
