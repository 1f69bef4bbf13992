#pragma once
// What animation clip events call: the operations without an argument that component types declare for
// content (DescribeOperations, engine/assets/operation_list.h). A clip event naming one sends it to the
// running components of the animator's object when the clip passes the event's moment.
//
//   void CharacterAnimatorCallback::DescribeOperations(eng::Operations<CharacterAnimatorCallback>& o) {
//     o("OnHandPush", &CharacterAnimatorCallback::OnHandPush);
//   }
//
// Types are registered before content is loaded: a clip naming an operation that no registered component
// type declares without an argument is a content error when the clip is read. An object whose components
// offer none of an event's operation gets a logged warning from its animator, once per operation.
#include <string_view>

namespace eng {

class GameObject;

class AnimationEvents {
 public:
  /// Whether some registered component type declares `operation` without an argument.
  static bool IsOffered(std::string_view operation);

  /// Calls `operation` on every enabled component of `target` whose registered type declares it without an
  /// argument (its own or inherited), in component order. Returns how many were called. A call may destroy
  /// `target`: the remaining components are then skipped.
  static int Send(GameObject& target, std::string_view operation);
};

}  // namespace eng
