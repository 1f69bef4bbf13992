/*
 * Runs HTTP GET requests on one worker thread that drives a libcurl multi handle. Get queues a job
 * under the mutex and wakes the worker, which turns each job into a Transfer, adds it to the set
 * and completes its reply when libcurl reports it done. The mutex guards only the incoming queue;
 * the list of running transfers is local to the worker. Shutdown sets the stop flag, wakes the
 * worker and joins it before the set is freed.
 */
#include "engine/platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace eng {
namespace {

constexpr const char* kCancelled = "cancelled: the HTTP client shut down";

// libcurl's global state belongs to the process, so the flag is shared by every client rather than
// kept per client.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zero and negative values take the fallback, because libcurl reads a total time-out of 0 as no
// limit at all.
long Milliseconds(std::chrono::milliseconds value, std::chrono::milliseconds fallback) {
  return static_cast<long>((value.count() > 0 ? value : fallback).count());
}

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

}  // namespace

// One running request and its easy handle. libcurl keeps pointers to this object and its error
// buffer, so it must stay at one address: it cannot be copied, and the worker holds it by
// unique_ptr so that a growing vector does not move it.
struct CurlHttpClient::Transfer {
  Job job;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  explicit Transfer(Job j) : job(std::move(j)) {}
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never passes the cap even when the server announces no
    // length. With a cap of 1000 and 900 bytes held, a chunk of 100 fits and one of 101 aborts.
    if (t->body.size() + n > t->job.options.maxBodyBytes) {
      t->tooLarge = true;
      return 0;  // anything but n aborts the transfer
    }
    t->body.append(data, n);
    return n;
  }

  // False when libcurl refused a setting; the transfer then fails before it starts.
  bool Configure() {
    easy = curl_easy_init();
    if (!easy) return false;
    const HttpOptions defaults;
    bool ok = true;
    // Each option is still attempted after a failure; ok stays false once one was refused.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    // Signals are process-wide; a worker thread must not use them for its time-outs.
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         Milliseconds(job.options.connectTimeout, defaults.connectTimeout)));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(job.options.totalTimeout, defaults.totalTimeout)));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes)));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, this));
    return ok;
  }

  // Moves the body or error text out, so it can be called once, while the easy handle is still
  // alive. Status 0 marks a request that got no usable reply.
  HttpResponse Finish(CURLcode result) {
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      return MakeHttpResponse(job.url, static_cast<int>(status), std::move(body), {});
    }
    std::string error;
    // The cap is tested first: an abort from Write arrives as a general write error, whose text
    // would hide the real reason.
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED)
      error = "reply larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
    else if (errorBuffer[0] != '\0')
      error = errorBuffer;
    else
      error = curl_easy_strerror(result);
    return MakeHttpResponse(job.url, 0, {}, std::move(error));
  }
};

CurlHttpClient::CurlHttpClient() = default;

void CurlHttpClient::StartOnce() {
  // If this throws, the once flag stays unset and the next Get tries again. multi_ is set before
  // the thread starts because Run reads it straight away.
  std::call_once(started_, [this] {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl: could not create a transfer set");
    worker_ = std::thread([this] { Run(); });
  });
}

CurlHttpClient::~CurlHttpClient() {
  if (!multi_) return;  // never used
  // Set before the wake-up, so the worker finds it when its poll returns.
  stop_ = true;
  curl_multi_wakeup(Multi(multi_));
  if (worker_.joinable()) worker_.join();
  curl_multi_cleanup(Multi(multi_));
}

void CurlHttpClient::Get(const std::string& url, const HttpOptions& options, Callback callback) {
  StartOnce();
  Job job{url, options, PendingHttpReply::Start(std::move(callback))};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  curl_multi_wakeup(Multi(multi_));
}

void CurlHttpClient::Run() {
  CURLM* multi = Multi(multi_);
  std::vector<std::unique_ptr<Transfer>> active;
  while (!stop_) {
    std::vector<Job> jobs;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Takes the whole queue at once, so the lock is not held during libcurl work and Get is not
      // kept waiting.
      jobs.swap(incoming_);
    }
    for (auto& job : jobs) {
      auto t = std::make_unique<Transfer>(std::move(job));
      // A refused transfer never joins active; its destructor frees the easy handle on the way out
      // of this pass.
      if (!t->Configure() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        t->job.reply->Complete(MakeHttpResponse(t->job.url, 0, {}, "libcurl refused the request's settings"));
        continue;
      }
      active.push_back(std::move(t));
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
      if (it == active.end()) continue;
      const CURLcode result = msg->data.result;  // read before the handle leaves the set
      // The handle leaves the set first, Finish then reads the status from it, and erasing the
      // transfer frees it.
      curl_multi_remove_handle(multi, (*it)->easy);
      (*it)->job.reply->Complete((*it)->Finish(result));
      active.erase(it);
    }
    if (stop_) break;
    // Sleeps until a socket is ready, a time-out is due, a new request arrives or the client stops.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Requests still running, and below those queued but never started, each get a cancelled reply,
  // so no callback is left without an outcome.
  for (auto& t : active) {
    curl_multi_remove_handle(multi, t->easy);
    t->job.reply->Complete(MakeHttpResponse(t->job.url, 0, {}, kCancelled));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& job : incoming_) job.reply->Complete(MakeHttpResponse(job.url, 0, {}, kCancelled));
  incoming_.clear();
}

}  // namespace eng
