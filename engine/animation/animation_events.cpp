/*
 * Looks up and calls component operations that take no argument. IsOffered asks the registered
 * types while a clip is being read, and Send asks the components of one object when an event
 * fires; both go through ClipOperation, so the same rule decides in both places.
 */
#include "engine/animation/animation_events.h"

#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"

namespace eng {

namespace {
const OperationList::Operation* ClipOperation(const TypeInfo& type, std::string_view operation) {
  const OperationList::Operation* op = type.Operations().Find(operation);
  return op && !op->TakesArgument() ? op : nullptr;
}
}  // namespace

bool AnimationEvents::IsOffered(std::string_view operation) {
  for (const TypeInfo* type : TypeRegistry::All())
    if (type->Kind() == TypeKind::Component && ClipOperation(*type, operation)) return true;
  return false;
}

int AnimationEvents::Send(GameObject& target, std::string_view operation) {
  // A handler may add or remove components; walk the ones there when the event fired, by handle.
  std::vector<Ref<Component>> components;
  components.reserve(target.Components().size());
  for (const auto& c : target.Components()) components.emplace_back(c.get());
  // The reference may dangle once a handler destroys the object, so the loop tests this handle
  // instead.
  const Ref<GameObject> self(&target);
  int called = 0;
  for (const Ref<Component>& ref : components) {
    if (!self) break;
    Component* c = ref.Get();
    // Tested at each component's turn, so one that an earlier handler disabled is skipped.
    if (!c || !c->IsActiveAndEnabled()) continue;
    const TypeInfo* type = TypeRegistry::Of(*c);
    const OperationList::Operation* op = type ? ClipOperation(*type, operation) : nullptr;
    if (!op) continue;
    op->invoke(*c, nullptr);
    ++called;
  }
  return called;
}

}  // namespace eng
