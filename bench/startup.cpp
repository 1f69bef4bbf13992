// Start-up cost of the headless game: process start to the end of its first frame, measured as a whole
// process run of `game --frames 1 --quiet` (which also includes tear-down, so it is an upper bound).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_GameStartToFirstFrame(benchmark::State& state) {
  const std::string game = GAME_BINARY;
  std::vector<std::string> args = {game, "--frames", "1", "--quiet"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("could not start the game binary");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game exited with an error");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_GameStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
