#include "engine/animation/animation_events.h"

#include <map>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

namespace {

struct Offer {
  std::type_index type;
  std::function<bool(Component&)> call;
};

// Kept for the run like the type registry: registration is idempotent, so a test host need not reset it.
std::map<std::string, std::vector<Offer>, std::less<>>& Offers() {
  static std::map<std::string, std::vector<Offer>, std::less<>> offers;
  return offers;
}

}  // namespace

void AnimationEvents::Add(std::string_view operation, std::type_index type, std::function<bool(Component&)> call) {
  auto& list = Offers()[std::string(operation)];
  for (auto& offer : list) {
    if (offer.type == type) {
      offer.call = std::move(call);
      return;
    }
  }
  list.push_back({type, std::move(call)});
}

bool AnimationEvents::IsOffered(std::string_view operation) { return Offers().find(operation) != Offers().end(); }

int AnimationEvents::Send(GameObject& target, std::string_view operation) {
  auto it = Offers().find(operation);
  if (it == Offers().end()) return 0;
  const std::vector<Offer>& offers = it->second;
  // A handler may add or remove components; walk the ones there when the event fired, by handle.
  std::vector<Ref<Component>> components;
  components.reserve(target.Components().size());
  for (const auto& c : target.Components()) components.emplace_back(c.get());
  const Ref<GameObject> self(&target);
  int called = 0;
  for (const Ref<Component>& ref : components) {
    if (!self) break;
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    const Offer* chosen = nullptr;
    for (const auto& offer : offers)
      if (offer.type == std::type_index(typeid(*c))) chosen = &offer;
    if (chosen) {
      chosen->call(*c);
      ++called;
      continue;
    }
    for (const auto& offer : offers) {
      if (offer.call(*c)) {
        ++called;
        break;
      }
    }
  }
  return called;
}

}  // namespace eng
