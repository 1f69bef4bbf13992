#pragma once
// The plain result stamp of a lost level.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "game/flow/screens/video_stamp.h"

namespace Korvel::UI {

class VideoLose : public VideoStamp {
 public:
  ENG_COMPONENT(VideoLose)

  void Subscribe() override;
  void Unsubscribe() override;
  void OnGameLosed() { Show(); }
  static void DescribeFields(eng::Fields<VideoLose>& f);
};

}  // namespace Korvel::UI
