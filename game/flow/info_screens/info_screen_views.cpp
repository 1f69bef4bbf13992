/*
 * Turns tile-call events into what three kinds of info board show. Each view listens to the call
 * events only between its enabling and its disabling, and starts from a cleared board. A call then
 * runs through the same three handlers in each: its start shows the content, its ticks drive the
 * countdown, its finish blanks the number. The memorise view also takes memorise ticks, through a
 * separate subscription set made at creation.
 */
#include "game/flow/info_screens/info_screen_views.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "framework/events/callback.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/levels/mode_events.h"
#include "game/levels/mode_levels.h"

namespace Zarvik::Game {

namespace {

void SetText(const eng::Ref<Kestrin::UI::BaseMeshText>& text, const std::string& value) {
  // An unset text is skipped, so a board may lack one without its other parts being affected.
  if (auto* t = text.Get()) t->SetText(value);
}

// The face's own material instance: recolouring it leaves every other board alone.
void PaintFace(const eng::Ref<eng::Renderer>& renderer, eng::Color color, eng::Texture* texture) {
  eng::Renderer* r = renderer.Get();
  eng::Material* face = r ? r->GetMaterial() : nullptr;
  if (!face) return;
  // Colour and texture are written together on each paint, so a null texture also takes the
  // previous call's picture off the face.
  face->SetColor(color);
  face->SetMainTexture(texture);
}

}  // namespace

void PulseCountdownText(Kestrin::UI::BaseMeshText& text) {
  // The old sequence goes first, or it would keep writing the scale. The scale is then set back to
  // 1 because a pulse cut short may have stopped anywhere between 0.6 and 1.4. A full pulse takes
  // 0.1 + 0.2 + 0.1 = 0.4.
  text.KillSequences(false);
  text.GetTransform()->SetLocalScale({1, 1, 1});
  text.Sequence({text.Scale(0.6f, 0.1f).SetEase(eng::Ease::InSine), text.Scale(1.4f, 0.2f).SetEase(eng::Ease::InSine),
                 text.Scale(1.0f, 0.1f).SetEase(eng::Ease::InSine)});
}

// ---- the colour view ----

void InfoScreenDefaultInfo::DescribeFields(eng::Fields<InfoScreenDefaultInfo>& f) {
  f("screenRenderer", &InfoScreenDefaultInfo::screenRenderer)("countdownText",
                                                                               &InfoScreenDefaultInfo::countdownText);
}

void InfoScreenDefaultInfo::OnEnabled() {
  Base::OnEnabled();
  callEvents.Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&InfoScreenDefaultInfo::OnStartTrackNextTileWithContent>(this))
      .Add(GameEvents::TrackTikNextTileWithContent, Kestrin::Bind<&InfoScreenDefaultInfo::AnimateTik>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent, Kestrin::Bind<&InfoScreenDefaultInfo::OnFinishTrackNextTileWithContent>(this))
      .Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&InfoScreenDefaultInfo::TryHideIfOnly1TileContent>(this));
  // A view enabled in the middle of a call shows no colour until the next call starts, though the
  // remaining ticks do appear.
  ClearInfoScreen();
}

void InfoScreenDefaultInfo::OnDisabled() {
  Base::OnDisabled();
  // Balances the adds in OnEnabled, so that handlers do not pile up when the view is shown and
  // hidden repeatedly.
  callEvents.Clear();
}

void InfoScreenDefaultInfo::ClearInfoScreen() {
  PaintFace(screenRenderer, ClearScreenColor, nullptr);
  SetText(countdownText, "");
}

void InfoScreenDefaultInfo::TryHideIfOnly1TileContent() {
  auto* generation = GenerationManager::GetInstance();
  // No manager, no spawned level and a level of another kind all end as null here, and the view
  // then stays visible.
  const auto* level = dynamic_cast<const LevelWithDisappearTiles*>(generation ? generation->TryGetSpawnedLevel() : nullptr);
  // With one colour every call names it: there is nothing to tell, and nothing shows the view again.
  if (level && level->GetTilesContent().size() == 1) GetGameObject()->SetActive(false);
}

void InfoScreenDefaultInfo::OnStartTrackNextTileWithContent(const TileContent* content) {
  // Clearing first means that a null content leaves a blank board instead of the previous call's
  // colour and picture.
  ClearInfoScreen();
  if (content) PaintFace(screenRenderer, content->color, content->picture);
}

void InfoScreenDefaultInfo::AnimateTik(int tick) {
  auto* text = countdownText.Get();
  if (!text) return;
  text->SetText(tick);
  // Done for ticks above 3 as well, so that a number that does not pulse stands still at full
  // size: 5 and 4 are steady, 3, 2 and 1 pulse.
  text->KillSequences(false);
  text->GetTransform()->SetLocalScale({1, 1, 1});
  if (tick <= 3) PulseCountdownText(*text);
}

// Only the number goes; the called colour stays on the face until the next call starts or the view
// is cleared.
void InfoScreenDefaultInfo::OnFinishTrackNextTileWithContent(const TileContent* /*content*/) { SetText(countdownText, ""); }

// ---- the trivia view ----

void InfoScreenDefaultTriviaInfo::DescribeFields(eng::Fields<InfoScreenDefaultTriviaInfo>& f) {
  f("countdownText", &InfoScreenDefaultTriviaInfo::countdownText)(
      "infoImage", &InfoScreenDefaultTriviaInfo::infoImage)("infoText", &InfoScreenDefaultTriviaInfo::infoText);
}

void InfoScreenDefaultTriviaInfo::OnEnabled() {
  Base::OnEnabled();
  ClearInfoScreen();
  callEvents
      .Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&InfoScreenDefaultTriviaInfo::OnStartTrackNextTileWithContent>(this))
      .Add(GameEvents::TrackTikNextTileWithContent, Kestrin::Bind<&InfoScreenDefaultTriviaInfo::AnimateTik>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent,
           Kestrin::Bind<&InfoScreenDefaultTriviaInfo::OnFinishTrackNextTileWithContent>(this));
}

void InfoScreenDefaultTriviaInfo::OnDisabled() {
  Base::OnDisabled();
  callEvents.Clear();
}

void InfoScreenDefaultTriviaInfo::ClearInfoScreen() {
  SetText(countdownText, "");
  if (eng::Image* image = infoImage.Get()) {
    image->sprite = nullptr;
    // The image object is switched off as well as emptied, so whoever shows a sprite next has to
    // switch it on again, as the start of a call does.
    image->GetGameObject()->SetActive(false);
  }
  SetText(infoText, "");
}

void InfoScreenDefaultTriviaInfo::OnStartTrackNextTileWithContent(const TileContent* content) {
  // The cast gives null for a null content too, so that case is logged in the same way.
  const auto* item = dynamic_cast<const TileContentTrivia*>(content);
  if (!item) {
    eng::Log::Error("The trivia board was given a content that is not a trivia item; it shows nothing.", this);
    return;
  }
  if (eng::Image* image = infoImage.Get()) {
    image->GetGameObject()->SetActive(true);
    image->sprite = item->questionSprite;
  }
  // No clear is needed before this: question sprite and text overwrite the last answer, and the
  // finish of the last call has already blanked the number.
  SetText(infoText, item->questionText);
}

void InfoScreenDefaultTriviaInfo::AnimateTik(int tick) {
  auto* text = countdownText.Get();
  if (!text) return;
  text->SetText(tick);
  // There is no threshold as in the colour view, and the pulse itself ends the old sequence and
  // resets the scale.
  PulseCountdownText(*text);
}

void InfoScreenDefaultTriviaInfo::OnFinishTrackNextTileWithContent(const TileContent* content) {
  // Blanked before the type check, so the countdown ends whatever content arrives.
  SetText(countdownText, "");
  const auto* item = dynamic_cast<const TileContentTrivia*>(content);
  if (!item) return;
  // Only the sprite is swapped; the image is visible because the start of the call switched it on.
  if (eng::Image* image = infoImage.Get()) image->sprite = item->answerSprite;
  SetText(infoText, item->answerText);
}

// ---- the memorise view ----

void InfoScreenPerfectMatchInfo::DescribeFields(eng::Fields<InfoScreenPerfectMatchInfo>& f) {
  // The cleared colour is a described field here, not a constant as in the colour view, so each
  // board can carry its own.
  f("screenRenderer", &InfoScreenPerfectMatchInfo::screenRenderer)(
      "countdownText", &InfoScreenPerfectMatchInfo::countdownText)("infoText", &InfoScreenPerfectMatchInfo::infoText)(
      "ClearScreenColor", &InfoScreenPerfectMatchInfo::ClearScreenColor);
}

void InfoScreenPerfectMatchInfo::OnCreated() {
  Base::OnCreated();
  // Kept apart from callEvents, which OnDisabled empties: this subscription survives hiding, so
  // memorise ticks are handled even while the view is disabled.
  memoriseEvents.Add(PerfectMatch::GamePerfectMatchEvents::MemoriseTimeLeftTik,
                     Kestrin::Bind<&InfoScreenPerfectMatchInfo::OnMemoriseTimeLeftTik>(this));
}

void InfoScreenPerfectMatchInfo::OnEnabled() {
  Base::OnEnabled();
  // Also wipes whatever memorise ticks wrote while the view was disabled.
  ClearInfoScreen();
  callEvents
      .Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&InfoScreenPerfectMatchInfo::OnStartTrackNextTileWithContent>(this))
      .Add(GameEvents::TrackTikNextTileWithContent, Kestrin::Bind<&InfoScreenPerfectMatchInfo::AnimateTik>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent,
           Kestrin::Bind<&InfoScreenPerfectMatchInfo::OnFinishTrackNextTileWithContent>(this));
}

void InfoScreenPerfectMatchInfo::OnDisabled() {
  Base::OnDisabled();
  callEvents.Clear();
}

void InfoScreenPerfectMatchInfo::ClearInfoScreen() {
  PaintFace(screenRenderer, ClearScreenColor, nullptr);
  SetText(countdownText, "");
  SetText(infoText, "");
}

void InfoScreenPerfectMatchInfo::OnMemoriseTimeLeftTik(int ticksLeft) {
  // The clear has to come first because it blanks both texts. With 5 ticks left the board ends up
  // with the cleared face, a pulsing 5 and the memorise text.
  ClearInfoScreen();
  AnimateTik(ticksLeft);
  SetText(infoText, kMemoriseText);
}

void InfoScreenPerfectMatchInfo::AnimateTik(int tick) {
  auto* text = countdownText.Get();
  if (!text) return;
  text->SetText(tick);
  PulseCountdownText(*text);
}

void InfoScreenPerfectMatchInfo::OnStartTrackNextTileWithContent(const TileContent* content) {
  // Takes the memorise text off before the first called colour appears; nothing else in this
  // handler touches infoText.
  ClearInfoScreen();
  if (content) PaintFace(screenRenderer, content->color, content->picture);
}

void InfoScreenPerfectMatchInfo::OnFinishTrackNextTileWithContent(const TileContent* /*content*/) {
  // The called colour remains on the face until the next call, a memorise tick or a fresh enabling
  // repaints it.
  SetText(countdownText, "");
}

}  // namespace Zarvik::Game
