#pragma once
// The finish podium of a level: the racers that reached it, in arrival order. The fuel race offers one place,
// every other mode three. Emptied on every reset of a level.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class FinishPedestal : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishPedestal)

  /// The most places any podium offers: the rewards are read by place index below it.
  static constexpr int MaxPlacesCount = 3;

  /// Where the one place of the fuel race is.
  std::vector<eng::Ref<eng::Transform>> pedestalPoints1;
  /// Where the three places of every other mode are, first place first.
  std::vector<eng::Ref<eng::Transform>> pedestalPoints123;

  /// 1 while the running game state is the fuel race's, 3 otherwise.
  int GetPlacesCount() const;
  bool HasPlayerOnPedestal() const;
  /// Fewer racers on the podium than places.
  bool HasAvailablePlaces() const;
  /// The player's position in arrival order (0 first); 0 when the player is not on the podium.
  int GetPlayerPlaceIndex() const;
  /// The racers on the podium in arrival order.
  std::vector<Character*> GetCharacters() const;

  /// Puts the racer on the next free place (moved to its point) and raises FinishPedestalLimitReached when
  /// that was the last one. False, changing nothing, when the podium is full or the racer is already on it.
  /// The racers' finish calls this before telling of the finish.
  bool TryTakePlace(Character* character);

  static void DescribeFields(eng::Fields<FinishPedestal>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnAfterGenerationReset();
  /// The player's arrival index, or -1.
  int GetPlayerPlaceIndexOrNone() const;
  std::vector<eng::Ref<Character>> characters;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
