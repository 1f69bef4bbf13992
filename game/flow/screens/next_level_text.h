#pragma once
// The next level's number ("LEVEL 6" while stored "level" is 4): two past the levels passed, with bonus levels
// counted, refreshed when enabled and after every level reset.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Text;
}

namespace Zarvik::Game::UI {

class NextLevelText : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(NextLevelText)

  bool withLevelPrefix = false;
  /// The plain text on the same object, taken when the component is created.
  eng::Ref<eng::Text> text;

  void UpdateText();
  static std::string TextFor(int storedLevel, bool withLevelPrefix);

  static void DescribeFields(eng::Fields<NextLevelText>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnAfterGenerationReset() { UpdateText(); }
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
