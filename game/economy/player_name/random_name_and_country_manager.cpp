/*
 * Hands out random names and country flags. The names file is read once at creation, split into
 * lines and filtered by length; the flags come from a list set in content. Names and flags are
 * drawn independently and with no memory of earlier draws, so repeats are possible. The two enable
 * components draw from the manager each time their object is enabled.
 */
#include "game/economy/player_name/random_name_and_country_manager.h"

#include <cstddef>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Zarvik {
namespace {

/// UTF-16 units of a UTF-8 text: code points above U+FFFF take two. Stray bytes count one each.
int Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t bytes = 1;
    // The lead byte gives the length: a two-byte letter such as é counts 1, a four-byte emoji
    // counts 2. Continuation bytes are not checked.
    if (lead >= 0xF0 && lead < 0xF8) {
      bytes = 4;
    } else if (lead >= 0xE0) {
      bytes = lead < 0xF0 ? 3 : 1;
    } else if (lead >= 0xC0) {
      bytes = 2;
    }
    // A sequence cut off by the end of the text is counted byte by byte, which also keeps `i` from
    // running past the end.
    if (i + bytes > text.size()) bytes = 1;
    units += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  return units;
}

}  // namespace

void RandomNameAndCountryManager::DescribeFields(eng::Fields<RandomNameAndCountryManager>& f) {
  f("maxNameLength", &RandomNameAndCountryManager::maxNameLength)(
      "namesListPath", &RandomNameAndCountryManager::namesListPath)("countries", &RandomNameAndCountryManager::countries);
}

void RandomNameAndCountryManager::OnCreated() {
  BaseSingleton::OnCreated();
  ParseTextFile();
}

// With a limit of 5, "Ann\nRobert\nBo" gives Ann and Bo; Robert has 6 units and is dropped.
std::vector<std::string> RandomNameAndCountryManager::ParseNames(std::string_view text, int maxLength) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view entry = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (Utf16Length(entry) <= maxLength) names.emplace_back(entry);
    // Tested after the entry is stored, so a last line with no line feed behind it is kept too.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

void RandomNameAndCountryManager::ParseTextFile() {
  // Cleared before loading, so a missing file leaves no names rather than the old ones.
  namesList.clear();
  auto* resources = eng::Resources::Current();
  const auto* file = resources ? resources->Load<eng::TextAsset>(namesListPath) : nullptr;
  if (!file) {
    eng::Log::Error("RandomNameAndCountryManager: no names file at " + namesListPath, this);
    return;
  }
  namesList = ParseNames(file->text(), maxNameLength);
}

std::string RandomNameAndCountryManager::GetRandomName() {
  if (namesList.empty()) {
    // The flag is never reset, so the error is logged once per manager, even if the file is read
    // again.
    if (!loggedNoName) eng::Log::Error("RandomNameAndCountryManager: no name fits; rivals go nameless", this);
    loggedNoName = true;
    return {};
  }
  return namesList[static_cast<std::size_t>(eng::Engine::Current()->GetRandom().Range(0, static_cast<int>(namesList.size())))];
}

const eng::Sprite* RandomNameAndCountryManager::GetRandomCountrySprite() {
  if (countries.empty()) {
    if (!loggedNoFlag) eng::Log::Error("RandomNameAndCountryManager: no flags; rivals go without one", this);
    loggedNoFlag = true;
    return nullptr;
  }
  return countries[static_cast<std::size_t>(eng::Engine::Current()->GetRandom().Range(0, static_cast<int>(countries.size())))];
}

// A sprite named "south_korea 2" gives "southkorea", then "Southkorea". A null sprite gives an
// empty name.
std::string RandomNameAndCountryManager::GetCountryName(const eng::Sprite* sprite) {
  if (!sprite) return {};
  std::string letters;
  for (char c : sprite->GetName()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += c;
  }
  return ToUpperFirstLetter(letters);
}

std::string RandomNameAndCountryManager::ToUpperFirstLetter(const std::string& text) {
  if (text.empty()) return text;
  std::string result = text;
  // Compared by ASCII range, so the locale has no say; later letters keep their case.
  if (result[0] >= 'a' && result[0] <= 'z') result[0] = static_cast<char>(result[0] - 'a' + 'A');
  return result;
}

RandomPlayerNameCountryInfo RandomNameAndCountryManager::GetRandomInfo() {
  RandomPlayerNameCountryInfo info;
  info.PlayerName = GetRandomName();
  info.CountrySprite = GetRandomCountrySprite();
  // Taken from the sprite just drawn, so the country name and the flag agree.
  info.CountryName = GetCountryName(info.CountrySprite);
  return info;
}

void RandomNameOnEnable::OnEnabled() {
  Base::OnEnabled();
  auto* manager = RandomNameAndCountryManager::GetInstance();
  auto* text = GetGameObject()->GetComponent<eng::Text>();
  if (manager && text) text->SetText(manager->GetRandomName());
}

void RandomCountryOnEnable::OnEnabled() {
  Base::OnEnabled();
  auto* manager = RandomNameAndCountryManager::GetInstance();
  auto* image = GetGameObject()->GetComponent<eng::Image>();
  if (manager && image) image->sprite = manager->GetRandomCountrySprite();
}

}  // namespace Zarvik
