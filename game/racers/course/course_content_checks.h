#pragma once
// What the content check refuses of a course: volumes whose component is away from their trigger collider's
// object, respawn and checkpoint volumes without points, bends missing an end, podium variants with the
// wrong number of places, race levels without a finish volume, and fuel pick-ups that could not be touched.
#include "engine/assets/content_validation.h"

namespace Zarvik::Game {

class CharacterJetpackFuel;
class FinishPedestal;
class ILevel;
class IRandomPointsHolder;
class Turn;

void CheckRandomPointsHolderContent(const IRandomPointsHolder& holder, eng::ContentCheck& check);
void CheckTurnContent(const Turn& turn, eng::ContentCheck& check);
void CheckFinishPedestalContent(const FinishPedestal& podium, eng::ContentCheck& check);
void CheckLevelCourseContent(const ILevel& level, eng::ContentCheck& check);
void CheckJetpackFuelContent(const CharacterJetpackFuel& fuel, eng::ContentCheck& check);

/// Adds every check above.
void AddCourseContentChecks();

}  // namespace Zarvik::Game
