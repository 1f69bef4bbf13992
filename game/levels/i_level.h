#pragma once
// The root component of a level template and of the level object built from it. Each mode has its own
// class, which answers the mode; the mode classes grow their tiles, rounds and rules with the levels' own work.
#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "game/levels/game_mode_type.h"
#include "game/levels/tile_shape.h"

namespace eng {
class Template;
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class ILevel : public Kestrin::Core::Base {
 public:
  /// The lobby offers the level's Play behind a rewarded video.
  bool isWatchAdsToPlay = false;
  /// A bonus level: it does not count in the displayed level number.
  bool isSkipLevelNumber = false;
  /// The shape of every tile the level spawns.
  TileShape tileShape = TileShape::Rect;
  /// The finish; racers, cameras and bots read its world pose.
  eng::Ref<eng::Transform> endPoint;

  /// One of the eight playable modes, or GameChoiceBonus; a constant of each class.
  virtual GameModeType GetGameMode() const = 0;
  /// The world position of `endPoint`; without one (a content fault, logged) the level's own position.
  eng::Vector3 GetLevelFinishPosition();
  /// The world rotation of `endPoint`; without one (logged) the level's own rotation.
  eng::Quaternion GetLevelFinishRotation();
  /// The z of the finish: courses run along +z from the start poses.
  float GetLevelLength() { return GetLevelFinishPosition().z; }

  /// The physics layer the bots' navigation is baked from.
  static constexpr const char* NavMeshSourceLayerName = "Ground";

  // Editor operations. The game has no editor: in play they do nothing.
  /// Would move the scene's finish and start markers to this level.
  void AttachFinish() {}
  /// Would point the level's navigation surface at NavMeshSourceLayerName.
  void SetupNavMesh() {}
  /// Editor hook run when a field is edited; the content check runs the load-time rules instead.
  virtual void OnEditorValidate() {}
  /// Editor marks in the scene view (the finish and its direction); nothing in play.
  virtual void OnDrawEditorGizmos() {}

  /// The ILevel on the root of `tpl`'s dormant copy (the template itself, as levels are listed); none when
  /// its root carries no ILevel.
  static ILevel* OfTemplate(const eng::Template& tpl);

  static void DescribeFields(eng::Fields<ILevel>& f);
  /// Refuses a level no game state can play, a race without a finish podium and a fuel race without its
  /// LevelTrellonInfos: the flow would have nothing to decide the level on.
  static void CheckContent(const ILevel& level, eng::ContentCheck& check);
};

/// Whether a game state plays `mode` (the eight playable modes; not RandomInfo, not the bonus choice).
bool HasGameState(GameModeType mode);
/// Whether levels of `mode` are decided on the finish podium.
bool IsDecidedOnPodium(GameModeType mode);

}  // namespace Zarvik::Game
