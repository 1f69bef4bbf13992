#pragma once
// A lesson's manager: whether its lesson was ever shown, and the one way to mark it shown.
namespace Quennet::Game {

class ITutorialManager {
 public:
  virtual ~ITutorialManager() = default;
  virtual bool IsTutorialShown() = 0;
  virtual void OnTutorialShown() = 0;
};

}  // namespace Quennet::Game
