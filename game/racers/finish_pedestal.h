#pragma once
// The finish podium of a level: the racers that reached it, in arrival order, each on the place point of
// its arrival. The fuel race offers one place, every other mode three: two variants, each with its model,
// of which the one the running game state asks for is active (three places outside a game state). Emptied
// on every reset of a level.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class FinishPedestal : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishPedestal)

  /// One variant of the podium: its model and its place points, first place first.
  class PedestalInfo {
   public:
    eng::Ref<eng::GameObject> mesh;
    std::vector<eng::Ref<eng::Transform>> points;
    void Show();
    void Hide();
    static void DescribeFields(eng::Fields<PedestalInfo>& f);
  };

  /// The most places any podium offers: the rewards are read by place index below it.
  static constexpr int MaxPlacesCount = 3;

  /// The one-place variant of the fuel race.
  PedestalInfo pedestalPoints1;
  /// The three-place variant of every other mode.
  PedestalInfo pedestalPoints123;

  /// True while a game state of the fuel race runs; read afresh at every call.
  bool IsOnly1PlaceToWin() const;
  const PedestalInfo& GetCurrentPedestalInfo() const;
  const std::vector<eng::Ref<eng::Transform>>& GetCurrentCharacterPoints() const;
  /// The active variant's number of places.
  int GetPlacesCount() const;
  bool HasAvailablePlaces() const;
  /// The place of the next arrival; none when the podium is full (or its variant lost a point).
  eng::Transform* GetNextAvailablePlacePoint() const;
  /// Appends the racer; the arrival that fills the last place raises FinishPedestalLimitReached here,
  /// before the racer's jump starts. The finish states add each finisher once, after HasAvailablePlaces.
  void AddCharacterOnPedestal(Character* character);
  bool ContainsCharacterOnPedestal(const Character* character) const;
  bool HasPlayerOnPedestal() const;
  /// The player's position in arrival order (0 first); also 0 when the player is not on the podium, so
  /// callers that need the difference ask HasPlayerOnPedestal first.
  int GetPlayerPlaceIndex() const;
  /// The racers on the podium in arrival order.
  std::vector<Character*> GetCharacters() const;
  void ResetCharactersOnPedestal();
  /// Only the active variant's model shows.
  void ShowPedestalForABTest();

  /// A racer put straight onto the next free place (moved to its point), for scripted races that skip the
  /// run to the finish. False, changing nothing, when the podium is full or the racer is already on it.
  bool TryTakePlace(Character* character);

  static void DescribeFields(eng::Fields<FinishPedestal>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  /// The player's arrival index, or -1.
  int GetPlayerPlaceIndexOrNone() const;
  std::vector<eng::Ref<Character>> charactersOnPedestal;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
