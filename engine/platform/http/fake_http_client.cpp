/*
 * Answers each GET from a table of scripted replies keyed by the exact address. The reply is
 * completed within the call, and PendingHttpReply alone holds it back for the scripted frames.
 */
#include "engine/platform/http/fake_http_client.h"

#include <utility>

namespace eng {

void FakeHttpClient::SetReply(const std::string& url, Reply reply) { replies_[url] = std::move(reply); }

void FakeHttpClient::SetReply(const std::string& url, std::string body, int delayFrames) {
  Reply reply;
  reply.body = std::move(body);
  reply.delayFrames = delayFrames;
  SetReply(url, std::move(reply));
}

void FakeHttpClient::Get(const std::string& url, const HttpOptions& options, Callback callback) {
  // Recorded before Start, which throws without a running engine, so a refused request still shows
  // in Requests().
  requests_.push_back({url, options});
  Reply reply;
  if (auto it = replies_.find(url); it != replies_.end()) {
    reply = it->second;
  } else {
    reply.status = 0;
    reply.transportError = "no reply scripted for this address";
  }
  auto pending = PendingHttpReply::Start(std::move(callback), reply.delayFrames);
  pending->Complete(MakeHttpResponse(url, reply.status, std::move(reply.body), std::move(reply.transportError)));
}

}  // namespace eng
