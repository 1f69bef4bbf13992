#pragma once
// The operations animation clips may call. A component type offers a named operation without arguments;
// a clip event naming it calls it on the components of the animator's object when the clip passes the
// event's moment.
//
//   void RegisterGameTypes() {
//     ENG_REGISTER_COMPONENT(CharacterAnimatorCallback);
//     eng::AnimationEvents::Register("OnHandPush", &CharacterAnimatorCallback::OnHandPush);
//   }
//
// Offers are registered with the types, before content is loaded: a clip naming an operation that no
// registered type offers is a content error when the clip is read. An object whose components offer none
// of an event's operation gets a logged warning from its animator, once per operation.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.h"

namespace eng {

class GameObject;

class AnimationEvents {
 public:
  /// Lets clip events call `method` on components of type T (and of types derived from it) by `operation`.
  /// Registering the same type and operation again replaces the method.
  template <class T>
  static void Register(std::string_view operation, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "animation event operations belong to components");
    Add(operation, typeid(T), [method](Component& c) {
      auto* t = dynamic_cast<T*>(&c);
      if (t) (t->*method)();
      return t != nullptr;
    });
  }

  /// Whether some registered type offers `operation`.
  static bool IsOffered(std::string_view operation);

  /// Calls `operation` on every enabled component of `target` that offers it, in component order; each
  /// component once, through the registration of its own type when there is one, else the first base's.
  /// Returns how many were called. A call may destroy `target`: the remaining components are then skipped.
  static int Send(GameObject& target, std::string_view operation);

 private:
  static void Add(std::string_view operation, std::type_index type, std::function<bool(Component&)> call);
};

}  // namespace eng
