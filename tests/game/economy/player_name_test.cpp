// The player's stored name, its field and texts, and the invented names and flags read from resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/economy/player_name/fake_player_name_manager.h"
#include "game/economy/player_name/fake_player_name_widgets.h"
#include "game/economy/player_name/random_name_and_country_manager.h"
#include "game/testing/game_host.h"

namespace player_name_test {
namespace {

using Names = std::vector<std::string>;
using Plinsey::FakePlayerNameManager;
using Zarvik::RandomNameAndCountryManager;

// Each row gives a whole file's text and the names that must come back with a limit of 5. The text
// after the last line feed counts as a line even when it is empty, so "Bo\n" yields "Bo" and "",
// while a text that ends without a line feed adds no extra entry.
TEST(InventedNames, TheFileSplitsAtLineFeedsOnlyAndKeepsNamesOfAtMostFiveUtf16Units) {
  struct Case {
    const char* name;
    std::string text;
    Names kept;
  };
  // The limit counts UTF-16 units although the text is UTF-8. Five accented letters take ten bytes
  // but five units, so they fit; two emoji make 4 units and fit, three make 6 and the name is
  // dropped. A CR left on the line counts too: "Anne\r" is 5 units, "Annie\r" is 6.
  const std::vector<Case> cases{
      {"LF, a long name dropped, the empty last line kept", "Ann\nChristopher\nBo\n", {"Ann", "Bo", ""}},
      {"CRLF keeps the CR in each name", "Ann\r\nChristopher\r\nBo\r\n", {"Ann\r", "Bo\r", ""}},
      {"four letters and a CR fit, five do not", "Anne\r\nAnnie\r\n", {"Anne\r", ""}},
      {"an empty line in the middle", "Al\n\nBo", {"Al", "", "Bo"}},
      {"a lone CR is no line end", "Al\rBo\n", {"Al\rBo", ""}},
      {"accented letters count one unit each", "Zo\xC3\xAB\n\xC3\x85\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\n", {"Zo\xC3\xAB", "\xC3\x85\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", ""}},
      {"emoji count two units each", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
       {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80"}},
      {"an empty file is one empty name", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RandomNameAndCountryManager::ParseNames(c.text, 5), c.kept);
  }
}

// The country is derived from the sprite's name by leaving out whatever is not an unaccented Latin
// letter and upper-casing the first one. "united_kingdom_2" loses two underscores and the digit
// and becomes "Unitedkingdom"; both bytes of an accented letter go. Letters after the first keep
// their case, so "USA" stays as it is, and "42" leaves nothing.
TEST(InventedNames, CountryNamesKeepOnlyLatinLettersWithTheFirstUpperCased) {
  struct Case {
    const char* sprite;
    const char* country;
  };
  for (const Case c : {Case{"united_kingdom_2", "Unitedkingdom"}, Case{"brazil", "Brazil"}, Case{"USA", "USA"},
                       Case{"c\xC3\xB4te_d_ivoire", "Ctedivoire"}, Case{"42", ""}}) {
    SCOPED_TRACE(c.sprite);
    eng::Sprite sprite;
    sprite.SetName(c.sprite);
    EXPECT_EQ(RandomNameAndCountryManager::GetCountryName(&sprite), c.country);
  }
  // Neither a null sprite nor an empty text may fail: both give an empty string, which a name such
  // as "42" also relies on.
  EXPECT_EQ(RandomNameAndCountryManager::GetCountryName(nullptr), "");
  EXPECT_EQ(RandomNameAndCountryManager::ToUpperFirstLetter(""), "");
}

TEST(InventedNames, TheManagerReadsItsFileAtCreationAndLogsAMissingNameOrFlagOnce) {
  Zarvik::Testing::GameHost host;
  eng::Resources resources;
  // The resource has to be in place before the component is added, because the list is expected to
  // be filled right after AddComponent, without a step in between.
  resources.AddForTests("TextFiles/names", std::make_unique<eng::TextAsset>("Ann\nChristopher\nBo"));
  auto* manager = eng::CreateGameObject("Names")->AddComponent<RandomNameAndCountryManager>();
  EXPECT_EQ(manager->namesList, (Names{"Ann", "Bo"}));
  eng::Sprite flag;
  flag.SetName("norway");
  manager->countries = {&flag};
  // The draw is random, so each of the ten rounds accepts either name, while the single flag fixes
  // the sprite and its country.
  for (int i = 0; i < 10; ++i) {
    const auto info = manager->GetRandomInfo();
    EXPECT_TRUE(info.PlayerName == "Ann" || info.PlayerName == "Bo");
    EXPECT_EQ(info.CountrySprite, &flag);
    EXPECT_EQ(info.CountryName, "Norway");
  }
  // No error so far, so the two counted at the end can come only from the emptied lists.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);

  manager->namesList.clear();
  manager->countries.clear();
  // Six failing draws may log just two errors, since each kind of lack is reported at its first
  // draw and kept quiet afterwards.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(manager->GetRandomName(), "");
    EXPECT_EQ(manager->GetRandomCountrySprite(), nullptr);
  }
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 2) << "one for the names, one for the flags";
}

TEST(PlayerName, AnAbsentNameIsYouWhileAStoredEmptyNameStaysEmpty) {
  Zarvik::Testing::GameHost host;
  eng::CreateGameObject("Name")->AddComponent<FakePlayerNameManager>();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Kestrin::Events::FakePlayerNameChanged);
  // Nothing is stored under the key yet, so the getter falls back to the default name.
  EXPECT_EQ(FakePlayerNameManager::GetPlayerName(), "YOU");
  EXPECT_TRUE(FakePlayerNameManager::IsPlayerDefaultName());
  FakePlayerNameManager::SetPlayerName("Zed");
  EXPECT_EQ(host.Store().GetString("player.name", "?"), "Zed");
  // An empty name is a stored value like any other. A getter that took empty for missing would
  // answer "YOU" here and undo the player's clearing of the field.
  FakePlayerNameManager::SetPlayerName("");
  EXPECT_EQ(FakePlayerNameManager::GetPlayerName(), "");
  EXPECT_FALSE(FakePlayerNameManager::IsPlayerDefaultName());
  // Being the default is a matter of the text, not of whether a name was stored: writing "YOU"
  // makes it the default again.
  FakePlayerNameManager::SetPlayerName("YOU");
  EXPECT_TRUE(FakePlayerNameManager::IsPlayerDefaultName());
  // One raise for each of the three SetPlayerName calls, the empty name included; the reads raise
  // nothing.
  EXPECT_EQ(watch.Count(Kestrin::Events::FakePlayerNameChanged), 3u);
}

TEST(PlayerName, TheFieldStartsWithTheStoredNameAndEachEditStoresItAndTheTextsFollow) {
  Zarvik::Testing::GameHost host;
  eng::UiDriver driver{host};
  // Stored before any component exists, so the field and the text can show "Kim" only by reading
  // the stored name when they start.
  host.Store().SetString("player.name", "Kim");
  eng::CreateGameObject("Name")->AddComponent<FakePlayerNameManager>();
  eng::GameObject* canvas = eng::CreateUiObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  eng::GameObject* fieldObject = eng::CreateUiObject("NameField", canvas->GetTransform());
  // The object stays inactive until the field has its label and the name component beside it, so
  // they become active together and fully wired.
  fieldObject->SetActive(false);
  auto* field = fieldObject->AddComponent<eng::InputField>();
  field->textComponent = eng::CreateUiObject("Label", fieldObject->GetTransform())->AddComponent<eng::Text>();
  fieldObject->AddComponent<Zarvik::FakePlayerNameInputField>();
  fieldObject->SetActive(true);
  eng::GameObject* shown = eng::CreateUiObject("PlayerName", canvas->GetTransform());
  shown->AddComponent<eng::Text>();
  shown->AddComponent<Zarvik::FakePlayerNameMeshText>();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Kestrin::Events::FakePlayerNameChanged);
  host.Step();
  EXPECT_EQ(field->GetText(), "Kim");
  EXPECT_EQ(shown->GetComponent<eng::Text>()->GetText(), "Kim");

  field->ActivateInputField();
  // Three backspaces remove "Kim" and two letters follow, which makes five edits. Each one stores
  // the text and raises the event, hence at least 5 notices below.
  driver.Source().Type("\b\b\bJo");
  host.Step();
  EXPECT_EQ(host.Store().GetString("player.name", "?"), "Jo");
  EXPECT_EQ(shown->GetComponent<eng::Text>()->GetText(), "Jo");
  EXPECT_GE(watch.Count(Kestrin::Events::FakePlayerNameChanged), 5u) << "one notice an edit";

  // Two backspaces take "Jo" away. The store must then hold an empty string rather than lose the
  // key, or the read below would return its fallback "?".
  driver.Source().Type("\b\b");
  host.Step();
  EXPECT_EQ(host.Store().GetString("player.name", "?"), "") << "cleared, stored empty";
  EXPECT_EQ(FakePlayerNameManager::GetPlayerName(), "");

  // A name text made after the change shows it at its first frame.
  FakePlayerNameManager::SetPlayerName("Ida");
  // This text is created after the event for "Ida" was raised and so cannot have heard it; it has
  // to fetch the name itself when it starts.
  eng::GameObject* later = eng::CreateUiObject("Later", canvas->GetTransform());
  later->AddComponent<eng::Text>();
  later->AddComponent<Zarvik::FakePlayerNameMeshText>();
  host.Step();
  EXPECT_EQ(later->GetComponent<eng::Text>()->GetText(), "Ida");
}

}  // namespace
}  // namespace player_name_test
