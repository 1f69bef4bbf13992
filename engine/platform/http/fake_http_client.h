#pragma once
// A scripted HTTP client for tests: replies per address, each after a set number of frames, and a record
// of every request made. Nothing leaves the process.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/http/http_client.h"

namespace eng {

class FakeHttpClient : public HttpClient {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    /// A transport failure (refused, timed out...); when set, the status is ignored and reads as 0.
    std::string transportError;
    /// Frames until the callback runs (1: the next frame's queue point). Values below 1 count as 1.
    int delayFrames = 1;
  };
  struct Request {
    std::string url;
    HttpOptions options;
  };

  /// The reply to every later GET of exactly `url`, replacing an earlier script for it.
  void SetReply(const std::string& url, Reply reply);
  /// Shorthand: a 200 reply with `body` after `delayFrames`.
  void SetReply(const std::string& url, std::string body, int delayFrames = 1);
  void ClearReplies() { replies_.clear(); }

  /// A GET of an address without a script fails after one frame, as an unreachable host would.
  void Get(const std::string& url, const HttpOptions& options, Callback callback) override;
  const char* Name() const override { return "fake"; }

  /// Every GET so far, in call order.
  const std::vector<Request>& Requests() const { return requests_; }

 private:
  std::map<std::string, Reply> replies_;
  std::vector<Request> requests_;
};

}  // namespace eng
