/*
 * Computes the shortest distance and the predecessor for every vertex pair with the Floyd-Warshall
 * algorithm. Calculate and the frame-spread routine both go through the numbered steps of Step,
 * which fill cost and path in place. GetDistance and GetPath read the same tables, so results are
 * final only after the last step. A waiting routine watches alive_ to learn whether its object
 * still exists and still holds the same graph.
 */
#include "framework/utils/floyd_warshall.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Kestrin::Utils {

// Size() reads N, which is declared before the tables and therefore initialised first; moving N
// below them in the class would break this.
FloydWarshall::FloydWarshall(int verticesCount)
    : N(verticesCount),
      cost(static_cast<std::size_t>(Size()), std::vector<int>(static_cast<std::size_t>(Size()), 0)),
      path(static_cast<std::size_t>(Size()), std::vector<int>(static_cast<std::size_t>(Size()), 0)) {}

// alive_ is left out on purpose of the list and gets a new token. With a shared one, a copy would
// keep the token alive after the source is destroyed, and the source's routines would go on with a
// dangling pointer.
FloydWarshall::FloydWarshall(const FloydWarshall& other) : N(other.N), cost(other.cost), path(other.path) {}

FloydWarshall& FloydWarshall::operator=(const FloydWarshall& other) {
  if (this != &other) {
    N = other.N;
    cost = other.cost;
    path = other.path;
    alive_ = std::make_shared<int>(0);  // sizes may differ now: earlier routines must not go on
  }
  return *this;
}

void FloydWarshall::CheckMatrix(const std::vector<std::vector<int>>& adjMatrix) const {
  bool ok = adjMatrix.size() == static_cast<std::size_t>(Size());
  for (const auto& row : adjMatrix) ok = ok && row.size() == static_cast<std::size_t>(Size());
  if (!ok)
    throw std::invalid_argument("FloydWarshall: the adjacency matrix must be " + std::to_string(Size()) + " x " +
                                std::to_string(Size()));
}

void FloydWarshall::InitialisePair(const std::vector<std::vector<int>>& adjMatrix, int v, int u) {
  const auto sv = static_cast<std::size_t>(v);
  const auto su = static_cast<std::size_t>(u);
  cost[sv][su] = adjMatrix[sv][su];
  // path[v][u] is the vertex just before u on the way from v: v itself for a direct edge, -1 for
  // none. The 0 on the diagonal is never followed, as GetPath rejects equal vertices.
  path[sv][su] = v == u ? 0 : (cost[sv][su] == Infinity ? -1 : v);
}

void FloydWarshall::Relax(int k, int v, int u) {
  const auto sk = static_cast<std::size_t>(k);
  const auto sv = static_cast<std::size_t>(v);
  const auto su = static_cast<std::size_t>(u);
  // Infinity is an ordinary int, so it must not enter the sum: 99999 plus a weight of -5 would
  // pass for a shorter route.
  if (cost[sv][sk] == Infinity || cost[sk][su] == Infinity) return;
  // In 64 bits, so large weights cannot overflow; the stored value saturates at the int range.
  const std::int64_t through = static_cast<std::int64_t>(cost[sv][sk]) + cost[sk][su];
  if (through < cost[sv][su]) {
    cost[sv][su] = static_cast<int>(std::max<std::int64_t>(through, std::numeric_limits<int>::min()));
    // The route now ends with the k to u part, so u's predecessor is taken from row k.
    path[sv][su] = path[sk][su];
  }
}

std::int64_t FloydWarshall::StepCount() const {
  const std::int64_t n = Size();
  return n * n + n * n * n;
}

void FloydWarshall::Step(const std::vector<std::vector<int>>& adjMatrix, std::int64_t step) {
  // First every pair is initialised, row by row; then every k relaxes every pair, row by row.
  const std::int64_t n = N;
  const std::int64_t pairs = n * n;
  if (step < pairs) {
    InitialisePair(adjMatrix, static_cast<int>(step / n), static_cast<int>(step % n));
    return;
  }
  step -= pairs;
  // k changes slowest, which the algorithm depends on: all pairs must be done with one k before
  // the next. For n = 3, step 14 after the subtraction gives k = 1, v = 1, u = 2.
  Relax(static_cast<int>(step / pairs), static_cast<int>(step / n % n), static_cast<int>(step % n));
}

void FloydWarshall::Calculate(const std::vector<std::vector<int>>& adjMatrix) {
  // With no vertices there are no steps, and adjMatrix is not looked at.
  if (N <= 0) return;
  CheckMatrix(adjMatrix);
  for (std::int64_t step = 0; step < StepCount(); ++step) Step(adjMatrix, step);
}

eng::Routine FloydWarshall::CalculateRoutine(std::vector<std::vector<int>> adjMatrix, int operationsCountInOneFrame,
                                             std::function<void()> onFinished) {
  if (operationsCountInOneFrame < 1)
    throw std::invalid_argument("FloydWarshall::CalculateRoutine: operationsCountInOneFrame must be at least 1, got " +
                                std::to_string(operationsCountInOneFrame));
  // This function is not a coroutine itself, so bad arguments throw at the call and not later
  // inside the running routine.
  if (N > 0) CheckMatrix(adjMatrix);
  return RunRoutine(this, alive_, std::move(adjMatrix), operationsCountInOneFrame, std::move(onFinished));
}

// Matrix, callback and token are taken by value, so the coroutine frame owns them across waits.
// self is a bare pointer and relies on alive.
eng::Routine FloydWarshall::RunRoutine(FloydWarshall* self, std::weak_ptr<int> alive,
                                       std::vector<std::vector<int>> adjMatrix, int operationsCountInOneFrame,
                                       std::function<void()> onFinished) {
  const std::int64_t steps = self->StepCount();
  int counter = 0;
  for (std::int64_t step = 0; step < steps; ++step) {
    // With 3 operations the counter runs 1, 2, 0, so steps 0 and 1 come before the first wait.
    // With 1 it is always 0, and each step waits for a frame.
    counter = (counter + 1) % operationsCountInOneFrame;
    if (counter == 0) {
      co_await eng::NextFrame{};
      // Must stay directly after the wait and before self is used, since the object may have been
      // destroyed in the meantime.
      if (alive.expired()) co_return;
    }
    self->Step(adjMatrix, step);
  }
  // self is not used from here on, so the callback may destroy the object.
  if (onFinished) onFinished();
}

int FloydWarshall::GetDistance(int vertex1, int vertex2) const {
  if (vertex1 < 0 || vertex1 >= N || vertex2 < 0 || vertex2 >= N)
    throw std::out_of_range("FloydWarshall::GetDistance: vertex outside the graph");
  return cost[static_cast<std::size_t>(vertex1)][static_cast<std::size_t>(vertex2)];
}

std::vector<int> FloydWarshall::GetPath(int v, int u) const {
  if (v < 0 || v >= N || u < 0 || u >= N) throw std::out_of_range("FloydWarshall::GetPath: vertex outside the graph");
  if (v == u) throw std::invalid_argument("FloydWarshall::GetPath: a path needs two different vertices");
  const auto& row = path[static_cast<std::size_t>(v)];
  if (row[static_cast<std::size_t>(u)] < 0)
    throw std::invalid_argument("FloydWarshall::GetPath: vertex " + std::to_string(u) + " is unreachable from " +
                                std::to_string(v));
  // Walk back from u through the predecessors; a simple path has at most N - 2 vertices in between, so
  // more steps mean the tables were left inconsistent (a negative cycle).
  std::vector<int> between;
  // For the route 0, 2, 1, 3 the walk starts at 1, goes to 2 and stops at 0. between then holds 1,
  // 2 and is inserted in reverse below.
  for (int x = row[static_cast<std::size_t>(u)]; x != v; x = row[static_cast<std::size_t>(x)]) {
    if (x < 0 || x >= N || static_cast<int>(between.size()) >= N)
      throw std::logic_error("FloydWarshall::GetPath: the path tables hold a cycle (negative weights?)");
    between.push_back(x);
  }
  std::vector<int> result{v};
  result.insert(result.end(), between.rbegin(), between.rend());
  result.push_back(u);
  return result;
}

}  // namespace Kestrin::Utils
