/*
 * Ties the name field and the name texts together through the stored name, not directly. An edit
 * goes to FakePlayerNameManager, which stores it and raises its change event; each text hears that
 * event and reads the name back.
 */
#include "game/economy/player_name/fake_player_name_widgets.h"

#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/economy/player_name/fake_player_name_manager.h"

namespace Zarvik {

void FakePlayerNameInputField::OnCreated() {
  Base::OnCreated();
  inputField = GetGameObject()->GetComponent<eng::InputField>();
  if (auto* field = inputField.Get()) {
    eng::Ref<FakePlayerNameInputField> self(this);
    field->onValueChanged.AddListener([self](const std::string&) {
      if (auto* me = self.Get(); me && me->inputField) {
        Plinsey::FakePlayerNameManager::SetPlayerName(me->inputField->GetText());
      }
    });
  }
}

void FakePlayerNameInputField::OnFirstFrame() {
  if (auto* field = inputField.Get()) field->SetText(Plinsey::FakePlayerNameManager::GetPlayerName());
}

void FakePlayerNameInputField::OnValueChanged(const std::string&) {
  if (auto* field = inputField.Get()) Plinsey::FakePlayerNameManager::SetPlayerName(field->GetText());
}

void FakePlayerNameMeshText::OnCreated() {
  Base::OnCreated();
  text = GetGameObject()->GetComponent<eng::Text>();
  // Subscribed for the object's whole life, not just while enabled; OnDestroyed clears it.
  listening.Add(Kestrin::Events::FakePlayerNameChanged, Kestrin::Bind<&FakePlayerNameMeshText::OnFakePlayerNameChanged>(this));
}

void FakePlayerNameMeshText::OnEnabled() {
  Base::OnEnabled();
  TryUpdateName();
}

void FakePlayerNameMeshText::OnFirstFrame() { TryUpdateName(); }

void FakePlayerNameMeshText::OnDestroyed() {
  listening.Clear();
  Base::OnDestroyed();
}

void FakePlayerNameMeshText::TryUpdateName() {
  // Without a manager the text stays as it is. A text enabled before the manager exists gets a
  // second try at its first frame.
  if (!Plinsey::FakePlayerNameManager::GetInstance()) return;
  if (auto* t = text.Get()) t->SetText(Plinsey::FakePlayerNameManager::GetPlayerName());
}

}  // namespace Zarvik
