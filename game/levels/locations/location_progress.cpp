/*
 * Shows the state of LocationManager in the lobby along two separate paths. Pictures and name are
 * pulled when the widget is enabled and on its first frame, while the experience bar and its text
 * change only when LocationExperienceIncreased is raised.
 */
#include "game/levels/locations/location_progress.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/levels/locations/location_manager.h"

namespace Zarvik::Game {

void LocationProgress::DescribeFields(eng::Fields<LocationProgress>& f) {
  f("currentLocationImage", &LocationProgress::currentLocationImage)("nextLocationImage",
                                                                     &LocationProgress::nextLocationImage)(
      "locationNameText", &LocationProgress::locationNameText)("experienceTextLayoutGroup",
                                                             &LocationProgress::experienceTextLayoutGroup)(
      "experienceInfoText", &LocationProgress::experienceInfoText)("experienceProgressBar",
                                                                 &LocationProgress::experienceProgressBar);
}

void LocationProgress::OnCreated() {
  Base::OnCreated();
  // Subscribed once at creation rather than on each enabling, so repeated showing does not add the
  // handler again.
  listening.Add(Kestrin::Events::LocationExperienceIncreased,
                Kestrin::Bind<&LocationProgress::OnLocationExperienceIncreased>(this));
}

void LocationProgress::OnEnabled() {
  Base::OnEnabled();
  TryUpdateLocationInfo();
}

// Repeats the refresh of OnEnabled, which does nothing if no LocationManager exists at that
// moment.
void LocationProgress::OnFirstFrame() {
  Base::OnFirstFrame();
  TryUpdateLocationInfo();
}

void LocationProgress::TryUpdateLocationInfo() {
  const LocationManager* manager = LocationManager::GetInstance();
  if (!manager) return;
  const LocationInfo* current = manager->GetCurrentLocationInfo();
  const LocationInfo* next = manager->GetNextLocationInfo();
  // Each target is checked together with its own location, so an unassigned reference or a failed
  // lookup leaves that element as it was and the others are still filled.
  if (auto* image = currentLocationImage.Get(); image && current) image->sprite = current->locationSprite;
  if (auto* image = nextLocationImage.Get(); image && next) image->sprite = next->locationSprite;
  if (auto* text = locationNameText.Get(); text && current) text->SetText(current->info);
}

void LocationProgress::OnLocationExperienceIncreased(int, int after) {
  const LocationManager* manager = LocationManager::GetInstance();
  if (!manager) return;
  // The bar takes its value from the store, which AddExperience has already updated, and is
  // limited to 1. The text is not limited: 12 experience towards a target of 10 fills the bar and
  // reads "12/10".
  if (auto* bar = experienceProgressBar.Get()) bar->SetProgress01(manager->GetCurrentLocationExperience01());
  if (auto* text = experienceInfoText.Get())
    text->SetText(std::to_string(after) + "/" + std::to_string(manager->GetCurrentLocationTargetExperience()));
}

}  // namespace Zarvik::Game
