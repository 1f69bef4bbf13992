#include "engine/platform/http/http_client.h"

#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/platform/http/fake_http_client.h"

namespace eng {
namespace {

std::unique_ptr<HttpClient>& Installed() {
  static std::unique_ptr<HttpClient> client;
  return client;
}
// A fresh run reaches no real server, whatever the previous one installed.
const bool kReset = StaticResets::Add([] { Installed().reset(); });

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void BlankOut(std::string& text, std::string_view secret) {
  if (secret.empty()) return;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
    text.replace(at, secret.size(), "...");
}

}  // namespace

bool IsSuccessStatus(int status) { return status >= 200 && status <= 299; }

HttpResponse MakeHttpResponse(std::string_view url, int status, std::string body, std::string transportError) {
  HttpResponse r;
  r.status = transportError.empty() ? status : 0;
  r.body = std::move(body);
  r.error = std::move(transportError);
  if (r.error.empty() && !IsSuccessStatus(r.status)) r.error = "HTTP status " + std::to_string(r.status);
  r.succeeded = r.error.empty();
  // Error texts of transport libraries may quote the address; its query can carry an access key.
  if (const auto q = url.find('?'); q != std::string_view::npos) {
    BlankOut(r.error, url.substr(q + 1));
    BlankOut(r.error, url.substr(q));
  }
  return r;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

HttpClient& Http::Client() {
  (void)kReset;
  auto& c = Installed();
  if (!c) c = std::make_unique<FakeHttpClient>();
  return *c;
}

std::unique_ptr<HttpClient> Http::SetClient(std::unique_ptr<HttpClient> client) {
  (void)kReset;
  std::unique_ptr<HttpClient> previous = std::move(Installed());
  Installed() = client ? std::move(client) : std::make_unique<FakeHttpClient>();
  return previous;
}

FakeHttpClient& Http::UseFake() {
  auto fake = std::make_unique<FakeHttpClient>();
  FakeHttpClient& raw = *fake;
  SetClient(std::move(fake));
  return raw;
}

void Http::Get(const std::string& url, const HttpOptions& options, HttpClient::Callback callback) {
  Client().Get(url, options, std::move(callback));
}

HttpClientScope::HttpClientScope(std::unique_ptr<HttpClient> client) : previous_(Http::SetClient(std::move(client))) {}

HttpClientScope::~HttpClientScope() {
  // The scope's client goes now (its worker joined), not at some later reset.
  std::unique_ptr<HttpClient> mine = Http::SetClient(std::move(previous_));
  mine.reset();
}

std::shared_ptr<HttpGetOperation> HttpGetOperation::Start(const std::string& url, const HttpOptions& options) {
  auto op = std::make_shared<HttpGetOperation>();
  Http::Get(url, options, [op](HttpResponse response) {
    op->response_ = std::move(response);
    op->done_ = true;
  });
  return op;
}

// The main thread's look at one pending reply, posted again each frame until the reply is in. It lives
// in the engine's queue, so it dies with the engine and never runs on another one.
struct PendingHttpReply::Poll {
  Engine* engine;
  std::shared_ptr<PendingHttpReply> reply;

  void operator()() const {
    PendingHttpReply& r = *reply;
    if (r.framesLeft_ > 0) --r.framesLeft_;
    std::optional<HttpResponse> response;
    if (r.framesLeft_ == 0) {
      std::lock_guard<std::mutex> lock(r.mutex_);
      if (r.response_) response = std::move(r.response_);
    }
    if (!response) {
      engine->Post(*this);
      return;
    }
    // The slot stays "complete" (a later Complete is ignored) while the callback is handed over.
    {
      std::lock_guard<std::mutex> lock(r.mutex_);
      r.response_ = HttpResponse{};
    }
    r.framesLeft_ = -1;
    HttpClient::Callback callback = std::move(r.callback_);
    if (callback) callback(std::move(*response));
  }
};

std::shared_ptr<PendingHttpReply> PendingHttpReply::Start(HttpClient::Callback callback, int minimumFrames) {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("an HTTP request needs a running engine to deliver its reply");
  auto reply = std::make_shared<PendingHttpReply>();
  reply->callback_ = std::move(callback);
  reply->framesLeft_ = minimumFrames < 1 ? 1 : minimumFrames;
  engine->Post(Poll{engine, reply});
  return reply;
}

void PendingHttpReply::Complete(HttpResponse response) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!response_) response_ = std::move(response);
}

bool PendingHttpReply::IsComplete() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return response_.has_value();
}

}  // namespace eng
