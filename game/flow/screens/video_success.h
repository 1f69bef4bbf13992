#pragma once
// The plain result stamp of a won level.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "game/flow/screens/video_stamp.h"

namespace Korvel::UI {

class VideoSuccess : public VideoStamp {
 public:
  ENG_COMPONENT(VideoSuccess)

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<VideoSuccess>& f);
};

}  // namespace Korvel::UI
