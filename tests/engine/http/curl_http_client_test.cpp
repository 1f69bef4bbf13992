/*
 * Runs eng::CurlHttpClient over real sockets against a LoopbackServer, whose responder function
 * decides which bytes, or what silence, the client meets. Get gives each request a shared slot
 * that its callback fills, and StepUntilAll steps the host until the slots hold a value, after
 * which the test reads status, body and error from them. The server answers on its own thread, so
 * frames have to be stepped alongside real time.
 */
#include "engine/platform/curl/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/test_host.h"
#include "loopback_server.h"

namespace {

using namespace std::chrono_literals;
using eng::HttpOptions;
using eng::HttpResponse;
using eng::testing::HttpReply;
using eng::testing::LoopbackServer;
using Clock = std::chrono::steady_clock;

// Every request here goes to 127.0.0.1; the fixture steps frames on the real clock until replies arrive.
class CurlHttp : public ::testing::Test {
 protected:
  // Declared before client and therefore destroyed after it, so the host is still there while the
  // client shuts down.
  eng::TestHost host;
  std::unique_ptr<eng::CurlHttpClient> client = std::make_unique<eng::CurlHttpClient>();

  static HttpOptions Quick() {
    HttpOptions o;
    o.connectTimeout = 2000ms;
    // Shorter than the 8000 ms limit of StepUntilAll, so a request that hangs comes back as a
    // timed-out reply before the test stops waiting.
    o.totalTimeout = 5000ms;
    return o;
  }

  /// Starts a GET; the reply lands in the returned slot.
  std::shared_ptr<std::optional<HttpResponse>> Get(const std::string& url, const HttpOptions& options = Quick()) {
    // The callback holds a share of the slot, so it has a place to write even if the test has let
    // go of its own. An empty optional means no reply yet, which differs from a failed reply.
    auto slot = std::make_shared<std::optional<HttpResponse>>();
    client->Get(url, options, [slot](HttpResponse r) { *slot = std::move(r); });
    return slot;
  }

  /// Steps frames until every slot is filled or `limit` passes.
  void StepUntilAll(const std::vector<std::shared_ptr<std::optional<HttpResponse>>>& slots,
                    std::chrono::milliseconds limit = 8000ms) {
    const auto until = Clock::now() + limit;
    auto done = [&] {
      for (auto& s : slots)
        if (!s->has_value()) return false;
      return true;
    };
    while (!done() && Clock::now() < until) {
      host.Step();
      // Gives the sockets real time to work; without it the loop would race through frames.
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(done()) << "no reply within " << limit.count() << " ms";
  }
};

TEST_F(CurlHttp, OkReplyCarriesTheBodyAndThePathIsSentAsGiven) {
  LoopbackServer server([](const std::string&) { return HttpReply(200, "OK", "hello, table"); });
  auto reply = Get(server.Url("/v4/a%2Fb/values/x%20y?key=k%2B1"));
  StepUntilAll({reply});
  const HttpResponse& r = **reply;
  EXPECT_TRUE(r.succeeded) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello, table");
  EXPECT_TRUE(r.error.empty());
  ASSERT_EQ(server.RequestLines().size(), 1u);
  // Compared byte for byte: a decoded %2F would add a path segment, and a decoded %2B would put a
  // bare plus in the query.
  EXPECT_EQ(server.RequestLines()[0], "GET /v4/a%2Fb/values/x%20y?key=k%2B1 HTTP/1.1");
}

TEST_F(CurlHttp, StatusOtherThan2xxIsAFailureAndRedirectsAreNotFollowed) {
  const std::pair<int, const char*> cases[] = {{404, "Not Found"}, {500, "Server Error"}, {302, "Found"}};
  for (const auto& [status, reason] : cases) {
    SCOPED_TRACE(status);
    // The init-captures copy status and reason because C++17 does not let a lambda capture
    // structured bindings directly.
    LoopbackServer server([&, status = status, reason = reason](const std::string&) {
      // Each case sends the Location header, but only 302 could make a client act on it; a second
      // request line would then give it away.
      return HttpReply(status, reason, "error page", "Location: /elsewhere\r\n");
    });
    auto reply = Get(server.Url("/sheet"));
    StepUntilAll({reply});
    const HttpResponse& r = **reply;
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.error, "HTTP status " + std::to_string(status));
    EXPECT_EQ(server.RequestLines().size(), 1u) << "one request, no redirect followed";
  }
}

TEST_F(CurlHttp, SilentServerHitsTheTotalTimeOutWithoutHoldingUpOthers) {
  LoopbackServer server([](const std::string& head) {
    // find(...) == 0 matches only at the very start of the head, which is the request line.
    return head.find("GET /stall") == 0 ? std::string() : HttpReply(200, "OK", "quick");
  });
  HttpOptions stallOptions = Quick();
  stallOptions.totalTimeout = 300ms;
  // Taken before the request starts, so the measured time covers the whole time-out and cannot
  // fall below 300 ms.
  const auto start = Clock::now();
  auto stalled = Get(server.Url("/stall"), stallOptions);
  auto quick = Get(server.Url("/quick"));
  StepUntilAll({quick});
  EXPECT_FALSE(stalled->has_value()) << "the quick reply came first";
  EXPECT_TRUE((*quick)->succeeded);
  StepUntilAll({stalled});
  const auto took = Clock::now() - start;
  const HttpResponse& r = **stalled;
  EXPECT_FALSE(r.succeeded);
  // No status line ever arrived, so there is no status to report.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_GE(took, 300ms);
  // Below the 5000 ms that Quick sets, which shows that the request's own 300 ms limit was the one
  // applied.
  EXPECT_LT(took, 4000ms);
}

TEST_F(CurlHttp, RefusedConnectionIsAFailureWithoutTheQueryInTheError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x?key=SECRET42";
  auto reply = Get(url);
  StepUntilAll({reply});
  const HttpResponse& r = **reply;
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.error.find("SECRET42"), std::string::npos) << r.error;
}

TEST_F(CurlHttp, BodyOverTheCapIsAFailure) {
  const std::string big(5000, 'x');
  // With a Content-Length the size is known up front; without one it is found while reading.
  LoopbackServer server([&](const std::string& head) {
    if (head.find("GET /sized") == 0) return HttpReply(200, "OK", big);
    // Written by hand because HttpReply puts a Content-Length in each reply; here the closing
    // connection marks the end of the body.
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big;
  });
  HttpOptions capped = Quick();
  capped.maxBodyBytes = 1000;
  auto sized = Get(server.Url("/sized"), capped);
  auto streamed = Get(server.Url("/streamed"), capped);
  // The same 5000 bytes without the lowered cap, to show that the size fails only because of
  // maxBodyBytes.
  auto fits = Get(server.Url("/sized"));
  StepUntilAll({sized, streamed, fits});
  for (const auto* r : {&**sized, &**streamed}) {
    EXPECT_FALSE(r->succeeded);
    EXPECT_EQ(r->error, "reply larger than 1000 bytes");
    // The part read before the cap was hit is not handed out.
    EXPECT_TRUE(r->body.empty());
  }
  EXPECT_TRUE((*fits)->succeeded);
  EXPECT_EQ((*fits)->body.size(), big.size());
}

TEST_F(CurlHttp, DestroyingTheClientCancelsAndReturnsPromptly) {
  LoopbackServer server([](const std::string&) { return std::string(); });
  HttpOptions patient = Quick();
  patient.totalTimeout = 60000ms;
  auto reply = Get(server.Url("/never"), patient);
  // Waits until the request is under way, or there would be nothing to cancel. No frames are
  // stepped here, so the request has to go out without them.
  const auto until = Clock::now() + 3000ms;
  while (server.RequestLines().empty() && Clock::now() < until) std::this_thread::sleep_for(2ms);
  ASSERT_FALSE(server.RequestLines().empty()) << "the request reached the server";
  const auto start = Clock::now();
  client.reset();
  // Far under the 60000 ms time-out, so the destructor cannot have waited for the request to run
  // out.
  EXPECT_LT(Clock::now() - start, 2000ms);
  // The callback still gets its one reply, a failed one, although the client no longer exists.
  host.Step();
  ASSERT_TRUE(reply->has_value());
  EXPECT_FALSE((*reply)->succeeded);
  EXPECT_NE((*reply)->error.find("cancelled"), std::string::npos);
}

}  // namespace
