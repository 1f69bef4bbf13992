#pragma once
// Invented identities for the rivals the player sees: short names from a names file among the resources and
// country flags from a list of sprites, each sprite named after its country.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/render/sprite.h"
#include "framework/core/base.h"
#include "framework/core/singleton.h"

namespace Zarvik {

struct RandomPlayerNameCountryInfo {
  std::string PlayerName;
  std::string CountryName;
  const eng::Sprite* CountrySprite = nullptr;
};

class RandomNameAndCountryManager : public Kestrin::BaseSingleton<RandomNameAndCountryManager> {
 public:
  ENG_COMPONENT(RandomNameAndCountryManager)

  /// The longest name kept, in UTF-16 units (a carriage return before a line feed counts).
  int maxNameLength = 5;
  std::string namesListPath = "TextFiles/names";
  std::vector<const eng::Sprite*> countries;
  std::vector<std::string> namesList;

  /// Reads the names file again into namesList.
  void ParseTextFile();
  /// The entries of `text` split at line feeds only, kept when at most `maxLength` UTF-16 units long.
  static std::vector<std::string> ParseNames(std::string_view text, int maxLength);
  /// A random kept name; empty (and one logged error) when there is none.
  std::string GetRandomName();
  /// A random flag; null (and one logged error) when there is none.
  const eng::Sprite* GetRandomCountrySprite();
  /// The sprite's name with only A-Z and a-z kept, the first letter upper-cased.
  static std::string GetCountryName(const eng::Sprite* sprite);
  static std::string ToUpperFirstLetter(const std::string& text);
  RandomPlayerNameCountryInfo GetRandomInfo();

  static void DescribeFields(eng::Fields<RandomNameAndCountryManager>& f);

 protected:
  void OnCreated() override;

 private:
  bool loggedNoName = false;
  bool loggedNoFlag = false;
};

/// The UI text on the same object shows a random name whenever it is enabled.
class RandomNameOnEnable : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(RandomNameOnEnable)

 protected:
  void OnEnabled() override;
};

/// The UI image on the same object shows a random flag whenever it is enabled.
class RandomCountryOnEnable : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(RandomCountryOnEnable)

 protected:
  void OnEnabled() override;
};

}  // namespace Zarvik
