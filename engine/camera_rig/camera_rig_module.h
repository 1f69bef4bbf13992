#pragma once
// The camera rig of one engine: virtual cameras register here while they are enabled, brains while they are
// enabled, and the brains run at the two points of the frame a rig can update at (engine_module.h):
//   Physics    after the physics world, so a camera point moved by a follower's physics-step hook or carried
//              by a body is seen in the same step, with the fixed step as its time;
//   LateFrame  after the late hooks and late tweens, with the frame's time.
// Each brain decides by its own clocks which of its parts run at each point.
//
// The live camera is the enabled candidate of highest priority; among equal priorities, the one enabled
// most recently wins (re-enabling a camera puts it in front of its equals). Cameras enabled in one pass
// (a scene coming in) are activated in the order their OnEnabled runs, so the last of them wins a tie.
#include <cstdint>
#include <vector>

#include "engine/core/engine_module.h"

namespace eng {

class CameraBrain;
class VirtualCamera;

/// The two points of the frame a brain part can run at.
enum class CameraUpdateClock { PhysicsStep, LateFrame };

class CameraRigModule : public EngineModule {
 public:
  std::string_view ModuleName() const override { return "CameraRigModule"; }
  std::vector<StageEntry> StageEntries() override;

  /// Makes `camera` a candidate, activated now (again, when it already was one).
  void Register(VirtualCamera& camera);
  /// A camera that is not a candidate is ignored.
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);

  /// The camera that should be live now, or null when there is no candidate.
  VirtualCamera* LiveCandidate() const;
  std::size_t CandidateCount() const { return cameras_.size(); }

  /// The module of the current engine, made on first use; null without an engine.
  static CameraRigModule* OfCurrentEngine(bool create);

 private:
  void Run(CameraUpdateClock clock);

  struct Candidate {
    VirtualCamera* camera;
    std::uint64_t activation;
  };
  std::vector<Candidate> cameras_;
  std::vector<CameraBrain*> brains_;
  std::uint64_t activations_ = 0;
};

}  // namespace eng
