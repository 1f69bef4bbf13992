#pragma once
// HTTP GET for game code. A request runs in the background; its reply comes back on the main thread at
// the queue point of a later frame, never inside the call that started it. The run has one current
// client: the game installs the libcurl one at start-up, tests install a fake (the default is a fake
// that knows no address, so nothing leaves the machine unless a real client was installed).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace eng {

class Engine;
class FakeHttpClient;

struct HttpOptions {
  /// Longest wait for the connection (name look-up, TCP and TLS). Non-positive values use the default.
  std::chrono::milliseconds connectTimeout{10000};
  /// Longest time for the whole request, connection included. Non-positive values use the default.
  std::chrono::milliseconds totalTimeout{30000};
  /// A reply body longer than this fails instead of filling memory.
  std::size_t maxBodyBytes = 8u * 1024u * 1024u;
};

struct HttpResponse {
  /// The HTTP status; 0 when no HTTP reply arrived (refused, timed out, cancelled...).
  int status = 0;
  std::string body;
  /// Why the request failed; empty when it succeeded. Never holds the address's query.
  std::string error;
  /// The transport worked and the status is 2xx.
  bool succeeded = false;
};

/// Whether `status` is a 2xx status.
bool IsSuccessStatus(int status);

/// The one result rule every back end uses: `succeeded` is "no transport error and a 2xx status"; a
/// non-2xx status becomes the error "HTTP status N"; any copy of `url`'s query inside `transportError` is
/// blanked out, so an access key in the query cannot reach a log through an error text.
HttpResponse MakeHttpResponse(std::string_view url, int status, std::string body, std::string transportError);

/// Percent-encodes `text` for a path segment or a query value: only RFC 3986's unreserved characters
/// (letters, digits, "-", ".", "_", "~") stay; every other byte becomes %XX with upper-case hex.
std::string PercentEncode(std::string_view text);

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  virtual ~HttpClient() = default;
  /// Starts a GET of `url`. Main thread only, with a current engine (std::logic_error otherwise).
  /// `callback` runs once, on the main thread, at the queue point of a later frame of the engine that was
  /// current here. A client destroyed before the reply delivers a "cancelled" failure instead.
  virtual void Get(const std::string& url, const HttpOptions& options, Callback callback) = 0;
  /// For logs: "fake", "libcurl".
  virtual const char* Name() const = 0;
};

/// The run's current client. Main thread only. Reset to a fresh fake between tests.
class Http {
 public:
  /// The installed client; a fresh FakeHttpClient until one is installed.
  static HttpClient& Client();
  /// Installs `client` (null installs a fresh fake) and returns the previous one, which the caller may
  /// keep or drop (dropping a real client cancels its requests).
  static std::unique_ptr<HttpClient> SetClient(std::unique_ptr<HttpClient> client);
  /// Installs a fresh fake and returns it, for tests to script replies and read requests.
  static FakeHttpClient& UseFake();
  /// Starts a GET on the current client.
  static void Get(const std::string& url, const HttpOptions& options, HttpClient::Callback callback);
};

/// Installs a client for the lifetime of the scope and puts the previous one back afterwards. Declared
/// after the engine, it also makes sure the client's worker is gone before the engine is.
class HttpClientScope {
 public:
  explicit HttpClientScope(std::unique_ptr<HttpClient> client);
  ~HttpClientScope();
  HttpClientScope(const HttpClientScope&) = delete;
  HttpClientScope& operator=(const HttpClientScope&) = delete;

 private:
  std::unique_ptr<HttpClient> previous_;
};

/// A GET as something a routine can wait on:
///   auto get = eng::HttpGetOperation::Start(url, options);
///   eng::WaitAsync reply{get};  // named: GCC 12 destroys a temporary awaiter twice if the routine is stopped
///   co_await reply;
///   if (get->Response().succeeded) ...
class HttpGetOperation : public AsyncOperation {
 public:
  /// Starts the GET on the current client.
  static std::shared_ptr<HttpGetOperation> Start(const std::string& url, const HttpOptions& options);
  bool IsDone() const override { return done_; }
  /// The reply; meaningful once IsDone().
  const HttpResponse& Response() const { return response_; }
  HttpResponse& Response() { return response_; }

 private:
  bool done_ = false;
  HttpResponse response_;
};

/// For back ends: one reply on its way to the main thread. A worker thread fills it in with Complete;
/// the main thread looks at it once per frame through the engine's queue and hands it to the callback
/// there. The worker never touches the engine, so it may even outlive it.
class PendingHttpReply {
 public:
  /// Registers `callback` with the current engine (std::logic_error without one). The callback runs no
  /// earlier than `minimumFrames` frames from now (at least 1) and not before Complete was called.
  static std::shared_ptr<PendingHttpReply> Start(HttpClient::Callback callback, int minimumFrames = 1);

  /// Thread-safe. The first call wins; later ones are ignored.
  void Complete(HttpResponse response);
  /// Thread-safe.
  bool IsComplete() const;

 private:
  struct Poll;
  mutable std::mutex mutex_;
  std::optional<HttpResponse> response_;
  // Main thread only from here on.
  HttpClient::Callback callback_;
  int framesLeft_ = 1;
};

}  // namespace eng
