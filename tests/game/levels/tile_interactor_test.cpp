// The racer's tile interactor: touches reach an interactable tile on the touched object or its parents, only
// while a tip-toe or falling-floor game state runs.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/levels/character_tile_interactor.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_events.h"
#include "game/testing/game_host.h"

namespace {

using namespace Zarvik::Game;

// Contacts are delivered by the physics step; the test hands them over directly.
class TouchingInteractor : public CharacterTileInteractor {
 public:
  ENG_COMPONENT(TouchingInteractor)
  static void DescribeFields(eng::Fields<TouchingInteractor>&) {}
  void Touch(eng::Collider* other) { OnContactStarted(eng::Contact{other, 1, {}}); }
};

TEST(CharacterTileInteractor, TouchesReachTheTileAboveTheTouchedColliderOnlyInTheTouchModes) {
  Zarvik::Testing::GameHost host;
  ENG_REGISTER_COMPONENT(TouchingInteractor);
  auto& engine = host.GetEngine();
  auto* racer = engine.CreateGameObject("Racer")->AddComponent<TouchingInteractor>();
  eng::GameObject* tileObject = engine.CreateGameObject("Tile");
  // The tile sits on the parent and the collider on the child, so a touch succeeds only if the
  // search climbs from the touched object.
  auto* tile = tileObject->AddComponent<TileTipToeRightRect>();
  eng::GameObject* colliderObject = engine.CreateGameObject("Collider");
  colliderObject->GetTransform()->SetParent(tileObject->GetTransform());
  auto* collider = colliderObject->AddComponent<eng::BoxCollider>();
  auto* floor = engine.CreateGameObject("Floor")->AddComponent<eng::BoxCollider>();

  struct Step {
    const char* what;
    // Lambdas without captures convert to plain function pointers; null marks the row that raises
    // nothing.
    void (*raise)();
    bool ready;
  };
  // The rows build on one another, with no reset between them. A second enter leaves the
  // interactor ready instead of toggling it, and one tip-toe exit ends readiness although falling
  // floors were entered last and not left.
  const Step steps[] = {
      {"idle at first", nullptr, false},
      {"tip-toe entered", [] { Zarvik::TipToe::GameTipToeEvents::EnterGameTipToeState.Call(); }, true},
      {"falling floors entered while ready", [] { Zarvik::GameFallio::GameFallioEvents::EnterGameFallioState.Call(); }, true},
      {"tip-toe left", [] { Zarvik::TipToe::GameTipToeEvents::ExitGameTipToeState.Call(); }, false},
      {"the default race is no touch mode", [] { Zarvik::GameDefault::GameDefaultEvents::EnterGameDefaultState.Call(); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.raise) s.raise();
    EXPECT_EQ(racer->IsReadyForInteract(), s.ready);
  }
  // The last row left the interactor idle, so this touch must be dropped although a tile is there
  // to be found.
  racer->Touch(collider);
  EXPECT_FALSE(tile->IsInteracted()) << "an idle interactor ignores touches";
  // Called directly in place of a mode's enter event, so touches count from here on.
  racer->EnterInteractionState();
  racer->Touch(floor);  // no tile above: ignored
  EXPECT_FALSE(tile->IsInteracted());
  racer->Touch(collider);
  EXPECT_TRUE(tile->IsInteracted()) << "found on the collider's parent";
}

}  // namespace
