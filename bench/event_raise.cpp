// What a raise costs next to the plainest alternative: OnUpdate is raised every frame, so a raise of ten
// member callbacks should stay within twice a loop over std::function.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/events/event.h"
#include "framework/events/event_trace.h"

namespace {

constexpr int kSubscribers = 10;

struct Sink {
  int hits = 0;
  void Hit() { benchmark::DoNotOptimize(++hits); }
};

// Stands in for the log manager, which writes nothing.
struct SilentReceiver : Kestrin::EventTrace::Receiver {
  void OnEventTrace(Kestrin::KestrinLogType, const Kestrin::TraceText& text) override {
    benchmark::DoNotOptimize(&text);
  }
};

void RaiseEvent(benchmark::State& state, bool withReceiver) {
  std::array<Sink, kSubscribers> sinks{};
  Kestrin::Event<> event{"OnUpdate"};
  for (Sink& s : sinks) event += Kestrin::Bind<&Sink::Hit>(&s);
  SilentReceiver receiver;
  Kestrin::EventTrace::SetReceiver(withReceiver ? &receiver : nullptr);
  for (auto _ : state) event.Call();
  Kestrin::EventTrace::SetReceiver(nullptr);
}

void BM_EventRaise(benchmark::State& state) { RaiseEvent(state, false); }
void BM_EventRaiseSilentReceiver(benchmark::State& state) { RaiseEvent(state, true); }

void BM_FunctionVector(benchmark::State& state) {
  std::array<Sink, kSubscribers> sinks{};
  std::vector<std::function<void()>> callbacks;
  for (Sink& s : sinks) callbacks.emplace_back([&s] { s.Hit(); });
  for (auto _ : state)
    for (const auto& f : callbacks) f();
}

BENCHMARK(BM_EventRaise);
BENCHMARK(BM_EventRaiseSilentReceiver);
BENCHMARK(BM_FunctionVector);

// Prints the usual table, then each raise's time as a multiple of the std::function loop. The timings
// are noisy on a shared machine: with --benchmark_repetitions=N the medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration) {
        cpuTimes_[name] = run.GetAdjustedCPUTime();
      }
    }
    for (const auto& [name, time] : medians_) cpuTimes_[name] = time;
  }
  void PrintRatios() const {
    const auto base = cpuTimes_.find("BM_FunctionVector");
    if (base == cpuTimes_.end() || base->second <= 0) return;
    for (const char* name : {"BM_EventRaise", "BM_EventRaiseSilentReceiver"}) {
      const auto it = cpuTimes_.find(name);
      if (it != cpuTimes_.end())
        std::printf("%s / BM_FunctionVector = %.2fx (goal: within 2x)\n", name, it->second / base->second);
    }
  }

 private:
  std::map<std::string, double> cpuTimes_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
