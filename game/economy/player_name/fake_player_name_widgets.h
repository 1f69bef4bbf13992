#pragma once
// The name field of the settings pop-up and the texts that show the player's name.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik {

/// Every edit of the field on the same object stores the name; the field starts with the stored name.
class FakePlayerNameInputField : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FakePlayerNameInputField)

  eng::Ref<eng::InputField> inputField;

  void OnValueChanged(const std::string& text);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
};

/// The text on the same object shows the player's name and follows every change of it.
class FakePlayerNameMeshText : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FakePlayerNameMeshText)

  eng::Ref<eng::Text> text;

  void TryUpdateName();
  void OnFakePlayerNameChanged() { TryUpdateName(); }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik
