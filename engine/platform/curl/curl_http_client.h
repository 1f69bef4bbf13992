#pragma once
// The real HTTP client, on libcurl. One worker thread drives every request of the client at once (a
// stalled server holds up nobody else); replies go back to the main thread through PendingHttpReply.
//
// What it promises: certificates are verified (libcurl's default, never turned off); http and https only;
// redirects are not followed (a 3xx is a failure like any other non-2xx status); the connect and total
// time-outs of each request are failures; a body over the request's cap is a failure. Destroying the
// client cancels what is still running and joins the worker before it returns.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/http/http_client.h"

namespace eng {

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Get(const std::string& url, const HttpOptions& options, Callback callback) override;
  const char* Name() const override { return "libcurl"; }

 private:
  struct Job {
    std::string url;
    HttpOptions options;
    std::shared_ptr<PendingHttpReply> reply;
  };
  struct Transfer;

  void Run();
  /// libcurl and the worker start with the first request, so a run that fetches nothing pays nothing.
  void StartOnce();

  std::once_flag started_;
  void* multi_ = nullptr;  // CURLM*, used by the worker only (curl_multi_wakeup excepted)
  std::mutex mutex_;
  std::vector<Job> incoming_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace eng
