#include "game/flow/screens/video_lose.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"

namespace Korvel::UI {

void VideoLose::DescribeFields(eng::Fields<VideoLose>& f) { f.Inherit<VideoStamp>(); }

void VideoLose::Subscribe() {
  VideoStamp::Subscribe();
  listening.Add(Zarvik::Game::GameEvents::GameLosed, Kestrin::Bind<&VideoLose::OnGameLosed>(this));
}

// The shared set holds the base's subscription too, so both leave together.
void VideoLose::Unsubscribe() { VideoStamp::Unsubscribe(); }

}  // namespace Korvel::UI
