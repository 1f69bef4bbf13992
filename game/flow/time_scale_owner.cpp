/*
 * Keeps one table of pause and slow-motion requests, keyed by the requester's address, and derives
 * the engine's time scale and fixed step from it. A request or a release edits the table first and
 * then calls Apply, which recomputes both values from the entries that remain, so nothing is
 * undone step by step. The keys are compared and not dereferenced.
 */
#include "game/flow/time_scale_owner.h"

#include <algorithm>
#include <vector>

#include "engine/core/static_reset.h"
#include "engine/core/time.h"

namespace Zarvik::Global {

namespace {

struct Request {
  const void* requester;
  bool pause;
  float scale;
};

struct Table {
  std::vector<Request> requests;  // oldest first
  float baseFixedDeltaTime = 0;
};

Table& State() {
  static Table table;
  return table;
}
const bool kReset = eng::StaticResets::Add([] { State() = Table{}; });

void Forget(const void* requester) {
  auto& requests = State().requests;
  requests.erase(std::remove_if(requests.begin(), requests.end(),
                                [requester](const Request& r) { return r.requester == requester; }),
                 requests.end());
}

void Add(Request request) {
  (void)kReset;
  Table& table = State();
  // Dropping the older entry makes a repeated requester the newest: after A at 0.5, B at 0.2 and A
  // at 0.5 again, A's 0.5 applies.
  Forget(request.requester);
  if (table.requests.empty()) table.baseFixedDeltaTime = eng::Time::fixedDeltaTime();
  table.requests.push_back(request);
}

void Apply() {
  Table& table = State();
  if (table.requests.empty()) {
    eng::Time::setTimeScale(1);
    if (table.baseFixedDeltaTime > 0) eng::Time::setFixedDeltaTime(table.baseFixedDeltaTime);
    table.baseFixedDeltaTime = 0;
    return;
  }
  const bool paused = std::any_of(table.requests.begin(), table.requests.end(), [](const Request& r) { return r.pause; });
  float slow = 1;
  // Scales of 0.5 and then 0.2 give 0.2, and 0.5 again once the second is released. Pauses are
  // skipped here so that the step still follows the slow motion beneath them.
  for (auto it = table.requests.rbegin(); it != table.requests.rend(); ++it) {
    if (!it->pause) {
      slow = it->scale;
      break;
    }
  }
  eng::Time::setTimeScale(paused ? 0 : slow);
  // While paused no physics step runs at all; the step stays where the slow motion under the pause wants it,
  // and a zero step is never set.
  if (slow > 0) eng::Time::setFixedDeltaTime(table.baseFixedDeltaTime * slow);
}

}  // namespace

void TimeScaleOwner::RequestPause(const void* requester) {
  Add({requester, true, 0});
  Apply();
}

void TimeScaleOwner::RequestSlowMotion(const void* requester, float scale) {
  // A negative scale becomes 0, which stops time but, unlike a pause, yields to a newer slow
  // motion.
  Add({requester, false, std::max(scale, 0.0f)});
  Apply();
}

void TimeScaleOwner::Release(const void* requester) {
  // Without this return, a stray release on an empty table would set the time scale to 1.
  if (!Holds(requester)) return;
  Forget(requester);
  Apply();
}

bool TimeScaleOwner::Holds(const void* requester) {
  const auto& requests = State().requests;
  return std::any_of(requests.begin(), requests.end(), [requester](const Request& r) { return r.requester == requester; });
}

float TimeScaleOwner::BaseFixedDeltaTime() {
  const Table& table = State();
  return table.requests.empty() ? eng::Time::fixedDeltaTime() : table.baseFixedDeltaTime;
}

}  // namespace Zarvik::Global
