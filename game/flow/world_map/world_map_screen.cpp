/*
 * Shows or hides the back button as the camera moves. A CameraMove event measures the camera's
 * distance from the character and lets IsCameraFar decide; the start and finish hooks of showing
 * and hiding then keep isShown in step and slide the button. A walking character sets canBeShown
 * to false, which blocks showing from OnCameraMove until it stops. A click only sends events: one
 * to focus on the actual tile, one to lock scrolling.
 */
#include "game/flow/world_map/world_map_screen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "framework/buttons/base_button.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"

namespace Zarvik::Lobby {

void WorldMapScreen::DescribeFields(eng::Fields<WorldMapScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("animationDuration", &WorldMapScreen::animationDuration)(
      "backButton", &WorldMapScreen::backButton)("backButtonHidePoint", &WorldMapScreen::backButtonHidePoint)(
      "backButtonShowPoint", &WorldMapScreen::backButtonShowPoint);
}

void WorldMapScreen::Activate() {
  CanvasElement::Activate();
  // The manager sits before the canvas root in the scene, so it exists when the screens are set up.
  manager = eng::Ref<WorldMapManager>(WorldMapManager::GetInstance());
  if (clickWired || !backButton) return;
  clickWired = true;  // every show activates again; the button gets its listener once
  // Starts the button at its hidden place so that the first slide comes in from there.
  if (backButtonHidePoint) backButton->GetTransform()->SetPosition(backButtonHidePoint->GetPosition());
  const eng::Ref<WorldMapScreen> self(this);
  backButton->onClick.emplace_back([self] {
    if (self) self->OnClickBackButton();
  });
}

void WorldMapScreen::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(LobbyWorldMapEvents::CharacterStartMove, Kestrin::Bind<&WorldMapScreen::OnCharacterStartMovement>(this))
      .Add(LobbyWorldMapEvents::CharacterStopMove, Kestrin::Bind<&WorldMapScreen::OnCharacterStopMovement>(this))
      .Add(LobbyWorldMapEvents::CameraMove, Kestrin::Bind<&WorldMapScreen::OnCameraMove>(this));
}

void WorldMapScreen::OnClickBackButton() {
  LobbyWorldMapEvents::FocusOnActualTile.Call();
  LobbyWorldMapEvents::LockScroll.Call();
}

void WorldMapScreen::OnCharacterStartMovement() {
  canBeShown = false;
  InstantHide();
}

void WorldMapScreen::OnCharacterStopMovement() { canBeShown = true; }

void WorldMapScreen::OnCameraMove(eng::Vector3 position) {
  const WorldMapCharacter* character = WorldMapCharacter::GetInstance();
  if (!manager || !character) return;
  const double d = eng::Vector3::Distance(position, character->GetTransform()->GetPosition());
  if (IsCameraFar(*manager, d)) {
    // The 0.8 floor matters when the trigger is smaller: with a trigger of 0, a distance of 0.5
    // counts as far yet does not bring up the button.
    if (!isShown && canBeShown && d > 0.8) Show();
  } else if (isShown) {
    Hide();
  }
}

void WorldMapScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Set as showing starts, not when it ends, so camera moves during the transition do not call
  // Show again.
  isShown = true;
}

void WorldMapScreen::OnFinishShowing() {
  CanvasElement::OnFinishShowing();
  // The slide in waits for the screen to finish showing, while the slide out begins as hiding
  // starts.
  MoveBackButtonTo(backButtonShowPoint);
}

void WorldMapScreen::OnStartHiding() {
  CanvasElement::OnStartHiding();
  isShown = false;
  MoveBackButtonTo(backButtonHidePoint);
}

void WorldMapScreen::MoveBackButtonTo(const eng::Ref<eng::Transform>& point) {
  if (!backButton || !point) return;
  backButton->GetGameObject()->SetActive(true);
  backButton->Sequence({backButton->Move(point->GetPosition(), animationDuration).SetEase(eng::Ease::InSine)});
}

}  // namespace Zarvik::Lobby
