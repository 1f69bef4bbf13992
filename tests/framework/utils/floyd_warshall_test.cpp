/*
 * Tests an all-pairs shortest path solver, both in one call and as a routine spread over frames.
 * Calculate or CalculateRoutine works through a square weight matrix, in which X marks a missing
 * edge, and GetDistance and GetPath then read the results. The routine tests run it on a component
 * inside a FrameworkHost and count the frames until the callback. If the graph is destroyed or
 * assigned over midway, its routine has to end without calling back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/floyd_warshall.h"

namespace {

using Kestrin::Utils::FloydWarshall;
using Matrix = std::vector<std::vector<int>>;
constexpr int X = FloydWarshall::Infinity;

// 0 -> 1 -> 2 is shorter than the direct 0 -> 2; nothing leads back to 0.
const Matrix kTriangle{{0, 1, 5}, {X, 0, 1}, {X, X, 0}};
// 0 -> 1 -> 2 -> 3 by weights 1, the direct 0 -> 3 ties at 3.
const Matrix kTie{{0, 1, X, 3}, {X, 0, 1, X}, {X, X, 0, 1}, {X, X, X, 0}};

TEST(FloydWarshall, ShortestDistancesAndPaths) {
  FloydWarshall graph(3);
  graph.Calculate(kTriangle);
  EXPECT_EQ(graph.GetVerticesCount(), 3);
  // The direct edge costs 5 and the way through vertex 1 costs 1 + 1 = 2. A path lists both of its
  // ends.
  EXPECT_EQ(graph.GetDistance(0, 2), 2);
  EXPECT_EQ(graph.GetPath(0, 2), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(graph.GetPath(0, 1), (std::vector<int>{0, 1}));
  // An unreachable vertex gives Infinity as its distance, while asking for the path throws, so
  // callers can test the distance first.
  EXPECT_EQ(graph.GetDistance(2, 0), FloydWarshall::Infinity);
  EXPECT_EQ(graph.GetDistance(1, 1), 0);
}

TEST(FloydWarshall, TiesKeepTheEarlierPath) {
  FloydWarshall graph(4);
  // The way through 1 and 2 also costs 3. Only a strictly shorter way replaces a known one, so the
  // direct edge stays.
  graph.Calculate(kTie);
  EXPECT_EQ(graph.GetDistance(0, 3), 3);
  EXPECT_EQ(graph.GetPath(0, 3), (std::vector<int>{0, 3}));
  EXPECT_EQ(graph.GetPath(1, 3), (std::vector<int>{1, 2, 3}));
}

TEST(FloydWarshall, BrokenQueriesFailCleanly) {
  FloydWarshall graph(3);
  graph.Calculate(kTriangle);
  EXPECT_THROW(graph.GetPath(2, 0), std::invalid_argument);  // unreachable
  EXPECT_THROW(graph.GetPath(1, 1), std::invalid_argument);  // no path to itself
  EXPECT_THROW(graph.GetPath(0, 3), std::out_of_range);
  EXPECT_THROW(graph.GetDistance(-1, 0), std::out_of_range);
  // The matrix must have as many rows as the graph has vertices, and every row must be that long
  // too; the next line has one short row.
  EXPECT_THROW(graph.Calculate(Matrix{{0, 1}, {1, 0}}), std::invalid_argument);
  EXPECT_THROW(graph.Calculate(Matrix{{0, 1, 1}, {1, 0}, {1, 1, 0}}), std::invalid_argument);
}

TEST(FloydWarshall, LargeWeightsDoNotOverflow) {
  // Twice this is 4000000000, beyond the int maximum of 2147483647. A sum that wrapped to a
  // negative number would look shorter than any real path.
  const int big = 2000000000;
  FloydWarshall graph(3);
  graph.Calculate(Matrix{{0, big, X}, {X, 0, big}, {X, X, 0}});
  EXPECT_EQ(graph.GetDistance(0, 2), X);  // the sum does not fit, so the missing edge stays missing
  EXPECT_EQ(graph.GetDistance(0, 1), big);
}

TEST(FloydWarshall, EmptyGraphDoesNothing) {
  FloydWarshall none(0);
  EXPECT_NO_THROW(none.Calculate({}));
  // A negative count behaves like an empty graph but is reported back as given.
  FloydWarshall negative(-3);
  EXPECT_NO_THROW(negative.Calculate({}));
  EXPECT_EQ(negative.GetVerticesCount(), -3);
}

// Has no behaviour of its own; it is there to run the routine.
struct Host : eng::Component {
  ENG_COMPONENT(Host)
};

class FloydWarshallRoutineTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;
  // Declared after the host because creating a game object needs its engine, and members are
  // initialised in order.
  Host* owner = eng::CreateGameObject("graph")->AddComponent<Host>();
  int finished = 0;

  // Frames stepped until onFinished ran (0: inside StartRoutine), or -1.
  int FramesUntilFinished(FloydWarshall& graph, const Matrix& m, int perFrame, int limit = 200) {
    owner->StartRoutine(graph.CalculateRoutine(m, perFrame, [this] { ++finished; }));
    for (int frame = 0; frame <= limit; ++frame) {
      // Checked before stepping, so a routine that ends inside StartRoutine counts as 0 frames.
      // The counter must be 0 on entry, which is why a test that calls this again resets it first.
      if (finished) return frame;
      host.Step();
    }
    return -1;
  }
};

// 3 vertices: 9 set-up steps and 27 relaxations.
TEST_F(FloydWarshallRoutineTest, OneOperationPerFrameWaitsBeforeEveryStep) {
  FloydWarshall graph(3);
  // The routine waits before each of the 9 + 27 = 36 steps, so the starting call does none and
  // every frame does one.
  EXPECT_EQ(FramesUntilFinished(graph, kTriangle, 1), 36);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(graph.GetPath(0, 2), (std::vector<int>{0, 1, 2}));
}

TEST_F(FloydWarshallRoutineTest, FirstFrameDoesOneStepLessThanTheOthers) {
  FloydWarshall graph(3);
  EXPECT_EQ(FramesUntilFinished(graph, kTriangle, 4), 9);  // 3 + 8 * 4 = 35 < 36 <= 3 + 9 * 4
  FloydWarshall again(3);
  finished = 0;
  EXPECT_EQ(FramesUntilFinished(again, kTriangle, 37), 0);  // all within the starting call
  FloydWarshall exact(3);
  finished = 0;
  EXPECT_EQ(FramesUntilFinished(exact, kTriangle, 36), 1);  // 35 steps, then a wait before the last
}

TEST_F(FloydWarshallRoutineTest, SpreadResultsMatchTheDirectOnes) {
  FloydWarshall direct(4), spread(4);
  direct.Calculate(kTie);
  // Makes sure the work was really spread: 16 + 64 = 80 steps at 7 per frame cannot finish in the
  // starting call. A result of -1, for never finished, fails here as well.
  ASSERT_GT(FramesUntilFinished(spread, kTie, 7), 0);
  for (int v = 0; v < 4; ++v)
    for (int u = 0; u < 4; ++u) EXPECT_EQ(spread.GetDistance(v, u), direct.GetDistance(v, u));
  EXPECT_EQ(spread.GetPath(0, 3), direct.GetPath(0, 3));
}

TEST_F(FloydWarshallRoutineTest, InvalidStepCountIsRejectedAtOnce) {
  FloydWarshall graph(3);
  // The exception comes from the call itself, before any routine is started, so the mistake
  // surfaces at the caller.
  EXPECT_THROW(graph.CalculateRoutine(kTriangle, 0, {}), std::invalid_argument);
  EXPECT_THROW(graph.CalculateRoutine(Matrix{{0}}, 3, {}), std::invalid_argument);
}

TEST_F(FloydWarshallRoutineTest, RoutineStopsQuietlyWhenItsGraphIsGone) {
  auto graph = std::make_unique<FloydWarshall>(3);
  owner->StartRoutine(graph->CalculateRoutine(kTriangle, 2, [this] { ++finished; }));
  // By now 1 + 2 * 2 = 5 of the 36 steps are done, so the graph disappears in the middle of the
  // work.
  host.Step(2);
  graph.reset();
  host.Step(40);
  EXPECT_EQ(finished, 0);
}

TEST_F(FloydWarshallRoutineTest, AssignedGraphStopsItsRunningRoutine) {
  FloydWarshall graph(3);
  owner->StartRoutine(graph.CalculateRoutine(kTriangle, 2, [this] { ++finished; }));
  host.Step(2);
  graph = FloydWarshall(1);  // smaller tables: the old routine must not write into them
  // Far more frames than the remaining steps would need, so a routine that was still alive would
  // have called back by the end.
  host.Step(40);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(graph.GetVerticesCount(), 1);
}

}  // namespace
