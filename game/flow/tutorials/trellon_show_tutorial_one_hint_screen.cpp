/*
 * Shows a single hint and closes itself through the callback that ShowTutorialText() runs after
 * typing and reading time. Hiding, from whatever cause, also fades the hint out.
 */
#include "game/flow/tutorials/trellon_show_tutorial_one_hint_screen.h"

#include "engine/assets/fields.h"
#include "engine/ui/rich_text.h"
#include "framework/texts/base_mesh_text.h"

namespace Quennet::Game::UI {

void TrellonShowTutorialOneHintScreen::DescribeFields(eng::Fields<TrellonShowTutorialOneHintScreen>& f) {
  f.Inherit<TrellonShowTutorialScreen>()("infoText", &TrellonShowTutorialOneHintScreen::infoText)(
      "showInfoTextDuration", &TrellonShowTutorialOneHintScreen::showInfoTextDuration)(
      "showTutorialTime", &TrellonShowTutorialOneHintScreen::showTutorialTime)(
      "infoTextContent", &TrellonShowTutorialOneHintScreen::infoTextContent);
}

void TrellonShowTutorialOneHintScreen::OnCreated() {
  TrellonShowTutorialScreen::OnCreated();
  // Read now because ShowTutorialText() empties the text before typing, which would lose the
  // laid-out words.
  if (auto* text = infoText ? infoText->TextComponent() : nullptr) infoTextContent = text->GetText();
}

void TrellonShowTutorialOneHintScreen::OnStartShowing() {
  TrellonShowTutorialScreen::OnStartShowing();
  const eng::Ref<TrellonShowTutorialOneHintScreen> self(this);
  // With the defaults, typing ends 1 s after the fade-in and Hide() follows 2 s later. The
  // callback sits in the text's sequence, so it tests its ref to the screen first.
  ShowTutorialText(infoText.Get(), infoTextContent, showInfoTextDuration, showTutorialTime, [self] {
    if (self) self->Hide();
  });
}

void TrellonShowTutorialOneHintScreen::OnStartHiding() {
  TrellonShowTutorialScreen::OnStartHiding();
  HideTutorialText(infoText.Get());
}

}  // namespace Quennet::Game::UI
