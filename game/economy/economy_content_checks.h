#pragma once
// What the loaders refuse of the currencies' content: a pick-up that the physics would not report, and a
// pooled type that a spawner or a counter lends with no template to make it from.
namespace eng {
class ContentCheck;
}

namespace Zarvik::Game {

class ICoursePickUp;
class ICoursePickUpSpawner;

/// A pick-up's body must be kinematic (it lies still) and its collider a trigger (racers run through it).
void CheckCoursePickUp(const ICoursePickUp& pickUp, eng::ContentCheck& check);
/// The pick-up type a spawner lends must have a pool.
void CheckCoursePickUpSpawner(const ICoursePickUpSpawner& spawner, eng::ContentCheck& check);

}  // namespace Zarvik::Game

namespace Zarvik::Global::UI {

class ISoftCurrencyScreen;

/// The single-icon type a gem or brick counter lends must have a pool.
void CheckSoftCurrencyScreen(const ISoftCurrencyScreen& screen, eng::ContentCheck& check);

}  // namespace Zarvik::Global::UI
