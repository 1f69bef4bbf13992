#pragma once
// A host on the shipped content folder, booted as the game boots and not yet started, so that a test can
// apply the project and pick its publisher SDK first.
#include <string>

#include "game/testing/game_host.h"

namespace content_host {

inline Zarvik::Testing::GameHost::Options FromContent() {
  Zarvik::Testing::GameHost::Options o;
  o.contentRoot = std::string(GAME_SOURCE_DIR) + "/content";
  o.bootFramework = true;
  o.start = false;
  return o;
}

}  // namespace content_host
