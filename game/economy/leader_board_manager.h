#pragma once
// The leaderboard of invented players the success screen shows. The player's place and score are two stored
// integers; each win climbs a random number of places and adds a point, and the rivals around the player get
// names, flags and scores invented to fit between the old and the new score.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/singleton.h"

namespace eng {
class KeyValueStore;
}

namespace Quennet {

class LeaderBoardSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  int defaultPlacesBad = 10000;
  int defaultPlaceLoyal = 5000;
  /// Places gained per win, mapped from a 0..1 draw.
  eng::Vector2 placeProgression{10, 25};
  /// In the view's units per second.
  float scrollSpeed = 500;
  float maxScrollTime = 2;
  float playerCardScale = 1.1f;
  float playerCardScaleInTime = 0.2f;
  float playerCardScaleOutTime = 0.2f;
  float botCardsMoveOutTime = 0.3f;

  int defaultPlace() const;

  /// The loaded asset, or one with the defaults above when none is loaded.
  static const LeaderBoardSettings& Get();

  static void DescribeFields(eng::Fields<LeaderBoardSettings>& f);
};

class LeaderBoardManager : public Kestrin::BaseSingleton<LeaderBoardManager> {
 public:
  ENG_COMPONENT(LeaderBoardManager)

  static constexpr const char* PlaceKey = "lebod";
  static constexpr const char* ValueKey = "lebod.val";

  /// Places gained by the last win of this run; 0 until the first.
  int increasePlaceDelta = 0;
  int increasePlayerValue = 0;
  const LeaderBoardSettings* settings = nullptr;

  /// A win: `placeDelta01` of the progression range (truncated) and `placeValue` points.
  void IncreasePlayerPlace(float placeDelta01, int placeValue);
  int GetPlayerFromPlace() const;
  int GetPlayerToPlace() const;
  int GetPlaceDelta() const { return increasePlaceDelta; }
  float GetPlayerValueFrom() const;
  float GetPlayerValueTo() const;
  /// A score for a rival at `place`, between the old and new scores by how far the place is from the old one.
  float CalculateValueByPlace(int place) const;
  /// Rounded half to even, as a plain integer.
  static std::string DecorateValue(float value);
  /// Multiplies the last win's gains.
  void MultiplyPlayerPlace(int multiplier);

  /// Writes the place and score in one write group: both or neither.
  static void WritePlaceAndValue(eng::KeyValueStore& store, int place, int value);

  static void DescribeFields(eng::Fields<LeaderBoardManager>& f);

 protected:
  void OnCreated() override;

 private:
  const LeaderBoardSettings& Settings() const;
};

}  // namespace Quennet
