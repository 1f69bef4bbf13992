#include "game/flow/screens/video_success.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"

namespace Korvel::UI {

void VideoSuccess::DescribeFields(eng::Fields<VideoSuccess>& f) { f.Inherit<VideoStamp>(); }

void VideoSuccess::Subscribe() {
  VideoStamp::Subscribe();
  listening.Add(Zarvik::Game::GameEvents::GameSucceed, Kestrin::Bind<&VideoSuccess::Show>(this));
}

// The shared set holds the base's subscription too, so both leave together.
void VideoSuccess::Unsubscribe() { VideoStamp::Unsubscribe(); }

}  // namespace Korvel::UI
