/*
 * Decides a fuel-race bot's choices by weighted chance: which fuel to run to, how long to wait
 * before a pick-up, whether to go forward and whether to wait for the countdown. Each choice is a
 * list of entries tried in order by FirstWinner, with a default or a plain "no" when none wins.
 * BotTrellonAdaptiveConfig sits above this and selects one of three configurations by comparing
 * the bot's zone with the player's. The content checks refresh the entries' names and refuse
 * values outside their ranges.
 */
#include "game/racers/bots/bot_trellon_config.h"

#include <charconv>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

namespace {

// The highest colour-call tick an entry may name.
constexpr int kMaxCountdownTik = 10000;

// One list read first-win: `lookedAt` filters entries without a draw; the winner's index, or -1.
template <class Entry, class Filter>
int FirstWinner(const std::vector<Entry>& entries, const TrellonDraw& draw, Filter lookedAt) {
  // Each entry gets its own draw, so a probability applies only if the entries before it lost.
  // With uniform draws, two entries at 0.5 win half and a quarter of the time, and the last
  // quarter gives -1. The order of the list therefore matters, and the probabilities need not add
  // up to 1.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!lookedAt(entries[i])) continue;
    // With draws between 0 and 1, an entry at 1 is sure to win and entries after it are not
    // reached.
    if (entries[i].probability >= draw(0, 1)) return static_cast<int>(i);
  }
  return -1;
}

// std::to_chars without a precision writes the shortest text that reads back as the same float, so
// 0.1 prints as "0.1" where std::to_string gives "0.100000". An infinite value prints as "inf".
std::string Number(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

std::string Text(eng::Vector2 v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// At("delayBeforeFuelPickUp", 1, "delay") gives "delayBeforeFuelPickUp.probabilities[1].delay",
// the path a refusal shows.
std::string At(const char* list, std::size_t i, const char* field) {
  return std::string(list) + ".probabilities[" + std::to_string(i) + "]." + field;
}

}  // namespace

const TrellonDraw& BotTrellonConfig::EngineDraw() {
  // Static, since callers receive a reference. The choices below take the draw as a parameter, so
  // a caller can pass a fixed sequence instead and get repeatable results.
  static const TrellonDraw draw = [](float min, float max) { return Extensions::GetRandom(eng::Vector2{min, max}); };
  return draw;
}

int BotTrellonConfig::ProbabilityToMoveToNearestFuel::GetMoveToClosestFuelIndex(const TrellonDraw& draw) const {
  // The filter accepts every entry, so each one up to the winner costs a draw.
  const int i = FirstWinner(probabilities, draw, [](const Probability&) { return true; });
  return i < 0 ? defaultClosestFuelIndex : probabilities[static_cast<std::size_t>(i)].closestFuelIndex;
}

float BotTrellonConfig::ProbabilityToDelayBeforeFuelPickUp::GetDelay(const TrellonDraw& draw) const {
  const int i = FirstWinner(probabilities, draw, [](const Probability&) { return true; });
  // The default is returned as it stands; only a winning entry uses a further draw, which picks a
  // length within its range. A winner with (1, 2) thus waits between 1 and 2 seconds.
  if (i < 0) return defaultDelay;
  const eng::Vector2 range = probabilities[static_cast<std::size_t>(i)].delay;
  return draw(range.x, range.y);
}

bool BotTrellonConfig::ProbabilityToMoveForward::CanMoveForward(float jetpackAvailableDuration,
                                                                const TrellonDraw& draw) const {
  // Entries asking for more jetpack time than the bot has are passed over. With 3 seconds left, an
  // entry needing 2 at 0.5 is drawn and one needing 5 is not, so the bot moves forward half the
  // time. When no entry qualifies the answer is false, without a draw.
  return FirstWinner(probabilities, draw, [&](const Probability& p) {
           return p.minJetpackDuration <= jetpackAvailableDuration;
         }) >= 0;
}

bool BotTrellonConfig::ProbabilityWaitForCountdown::IsHaveToWaitForCountdown(int tik, const TrellonDraw& draw) const {
  // Only entries for exactly this tick take part, so a tick that is not listed never makes the bot
  // wait. Two entries for the same tick each get a chance: at 0.5 apiece the bot waits three times
  // in four.
  return FirstWinner(probabilities, draw, [&](const Probability& p) { return p.countdownTik == tik; }) >= 0;
}

// The name is described here and in the other entry types, but OnEditorValidate overwrites it with
// a summary of the entry's values.
void BotTrellonConfig::ProbabilityToMoveToNearestFuel::Probability::DescribeFields(eng::Fields<Probability>& f) {
  f("name", &Probability::name)("probability", &Probability::probability)("closestFuelIndex",
                                                                          &Probability::closestFuelIndex);
}

void BotTrellonConfig::ProbabilityToMoveToNearestFuel::DescribeFields(eng::Fields<ProbabilityToMoveToNearestFuel>& f) {
  f("defaultClosestFuelIndex", &ProbabilityToMoveToNearestFuel::defaultClosestFuelIndex)(
      "probabilities", &ProbabilityToMoveToNearestFuel::probabilities);
}

void BotTrellonConfig::ProbabilityToDelayBeforeFuelPickUp::Probability::DescribeFields(eng::Fields<Probability>& f) {
  f("name", &Probability::name)("probability", &Probability::probability)("delay", &Probability::delay);
}

void BotTrellonConfig::ProbabilityToDelayBeforeFuelPickUp::DescribeFields(
    eng::Fields<ProbabilityToDelayBeforeFuelPickUp>& f) {
  f("defaultDelay", &ProbabilityToDelayBeforeFuelPickUp::defaultDelay)(
      "probabilities", &ProbabilityToDelayBeforeFuelPickUp::probabilities);
}

void BotTrellonConfig::ProbabilityToMoveForward::Probability::DescribeFields(eng::Fields<Probability>& f) {
  f("name", &Probability::name)("probability", &Probability::probability)("minJetpackDuration",
                                                                          &Probability::minJetpackDuration);
}

void BotTrellonConfig::ProbabilityToMoveForward::DescribeFields(eng::Fields<ProbabilityToMoveForward>& f) {
  f("probabilities", &ProbabilityToMoveForward::probabilities);
}

void BotTrellonConfig::ProbabilityWaitForCountdown::Probability::DescribeFields(eng::Fields<Probability>& f) {
  f("name", &Probability::name)("probability", &Probability::probability)("countdownTik", &Probability::countdownTik);
}

void BotTrellonConfig::ProbabilityWaitForCountdown::DescribeFields(eng::Fields<ProbabilityWaitForCountdown>& f) {
  f("probabilities", &ProbabilityWaitForCountdown::probabilities);
}

void BotTrellonConfig::DescribeFields(eng::Fields<BotTrellonConfig>& f) {
  f("pickUpFuelMultiplier", &BotTrellonConfig::pickUpFuelMultiplier)(
      "stopOffsetToTargetPoint", &BotTrellonConfig::stopOffsetToTargetPoint)(
      "probabilityToMoveToNearestFuel", &BotTrellonConfig::probabilityToMoveToNearestFuel)(
      "delayBeforeFuelPickUp", &BotTrellonConfig::delayBeforeFuelPickUp)(
      "probabilityToMoveForward", &BotTrellonConfig::probabilityToMoveForward)(
      "probabilityWaitForCountdown", &BotTrellonConfig::probabilityWaitForCountdown);
}

// Names are built afresh from the values, so running this again changes nothing. An entry for tick
// 3 at 0.5 reads "tik = 3, probability = 0.5".
void BotTrellonConfig::OnEditorValidate() {
  for (auto& p : probabilityToMoveToNearestFuel.probabilities)
    p.name = "closest Fuel index = " + std::to_string(p.closestFuelIndex) + ", probability = " + Number(p.probability);
  for (auto& p : delayBeforeFuelPickUp.probabilities)
    p.name = "delay = " + Text(p.delay) + ", probability = " + Number(p.probability);
  for (auto& p : probabilityToMoveForward.probabilities)
    p.name = "min available duration = " + Number(p.minJetpackDuration) + ", probability = " + Number(p.probability);
  for (auto& p : probabilityWaitForCountdown.probabilities)
    p.name = "tik = " + std::to_string(p.countdownTik) + ", probability = " + Number(p.probability);
}

void BotTrellonConfig::CheckContent(BotTrellonConfig& config, eng::ContentCheck& check) {
  config.OnEditorValidate();
  const auto& nearest = config.probabilityToMoveToNearestFuel;
  // Applies when no entry wins, so it keeps the same lower bound as the entries' own indices. No
  // upper bound is checked here.
  if (nearest.defaultClosestFuelIndex < 0)
    check.Refuse("probabilityToMoveToNearestFuel.defaultClosestFuelIndex",
                 "is " + std::to_string(nearest.defaultClosestFuelIndex) + "; 0 is the nearest fuel, it cannot be less");
  for (std::size_t i = 0; i < nearest.probabilities.size(); ++i)
    if (nearest.probabilities[i].closestFuelIndex < 0)
      check.Refuse(At("probabilityToMoveToNearestFuel", i, "closestFuelIndex"),
                   "is " + std::to_string(nearest.probabilities[i].closestFuelIndex) +
                       "; 0 is the nearest fuel, it cannot be less");

  const auto& delays = config.delayBeforeFuelPickUp.probabilities;
  for (std::size_t i = 0; i < delays.size(); ++i) {
    const eng::Vector2 d = delays[i].delay;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The upper end is tested first because the next message quotes it as the limit: (3, 2) is
    // refused with "starts at 3 s; the least delay lies in [0, 2]", while equal ends are accepted.
    if (!(d.y >= 0)) {
      check.Refuse(At("delayBeforeFuelPickUp", i, "delay"), "ends at " + Number(d.y) + " s; a delay cannot end below 0");
    } else if (!(d.x >= 0 && d.x <= d.y)) {
      check.Refuse(At("delayBeforeFuelPickUp", i, "delay"),
                   "starts at " + Number(d.x) + " s; the least delay lies in [0, " + Number(d.y) + "]");
    }
  }

  // The upper end is the fuel race's tank; without game settings to read only the lower end is checked.
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  // The index being checked is preferred over the current one, so the limit is read from the same
  // content as the configuration.
  const auto games = index ? index->LoadAll<GameSettings>() : std::vector<GameSettings*>{};
  // Infinity stands in for a missing tank size, which lets any finite duration pass the upper
  // test. If there are several GameSettings, the first one loaded sets the limit.
  const float maxFuel = games.empty() ? std::numeric_limits<float>::infinity() : games.front()->gameTrellonSettings.maxJetpackDuration;
  const auto& forward = config.probabilityToMoveForward.probabilities;
  for (std::size_t i = 0; i < forward.size(); ++i) {
    const float m = forward[i].minJetpackDuration;
    // Both ends are allowed: an entry may ask for exactly a full tank. NaN is refused here as
    // well.
    if (!(m >= 0 && m <= maxFuel))
      check.Refuse(At("probabilityToMoveForward", i, "minJetpackDuration"),
                   "is " + Number(m) + " s; it lies in [0, " + Number(maxFuel) +
                       "], the fuel race's maxJetpackDuration, or no bot could ever hold it");
  }

  const auto& waits = config.probabilityWaitForCountdown.probabilities;
  // Ticks 0 and kMaxCountdownTik are themselves accepted.
  for (std::size_t i = 0; i < waits.size(); ++i)
    if (waits[i].countdownTik < 0 || waits[i].countdownTik > kMaxCountdownTik)
      check.Refuse(At("probabilityWaitForCountdown", i, "countdownTik"),
                   "is " + std::to_string(waits[i].countdownTik) + "; a colour-call tick lies in [0, " +
                       std::to_string(kMaxCountdownTik) + "]");
}

const BotTrellonConfig& BotTrellonAdaptiveConfig::GetConfig(int botZoneIndex, int playerZoneIndex) const {
  // A lower zone index counts as before the player: bot 2 against player 3 takes botBeforePlayer,
  // 3 against 3 botWithPlayer and 4 against 3 botAfterPlayer. Only the order matters, not how many
  // zones lie between them.
  const BotTrellonConfig* c = botZoneIndex < playerZoneIndex    ? botBeforePlayer
                              : botZoneIndex == playerZoneIndex ? botWithPlayer
                                                                : botAfterPlayer;
  if (c) return *c;
  // Created on the first miss and then shared, so the returned reference stays valid after the
  // call. The error names the asset and is logged at each miss.
  static const BotTrellonConfig fallback;
  eng::Log::Error("BotTrellonAdaptiveConfig " + ResourcePath() + " names no configuration for this standing; the bot "
                  "uses a default one");
  return fallback;
}

void BotTrellonAdaptiveConfig::DescribeFields(eng::Fields<BotTrellonAdaptiveConfig>& f) {
  f("botBeforePlayer", &BotTrellonAdaptiveConfig::botBeforePlayer)("botWithPlayer", &BotTrellonAdaptiveConfig::botWithPlayer)(
      "botAfterPlayer", &BotTrellonAdaptiveConfig::botAfterPlayer);
}

void BotTrellonAdaptiveConfig::CheckContent(BotTrellonAdaptiveConfig& config, eng::ContentCheck& check) {
  // Pairs each pointer with its field name so that a refusal names the empty slot. All three are
  // required, because GetConfig can turn to any of them as the zones change during a race.
  const std::pair<const char*, const BotTrellonConfig*> all[] = {
      {"botBeforePlayer", config.botBeforePlayer}, {"botWithPlayer", config.botWithPlayer}, {"botAfterPlayer", config.botAfterPlayer}};
  for (const auto& [field, c] : all)
    if (!c) check.Refuse(field, "names no BotTrellonConfig: the bot reads it whenever it stands there against the player");
}

}  // namespace Zarvik::Game
