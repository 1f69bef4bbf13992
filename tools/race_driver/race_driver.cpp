/*
 * Stands in for the people and racers around a level, calling one set of commands from two sides:
 * keys read every frame and timed actions planned by event handlers. A countdown's PreFinish opens
 * the race and builds the level's script, an outcome drops that script and plans the way back, and
 * the lobby or bonus choice plans the next Play. OnFrame advances countdown, script and pending
 * action, then reads keys and refreshes the text. The commands check the current state themselves,
 * so a late timer or an ill-timed key is refused instead of forcing a change.
 */
#include "tools/race_driver/race_driver.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/economy/finish_multiplier_holder.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/player_manager.h"
#include "tools/race_driver/autopilot.h"

namespace Tools {

using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;
using Zarvik::Game::GameModeType;
using Zarvik::Global::GlobalGameManager;

namespace {

Zarvik::Game::FinishPedestal* Podium() {
  auto* pedestals = Zarvik::Game::FinishPedestalManager::GetInstance();
  return pedestals ? pedestals->GetFinishPedestal() : nullptr;
}

// Null unless the manager is in its game state, so callers use the result both as access to the
// level and as the test for being in one.
GlobalGameManager::GlobalGameManagerStateGame* RunningGame() {
  auto* manager = GlobalGameManager::GetInstance();
  return manager && manager->IsGameState() ? manager->TryGetGameState() : nullptr;
}

// Needs a non-null level; InGame checks for that first.
bool Decided(const GlobalGameManager::GlobalGameManagerStateGame* game) {
  return game->IsGameSucceed() || game->IsGameLosed();
}

}  // namespace

void RaceDriver::DescribeFields(eng::Fields<RaceDriver>& f) {
  f("playCountdown", &RaceDriver::playCountdown)("countdownTikTime", &RaceDriver::countdownTikTime)(
      "autoPlay", &RaceDriver::autoPlay)("playDelay", &RaceDriver::playDelay)("lobbyDelay", &RaceDriver::lobbyDelay)("scriptDelay", &RaceDriver::scriptDelay)(
      "giveUpDelay", &RaceDriver::giveUpDelay)("stateText", &RaceDriver::stateText);
}

void RaceDriver::OnCreated() {
  // Its own generator, seeded once from the run's: the script does not shift when other code draws numbers.
  if (auto* engine = eng::Engine::Current()) random.InitState(engine->GetRandom().NextU64());
  // The draw is unsigned, so the slot is 0, 1 or 2; a draw of 7 gives 1.
  lossSlot = static_cast<int>(random.NextU64() % kCycle);
  // Reset and exit share OnStop, and both outcomes share OnDecided, so each pair is handled alike.
  listening.Add(Kestrin::Events::RequestCountdown, Kestrin::Bind<&RaceDriver::OnRequestCountdown>(this))
      .Add(Kestrin::Events::CountdownPreFinish, Kestrin::Bind<&RaceDriver::OnCountdownPreFinish>(this))
      .Add(GameEvents::BeforeGenerationReset, Kestrin::Bind<&RaceDriver::OnStop>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&RaceDriver::OnStop>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&RaceDriver::OnDecided>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&RaceDriver::OnDecided>(this))
      .Add(Zarvik::Lobby::LobbyEvents::PostEnterLobbyStartState, Kestrin::Bind<&RaceDriver::OnPostEnterLobby>(this))
      .Add(Zarvik::GameChoiceBonus::GameChoiceBonusEvents::EnterGameChoiceBonusState,
           Kestrin::Bind<&RaceDriver::OnEnterChoice>(this));
}

// The handlers are bound to this object, so the subscriptions end with it.
void RaceDriver::OnDestroyed() { listening.Clear(); }

// ---- Commands --------------------------------------------------------------------------------------

Character* RaceDriver::Player() const {
  auto* players = Zarvik::Game::PlayerManager::GetInstance();
  return players ? players->character.Get() : nullptr;
}

// Outside a level the whole active list comes back. In one, 5 active bots and a count of 3 leave
// the first 3. The inner max keeps a negative count from becoming a huge size, and the min keeps
// resize from padding the list with null pointers.
std::vector<Character*> RaceDriver::Bots() const {
  auto* managers = Zarvik::Game::BotsManagers::GetInstance();
  std::vector<Character*> bots = managers ? managers->GetActiveBots() : std::vector<Character*>{};
  // Only the bots the mode races take part.
  if (auto* game = RunningGame()) bots.resize(std::min(bots.size(), static_cast<std::size_t>(std::max(0, game->GetBotsCount()))));
  return bots;
}

bool RaceDriver::OnPodium(Character* racer) const {
  auto* podium = Podium();
  // Without a podium nobody counts as placed.
  if (!podium) return false;
  const auto on = podium->GetCharacters();
  return std::find(on.begin(), on.end(), racer) != on.end();
}

// The outcome is tested separately because raceRunning stays true after a win or loss, until a
// stop event or the lobby.
bool RaceDriver::InGame() const {
  auto* game = RunningGame();
  return game && raceRunning && !Decided(game);
}

bool RaceDriver::Play() {
  auto* manager = GlobalGameManager::GetInstance();
  if (!manager) return false;
  // Declining leads on from the choice and is not counted as a play.
  if (manager->GetCurrentState() == manager->GetGameChoiceBonusState()) {
    manager->GetGameChoiceBonusState()->DeclineGameModes();
    return true;
  }
  if (manager->GetCurrentState() != manager->GetLobbyStart()) return false;
  // Counted before the level starts, so BuildScript sees the new number when it chooses between
  // win and loss.
  ++plays;
  auto* analytics = Kestrin::Analytics::OmbrelAnalyticsManager::GetInstance();
  if (!analytics) {
    eng::Log::Error("RaceDriver: no analytics manager for the level-started notice; playing without it", this);
    manager->GetLobbyStart()->PlayLevel();
    return true;
  }
  // True here means the notice was sent, not that the level has begun: PlayLevel waits for the
  // callback, which looks the manager up again.
  analytics->SendLevelStartedEvent(Kestrin::SdkCallback<>(this, [] {
    auto* m = GlobalGameManager::GetInstance();
    // The notice may come back after the lobby has been left some other way.
    if (m && m->GetCurrentState() == m->GetLobbyStart()) m->GetLobbyStart()->PlayLevel();
  }));
  return true;
}

bool RaceDriver::Finish(Character* racer) {
  if (!racer || !InGame() || racer->IsFallOut() || OnPodium(racer)) return false;
  // The place is taken before the finish is told, so listeners can already find a placed racer on
  // the podium. With no place left the racer still finishes, just without one.
  if (auto* podium = Podium(); podium && podium->HasAvailablePlaces()) podium->TryTakePlace(racer);
  // The racer's own turn-around at the finish: the player's manager passes it on as the player's finish.
  racer->EnterRotateAroundState();
  if (racer != Player()) GameEvents::BotFinishRotateAround.Call(racer);
  return true;
}

bool RaceDriver::FinishPlayer() { return Finish(Player()); }

// One call finishes at most one bot. Bots already on the podium are skipped, so repeated script
// steps work down the list; the race check is left to Finish.
bool RaceDriver::FinishNextBot() {
  for (Character* bot : Bots())
    if (!bot->IsFallOut() && !OnPodium(bot)) return Finish(bot);
  return false;
}

bool RaceDriver::KnockOut(Character* racer) {
  if (!racer || !InGame() || racer->IsFallOut() || OnPodium(racer)) return false;
  // The racer's own fall: the player's manager passes it on as the player's fall.
  racer->ChangeState(&racer->stateFallOut);
  // This event carries no racer, unlike the one for a bot's finish.
  if (racer != Player()) GameEvents::BotFallOut.Call();
  return true;
}

bool RaceDriver::KnockOutPlayer() { return KnockOut(Player()); }

bool RaceDriver::KnockOutNextBot() {
  for (Character* bot : Bots())
    if (!bot->IsFallOut() && !OnPodium(bot)) return KnockOut(bot);
  return false;
}

// Asks for a running race but not for an open outcome, so a fallen racer can still come back after
// the level is decided.
bool RaceDriver::Respawn(Character* racer) {
  if (!racer || !RunningGame() || !raceRunning || !racer->IsFallOut()) return false;
  auto* respawn = racer->GetCharacterRespawn();
  // Raised while the racer is still fallen; zone 0 is reported when it has no respawn component.
  GameEvents::CharacterBeforeRespawn.Call(racer, respawn ? respawn->GetRespawnZoneIndex() : 0);
  // Back in the race where it stands; the player's manager passes the respawn on.
  racer->EnterMoveState();
  racer->Respawn(racer->GetTransform()->GetPosition(), racer->GetTransform()->GetRotation());
  return true;
}

bool RaceDriver::RespawnAll() {
  bool any = Respawn(Player());
  // Respawn stands left of the || on purpose: the other way round, the first success would
  // short-circuit the rest and leave those bots fallen.
  for (Character* bot : Bots()) any = Respawn(bot) || any;
  return any;
}

bool RaceDriver::Push() {
  Character* player = Player();
  if (!player || !InGame() || player->IsFallOut() || OnPodium(player)) return false;
  const eng::Vector3 from = player->GetGameObject()->GetTransform()->GetPosition();
  Character* nearest = nullptr;
  float best = 0;
  for (Character* bot : Bots()) {
    if (bot->IsFallOut() || OnPodium(bot)) continue;
    const eng::Vector3 p = bot->GetGameObject()->GetTransform()->GetPosition();
    // Squared distance is enough for comparing and saves the root: offsets of 3, 0 and 4 give 25.
    const float distance = (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y) + (p.z - from.z) * (p.z - from.z);
    // The null test lets the first candidate in although best starts at 0. On a tie the earlier
    // bot stays.
    if (!nearest || distance < best) {
      nearest = bot;
      best = distance;
    }
  }
  if (!nearest) return false;
  const eng::Vector3 to = nearest->GetGameObject()->GetTransform()->GetPosition();
  // Only the hit event is raised, at the midpoint of the two: x of 2 and 6 gives 4.
  GameEvents::PlayerHitAnotherCharacter.Call(eng::Vector3{(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, (from.z + to.z) * 0.5f});
  return true;
}

bool RaceDriver::SetFuel(float fuel) {
  if (!InGame()) return false;
  // Negative fuel becomes 0; there is no upper limit here.
  GameEvents::PlayerJetpackFuelChanged.Call(std::max(0.0f, fuel));
  return true;
}

bool RaceDriver::EndMemoriseRounds() {
  auto* game = RunningGame();
  // InGame comes first because it also proves that game is not null before its mode is read.
  if (!InGame() || game->GetGameModeType() != GameModeType::GamePerfectMatch) return false;
  Zarvik::PerfectMatch::GamePerfectMatchEvents::AllTilesForMemoriseFinished.Call();
  return true;
}

// Works from any state but the lobby. A won level leaves through the offer when one is found;
// otherwise it falls through to the direct way.
bool RaceDriver::BackToLobby() {
  auto* manager = GlobalGameManager::GetInstance();
  if (!manager || manager->GetCurrentState() == manager->GetLobbyStart()) return false;
  auto* game = RunningGame();
  if (game && game->IsGameSucceed()) {
    if (auto* offer = eng::Engine::Current()->FindObjectOfType<Zarvik::Game::FinishMultiplierHolder>(true)) {
      offer->StartArrowAnimation();
      offer->Click_NoThanks();
      return true;
    }
  }
  manager->EnterStartLobbyState();
  return true;
}

// ---- The countdown ---------------------------------------------------------------------------------

void RaceDriver::OnRequestCountdown() {
  // When switched off, the request is left for something else to answer.
  if (!playCountdown) return;
  Kestrin::Events::CountdownStart.Call();
  // Nothing ticks at once: with 0.5 seconds per step, 3, 2 and 1 come at 0.5, 1.0 and 1.5, and the
  // finish at 2.0. A second request starts over.
  countdownStep = 3;
  countdownTimer = countdownTikTime;
}

void RaceDriver::RunCountdown(float dt) {
  if (countdownStep < 0) return;
  countdownTimer -= dt;
  // Catches up after a long frame: with 0.5 on the timer and a dt of 1.2 it falls to -0.7, so
  // ticks 3 and 2 both fire and 0.3 remains. The step is tested again each round because a handler
  // may stop the countdown.
  while (countdownStep >= 0 && countdownTimer <= 0) {
    countdownTimer += countdownTikTime;
    if (countdownStep > 0) {
      // The step is lowered before the handlers run, so a stop raised inside one keeps its -1.
      Kestrin::Events::CountdownTik.Call(countdownStep--);
    } else {
      // Idle is set before the events, so a handler that requests a new countdown does not have it
      // wiped.
      countdownStep = -1;
      Kestrin::Events::CountdownPreFinish.Call();
      Kestrin::Events::CountdownPostFinish.Call();
    }
  }
}

// ---- The script ------------------------------------------------------------------------------------

void RaceDriver::OnCountdownPreFinish() {
  raceRunning = true;
  BuildScript();
}

// Also clears the script's text, which OnDecided keeps readable after the outcome. Outside a level
// the pending action survives, so a stop arriving in the lobby does not cancel the planned Play.
void RaceDriver::OnStop() {
  raceRunning = false;
  countdownStep = -1;
  script.clear();
  scriptText.clear();
  nextStep = 0;
  if (RunningGame()) pending = nullptr;  // a reset or a leave cancels what the level had planned
}

void RaceDriver::OnDecided() {
  // Drops the remaining steps, the final give-up included, so they cannot act on a decided level.
  script.clear();
  nextStep = 0;
  if (autoPlay) After(lobbyDelay, [this] { BackToLobby(); });
}

void RaceDriver::OnPostEnterLobby() {
  raceRunning = false;
  if (autoPlay) After(playDelay, [this] { Play(); });
}

void RaceDriver::OnEnterChoice() {
  if (autoPlay) After(playDelay, [this] { Play(); });
}

// There is one slot: a new plan replaces the old one and its timer.
void RaceDriver::After(float seconds, std::function<void()> action) {
  pending = std::move(action);
  pendingTimer = seconds;
}

bool RaceDriver::RacedForReal(GameModeType mode) { return Autopilot::PlaysMode(mode); }

void RaceDriver::BuildScript() {
  script.clear();
  scriptText.clear();
  nextStep = 0;
  scriptTime = 0;
  auto* game = RunningGame();
  // Only a play-through scripts a level; in the window and in tests the racers and the player race.
  if (!game || !autoPlay) return;
  // With lossSlot 1, plays 1, 4 and 7 lose while 2, 3, 5 and 6 win; with slot 0 the losses are 3,
  // 6 and 9.
  const bool win = (plays % kCycle) != lossSlot;
  const GameModeType mode = game->GetGameModeType();
  if (RacedForReal(mode)) {
    // Counted from the start of the race, with neither scriptDelay nor a random gap added.
    script.push_back({giveUpDelay, "give up", [this] { BackToLobby(); }});
    scriptText.push_back(std::to_string(static_cast<int>(giveUpDelay)) + " give up");
    return;
  }
  float t = scriptDelay;
  // Each step lands 0.3 to 1.2 seconds after the one before, so the list is in time order, which
  // OnFrame relies on. With a scriptDelay of 30 the first falls between 30.3 and 31.2.
  auto add = [&](const char* name, std::function<void()> run) {
    t += random.Range(0.3f, 1.2f);
    script.push_back({t, name, std::move(run)});
  };
  switch (mode) {
    case GameModeType::GameDefault:
    case GameModeType::GameDefaultTrivia:
    case GameModeType::GameTipToe:
    case GameModeType::GameTrellon: {
      const bool trellon = mode == GameModeType::GameTrellon;
      add("push", [this] { Push(); });
      if (trellon) add("fuel 1", [this] { SetFuel(1); });
      if (mode == GameModeType::GameTipToe) {
        add("player falls", [this] { KnockOutPlayer(); });
        add("respawn", [this] { RespawnAll(); });
      }
      auto* podium = Podium();
      const int places = podium ? podium->GetPlacesCount() : 0;
      if (win) {
        // A single place is left for the player; with more, a random number of bots goes first.
        const int before = places > 1 ? random.Range(0, places) : 0;
        for (int i = 0; i < before; ++i) add("bot finishes", [this] { FinishNextBot(); });
        add("player finishes", [this] { FinishPlayer(); });
      } else {
        // The bots fill the podium and the player never finishes: 3 places give three steps, and
        // no podium still gives one.
        for (int i = 0; i < std::max(places, 1); ++i) add("bot finishes", [this] { FinishNextBot(); });
      }
      if (trellon) add("fuel 0", [this] { SetFuel(0); });
      break;
    }
    case GameModeType::GameBonus:
      add("player falls", [this] { KnockOutPlayer(); });
      add("respawn", [this] { RespawnAll(); });
      // A gems level cannot be lost: the losing script leaves it undecided.
      if (win) add("player finishes", [this] { FinishPlayer(); });
      break;
    case GameModeType::GameArena:
    case GameModeType::GameFallio:
      add("push", [this] { Push(); });
      if (win) {
        // Fallen bots are skipped by the command, so one identical step per bot brings them all
        // down.
        for (int i = 0; i < game->GetBotsCount(); ++i) add("bot falls", [this] { KnockOutNextBot(); });
      } else {
        add("bot falls", [this] { KnockOutNextBot(); });
        add("player falls", [this] { KnockOutPlayer(); });
      }
      break;
    case GameModeType::GamePerfectMatch:
      // win is captured by value, so the step's name and its action agree.
      add(win ? "memorise rounds end" : "player falls", [this, win] { win ? EndMemoriseRounds() : KnockOutPlayer(); });
      break;
    default:
      break;
  }
  // An undecided level is left after a while, as a player would give up.
  add("give up", [this] { BackToLobby(); });
  for (const Step& s : script) {
    char line[64];
    // The buffer holds just the number; the name is appended as a string, giving lines such as
    // "30.75 push".
    std::snprintf(line, sizeof line, "%.2f ", static_cast<double>(s.at));
    scriptText.push_back(line + s.name);
  }
}

void RaceDriver::OnFrame() {
  const float dt = eng::Time::deltaTime();
  RunCountdown(dt);
  if (!script.empty()) {
    scriptTime += dt;
    while (nextStep < script.size() && script[nextStep].at <= scriptTime) {
      // The function is copied and the index advanced before the call, since a step that decides
      // the level clears the script, destroying the stored function and resetting the index.
      auto run = script[nextStep++].run;
      run();  // may clear the script (a decision)
      if (script.empty()) break;
    }
  }
  if (pending) {
    pendingTimer -= dt;
    if (pendingTimer <= 0) {
      auto action = std::move(pending);
      // Emptied before the call, so that an action which plans the next one through After does not
      // lose it. A moved-from function is not guaranteed to be empty, hence the explicit null.
      pending = nullptr;
      action();
    }
  }
  ReadKeys();
  ShowState();
}

void RaceDriver::ShowState() {
  auto* text = stateText.Get();
  auto* manager = GlobalGameManager::GetInstance();
  if (!text || !manager || !manager->GetCurrentState()) return;
  std::string line = manager->GetCurrentState()->GetStateName();
  if (manager->GetCurrentState() == manager->GetLobbyStart()) {
    line += "  -  P play";
  } else if (manager->GetCurrentState() == manager->GetGameChoiceBonusState()) {
    line += "  -  P decline";
  } else if (auto* game = RunningGame()) {
    if (game->IsGameSucceed()) line += "  -  WON, Backspace lobby";
    else if (game->IsGameLosed()) line += "  -  LOST, Backspace lobby";
    else if (raceRunning) line += "  -  W/A finish, D/S fall, R respawn, Space push";
  }
  // Written only when it changes, not every frame.
  if (text->GetText() != line) text->SetText(std::move(line));
}

// ---- Keys ------------------------------------------------------------------------------------------

void RaceDriver::ReadKeys() {
  using eng::Input;
  using eng::Key;
  // The keys are independent, so several can act in one frame, and they stay live during automatic
  // play. Results are ignored because a refused command changes nothing.
  if (Input::GetKeyDown(Key::P)) Play();
  if (Input::GetKeyDown(Key::W)) FinishPlayer();
  if (Input::GetKeyDown(Key::A)) FinishNextBot();
  if (Input::GetKeyDown(Key::D)) KnockOutPlayer();
  if (Input::GetKeyDown(Key::S)) KnockOutNextBot();
  if (Input::GetKeyDown(Key::R)) RespawnAll();
  if (Input::GetKeyDown(Key::Space)) Push();
  if (Input::GetKeyDown(Key::Up)) SetFuel(1);
  if (Input::GetKeyDown(Key::Down)) SetFuel(0);
  if (Input::GetKeyDown(Key::Return)) EndMemoriseRounds();
  if (Input::GetKeyDown(Key::Backspace)) BackToLobby();
}

}  // namespace Tools
