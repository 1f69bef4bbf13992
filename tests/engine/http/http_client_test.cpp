/*
 * Checks the HTTP layer without a network: how a status and a transport error become a response,
 * percent-encoding, the scripted fake, which client is current, and how a worker thread's result
 * gets back to the main thread. With the fake, a test scripts replies by address, sends requests
 * through Http::Get and then steps the host, which is when callbacks run. PendingHttpReply follows
 * the same path for real transports: Complete may come from another thread, but the callback waits
 * for a frame.
 */
#include "engine/platform/http/http_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http/fake_http_client.h"
#include "engine/testing/test_host.h"

namespace {

using eng::FakeHttpClient;
using eng::Http;
using eng::HttpResponse;
using eng::TestHost;

struct StatusCase {
  int status;
  std::string transportError;
  bool succeeded;
  // The status the response should report. It differs from the input when there is a transport
  // error: 200 with "Connection refused" reads back as 0.
  int readStatus;
  std::string error;
};

TEST(HttpResponseRule, SucceedsOnlyOnA2xxStatusWithoutTransportError) {
  // The cases probe the edges of the range: 199 fails while 200 and 299 pass.
  const StatusCase cases[] = {
      {200, "", true, 200, ""},
      {204, "", true, 204, ""},
      {299, "", true, 299, ""},
      {199, "", false, 199, "HTTP status 199"},
      {301, "", false, 301, "HTTP status 301"},
      {404, "", false, 404, "HTTP status 404"},
      {500, "", false, 500, "HTTP status 500"},
      {200, "Connection refused", false, 0, "Connection refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const HttpResponse r = eng::MakeHttpResponse("https://h/p", c.status, "body", c.transportError);
    EXPECT_EQ(r.succeeded, c.succeeded);
    EXPECT_EQ(r.status, c.readStatus);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(HttpResponseRule, ErrorTextNeverCarriesTheQuery) {
  // The key appears below both inside the full address and twice by itself, so removing the
  // address's query alone would not be enough.
  const std::string url = "https://h/v4/x?key=SECRET123";
  const HttpResponse r =
      eng::MakeHttpResponse(url, 0, {}, "could not fetch " + url + " (query key=SECRET123, again key=SECRET123)");
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.error.find("SECRET123"), std::string::npos) << r.error;
  // The part before the question mark stays, so the message still tells which address failed.
  EXPECT_NE(r.error.find("could not fetch https://h/v4/x"), std::string::npos) << r.error;
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  // Encoding goes byte by byte: the two-byte UTF-8 sequence C3 A9 becomes %C3%A9. The case with a
  // zero byte passes its length, since a string built from a plain literal would stop at that
  // byte.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a/b?c#d&e=f", "a%2Fb%3Fc%23d%26e%3Df"},
      {"Sheet 1!A1:B2", "Sheet%201%21A1%3AB2"},
      {"%2F", "%252F"},  // an encoded-looking input is encoded again, not passed through
      {"\xC3\xA9\xE2\x82\xAC", "%C3%A9%E2%82%AC"},
      {std::string("a\0b", 3), "a%00b"},
      {"+", "%2B"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(eng::PercentEncode(in), out) << in;
}

class FakeHttp : public ::testing::Test {
 protected:
  // Must come before fake: a new TestHost starts with a fresh fake client, so a reference taken
  // earlier would not be to the one in use.
  TestHost host;
  FakeHttpClient& fake = Http::UseFake();
  std::vector<std::pair<std::string, HttpResponse>> replies;

  void Get(const std::string& url, eng::HttpOptions options = {}) {
    // Copies url into the callback, because the parameter is only a reference and the callback
    // runs in a later frame.
    Http::Get(url, options, [this, url](HttpResponse r) { replies.emplace_back(url, std::move(r)); });
  }
};

TEST_F(FakeHttp, DeliversAfterTheScriptedFramesAndNeverInsideGet) {
  fake.SetReply("http://a", "A", 3);
  fake.SetReply("http://b", "B", 1);
  FakeHttpClient::Reply zero;
  zero.body = "Z";
  zero.delayFrames = 0;  // still not inside Get
  fake.SetReply("http://z", zero);
  Get("http://a");
  Get("http://b");
  Get("http://z");
  EXPECT_TRUE(replies.empty());
  host.Step();
  // Delays of 0 and 1 both arrive in the first frame, in the order of the requests: b was asked
  // for before z.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].second.body, "B");
  EXPECT_EQ(replies[1].second.body, "Z");
  // Nothing is due in the second frame; the reply for a has a delay of 3 and comes in the third.
  host.Step();
  EXPECT_EQ(replies.size(), 2u);
  host.Step();
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[2].first, "http://a");
  EXPECT_TRUE(replies[2].second.succeeded);
  host.Step(5);
  EXPECT_EQ(replies.size(), 3u) << "each callback runs once";
}

TEST_F(FakeHttp, RecordsRequestsAndFailsUnscriptedAddresses) {
  eng::HttpOptions options;
  options.totalTimeout = std::chrono::milliseconds(1234);
  FakeHttpClient::Reply notFound;
  notFound.status = 404;
  notFound.body = "missing";
  fake.SetReply("http://404", notFound);
  // No reply is scripted for this address, so it fails like a broken connection, with status 0 and
  // an error text. The scripted 404 also fails but keeps its status and body.
  Get("http://nowhere", options);
  Get("http://404");
  host.Step();
  ASSERT_EQ(fake.Requests().size(), 2u);
  EXPECT_EQ(fake.Requests()[0].url, "http://nowhere");
  EXPECT_EQ(fake.Requests()[0].options.totalTimeout.count(), 1234);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_FALSE(replies[0].second.succeeded);
  EXPECT_EQ(replies[0].second.status, 0);
  EXPECT_FALSE(replies[0].second.error.empty());
  EXPECT_FALSE(replies[1].second.succeeded);
  EXPECT_EQ(replies[1].second.status, 404);
  EXPECT_EQ(replies[1].second.body, "missing");
}

TEST_F(FakeHttp, RoutineWaitsForTheReply) {
  fake.SetReply("http://r", "ok", 2);
  // Polled by hand, without a coroutine: a delay of 2 frames keeps IsDone false after the first
  // step and makes it true after the second.
  auto get = eng::HttpGetOperation::Start("http://r", {});
  EXPECT_FALSE(get->IsDone());
  host.Step();
  EXPECT_FALSE(get->IsDone());
  host.Step();
  ASSERT_TRUE(get->IsDone());
  EXPECT_EQ(get->Response().body, "ok");
}

TEST(HttpCurrentClient, EachTestHostStartsWithAFreshFake) {
  {
    TestHost first;
    auto& fake = Http::UseFake();
    fake.SetReply("http://x", "x");
    Http::Get("http://x", {}, [](HttpResponse) {});
    EXPECT_EQ(fake.Requests().size(), 1u);
  }
  TestHost second;
  // UseFake is not called for the second host; the cast shows that the current client is a fake
  // from the start, and the empty list shows it is not the one used above.
  auto* fresh = dynamic_cast<FakeHttpClient*>(&Http::Client());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Requests().empty());
}

TEST(HttpCurrentClient, ScopePutsThePreviousClientBack) {
  TestHost host;
  auto& outer = Http::UseFake();
  {
    eng::HttpClientScope scope(std::make_unique<FakeHttpClient>());
    EXPECT_NE(&Http::Client(), &outer);
  }
  // Compares addresses, so the very same client has to be back, not an equal new one.
  EXPECT_EQ(&Http::Client(), &outer);
}

TEST(HttpCurrentClient, GetWithoutAnEngineIsAContractBreak) {
  TestHost::ResetStatics();
  // The throw depends on this: with an engine still current, Get would have a place to deliver to.
  ASSERT_EQ(eng::Engine::Current(), nullptr);
  EXPECT_THROW(Http::Get("http://x", {}, [](HttpResponse) {}), std::logic_error);
  TestHost::ResetStatics();
}

TEST(PendingHttpReply, WorkerResultRunsOnTheMainThread) {
  TestHost host;
  std::optional<std::thread::id> ranOn;
  auto pending = eng::PendingHttpReply::Start([&](HttpResponse r) {
    // Also guards the rule that the first result wins, as the later Complete carries the body
    // "second".
    EXPECT_EQ(r.body, "from worker");
    ranOn = std::this_thread::get_id();
  });
  host.Step(3);
  EXPECT_FALSE(ranOn) << "no reply yet";
  std::thread worker([pending] { pending->Complete(eng::MakeHttpResponse("http://w", 200, "from worker", {})); });
  // After the join the result has surely been handed in, so a single step is enough to deliver it.
  worker.join();
  pending->Complete(eng::MakeHttpResponse("http://w", 500, "second", {}));  // ignored: the first one won
  host.Step();
  ASSERT_TRUE(ranOn);
  EXPECT_EQ(*ranOn, std::this_thread::get_id());
}

TEST(PendingHttpReply, CompletingAfterTheEngineIsGoneIsHarmless) {
  std::shared_ptr<eng::PendingHttpReply> pending;
  bool called = false;
  {
    TestHost host;
    pending = eng::PendingHttpReply::Start([&](HttpResponse) { called = true; });
    // The host then goes away with the reply still open; the shared pointer outside the block
    // keeps the pending object alive for the worker.
    host.Step();
  }
  std::thread worker([pending] { pending->Complete(eng::MakeHttpResponse("http://w", 200, "late", {})); });
  worker.join();
  // A new engine gets frames of its own, to show that it does not pick up the late result meant
  // for the old one.
  TestHost next;
  next.Step(3);
  EXPECT_FALSE(called) << "a reply never reaches another engine";
}

}  // namespace
