#pragma once
// All-pairs shortest paths on a small weighted graph, at once or spread over frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace Kestrin::Utils {

class FloydWarshall {
 public:
  /// Marks a missing edge in the adjacency matrix and an unreachable pair in the results.
  static constexpr int Infinity = 99999;

  /// Zero-filled verticesCount x verticesCount matrices; a count below 1 makes an empty graph.
  explicit FloydWarshall(int verticesCount);
  /// A copy has results of its own; routines running on the source keep writing to the source only.
  FloydWarshall(const FloydWarshall& other);
  /// Routines still running on this object stop without calling their onFinished.
  FloydWarshall& operator=(const FloydWarshall& other);

  /// Fills the distance and path tables from adjMatrix (N x N, Infinity where there is no edge).
  /// Ties keep the earlier path. Throws std::invalid_argument when adjMatrix is not N x N.
  void Calculate(const std::vector<std::vector<int>>& adjMatrix);
  /// The same work one step at a time: the routine waits a frame whenever a shared counter, advanced
  /// before each step, wraps to 0, so the first frame does operationsCountInOneFrame - 1 steps and later
  /// frames operationsCountInOneFrame. Calls onFinished in the frame of the last step. Start it on a
  /// component; if this object is destroyed or assigned to first, the routine stops without onFinished.
  /// Throws std::invalid_argument when operationsCountInOneFrame is below 1 or adjMatrix is not N x N.
  eng::Routine CalculateRoutine(std::vector<std::vector<int>> adjMatrix, int operationsCountInOneFrame,
                                std::function<void()> onFinished);

  /// N.
  int GetVerticesCount() const { return N; }
  /// Shortest distance from vertex1 to vertex2; Infinity when unreachable. Throws std::out_of_range
  /// for a vertex outside [0, N).
  int GetDistance(int vertex1, int vertex2) const;
  /// v, the vertices in between in order, then u. Throws std::invalid_argument for v == u or an
  /// unreachable pair (check GetDistance first), std::out_of_range for a vertex outside [0, N).
  std::vector<int> GetPath(int v, int u) const;

 private:
  static eng::Routine RunRoutine(FloydWarshall* self, std::weak_ptr<int> alive, std::vector<std::vector<int>> adjMatrix,
                                 int operationsCountInOneFrame, std::function<void()> onFinished);
  void CheckMatrix(const std::vector<std::vector<int>>& adjMatrix) const;
  void InitialisePair(const std::vector<std::vector<int>>& adjMatrix, int v, int u);
  void Relax(int k, int v, int u);
  /// The whole calculation as one run of steps, so the routine and Calculate go through the same order.
  std::int64_t StepCount() const;
  void Step(const std::vector<std::vector<int>>& adjMatrix, std::int64_t step);
  int Size() const { return N > 0 ? N : 0; }

  int N;
  std::vector<std::vector<int>> cost;
  std::vector<std::vector<int>> path;
  // Routines hold a weak copy: they stop once this object is gone or was assigned over.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Kestrin::Utils
