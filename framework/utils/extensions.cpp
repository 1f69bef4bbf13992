#include "framework/utils/extensions.h"

#include <stdexcept>
#include <string>

using Kestrin::Utils::detail::Require;

// The checks that the templates in the header and several source files share.

void Extensions::ThrowEmpty(const char* function) {
  throw std::out_of_range(std::string("Extensions::") + function + ": the collection is empty");
}

eng::GameObject* Extensions::RequireObject(const eng::Component* component, const char* function) {
  Require(component, function);
  return Require(component->GetGameObject(), function);
}
