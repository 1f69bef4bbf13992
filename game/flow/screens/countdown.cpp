/*
 * The screen goes through a looping search line, the ticks and a final "Go!", each started by a
 * countdown event. The search line and the number are separate texts that stay active and are
 * hidden by scale or alpha. Each runs its own sequences, so stopping the search leaves the number
 * alone. The end of the "Go!" animation closes the screen.
 */
#include "game/flow/screens/countdown.h"

#include "engine/assets/fields.h"
#include "engine/tween/ease.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_events.h"

namespace Fennick::UI {

namespace {
constexpr const char* kSearching[] = {"Searching for players...", "Searching for players..", "Searching for players.",
                                      "Searching for players"};
}  // namespace

void Countdown::DescribeFields(eng::Fields<Countdown>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("searchText", &Countdown::searchText)("countdownText", &Countdown::countdownText);
}

void Countdown::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(Kestrin::Events::CountdownStart, Kestrin::Bind<&Countdown::Show>(this))
      .Add(Zarvik::Game::GameEvents::BeforeGenerationReset, Kestrin::Bind<&Countdown::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&Countdown::Hide>(this))
      .Add(Kestrin::Events::CountdownTik, Kestrin::Bind<&Countdown::OnCountdownTik>(this))
      .Add(Kestrin::Events::CountdownPreFinish, Kestrin::Bind<&Countdown::OnCountdownFinish>(this));
}

void Countdown::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void Countdown::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // The number stays invisible until the first tick sets its scale back to 1.
  if (countdownText) countdownText->SetScale(0);
  StartSearchingAnimation();
}

void Countdown::StartSearchingAnimation() {
  if (!searchText) return;
  searchText->SetScale(1);
  Kestrin::UI::BaseMeshText* text = searchText.Get();
  std::vector<eng::Tween> steps;
  for (const char* line : kSearching) {
    // The callback serves as a step without length: it sets the line, and the delay after it keeps
    // the line up. Four lines of 0.3 seconds make a round of 1.2 seconds.
    steps.push_back(text->OnFinish([text, line] { text->SetText(line); }));
    steps.push_back(text->Delay(0.3f));
  }
  // The loop has no end of its own; StopSearchingAnimation ends it.
  text->Sequence(steps).SetLoops(-1);
}

void Countdown::StopSearchingAnimation() {
  if (!searchText) return;
  searchText->KillSequences(false);
  searchText->SetScale(0);
}

void Countdown::OnCountdownTik(int tick) {
  if (countdownText) countdownText->SetText(tick);
  StopSearchingAnimation();
  AnimateCountdownTikText();
}

void Countdown::AnimateCountdownTikText() {
  if (!countdownText) return;
  Kestrin::UI::BaseMeshText* text = countdownText.Get();
  // The pulse lasts 0.4 seconds, and one cut short leaves the scale wherever it was, hence the
  // resets below. The alpha is reset as well, because an earlier "Go!" has faded it to 0.
  text->KillSequences(false);
  text->SetFade(1);
  text->SetScale(1);
  text->Sequence({text->Scale(0.6f, 0.1f).SetEase(eng::Ease::InSine), text->Scale(1.4f, 0.2f).SetEase(eng::Ease::InSine),
                  text->Scale(1.0f, 0.1f).SetEase(eng::Ease::InSine)});
}

void Countdown::OnCountdownFinish() {
  if (countdownText) countdownText->SetText("Go!");
  // Needed for a countdown that finishes without a tick; after a tick the search is already
  // stopped.
  StopSearchingAnimation();
  AnimateGoText();
}

void Countdown::AnimateGoText() {
  if (!countdownText) return;
  Kestrin::UI::BaseMeshText* text = countdownText.Get();
  text->KillSequences(false);
  // The alpha stays as the last tick left it.
  text->SetScale(1);
  const eng::Ref<Countdown> self(this);
  // The steps add up to 0.95 seconds: a pulse of 0.4, a hold of 0.35 and a fade of 0.2. The
  // sequence belongs to the text, not to this screen, so the callback checks its Ref.
  text->Sequence({text->Scale(0.6f, 0.1f).SetEase(eng::Ease::InSine), text->Scale(1.4f, 0.2f).SetEase(eng::Ease::InSine),
                  text->Scale(1.0f, 0.1f).SetEase(eng::Ease::InSine), text->Delay(0.35f),
                  text->Fade(0, 0.2f).SetEase(eng::Ease::InSine), text->OnFinish([self] {
                    if (self) self->OnGoTextFaded();
                  })});
}

void Countdown::OnGoTextFaded() {
  Kestrin::Events::CountdownUI_Hidden.Call();
  Hide();
}

}  // namespace Fennick::UI
