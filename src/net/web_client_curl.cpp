// The desktop's client of a score service: Debian's libcurl, one worker thread, one request at
// a time (a player sends a few a day). Nothing here touches the game: an answer is handed to the
// main thread as it is.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "net/web_client.h"

namespace tav::net {
namespace {

// What Collect fills during one curl_easy_perform. It lives on Exchange's stack, so curl's pointer
// to it holds for that call only. The body never grows past `limit`, which keeps the subtraction
// in Collect from wrapping.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool tooLong = false;
};

// curl calls this repeatedly during a transfer, and a non-zero result makes curl_easy_perform
// return with an error. The flag is set on another thread, hence the atomic.
int Progress(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Compares with the room left: at a limit of 65536 with 65000 bytes held, a chunk of 536 still
  // fits and one of 537 is refused whole.
  if (n > t->limit - t->body.size()) {
    t->tooLong = true;
    return 0;  // curl stops the transfer
  }
  t->body.append(data, n);
  return n;
}

class CurlWebClient final : public WebClient {
 public:
  CurlWebClient(std::string base, ToMainThread toMain, WebLimits limits)
      : base_(std::move(base)), toMain_(std::move(toMain)), limits_(limits) {
    // Done before the worker exists, so that its first curl_easy_init finds the library set up.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { Work(); });
  }
  ~CurlWebClient() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, or the worker could test its wait condition, miss the change and then
      // sleep through the notify.
      stopping_ = true;
    }
    // A transfer under way stops at its next progress call, so that a game never waits for a
    // slow service to close.
    abort_ = true;
    wake_.notify_all();
    // The worker uses the members until it returns, so they may be destroyed only after this.
    worker_.join();
  }

  void Send(WebRequest request, Done done) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({std::move(request), std::move(done)});
      // Counted under the same lock as the push, so Settle's target covers each request queued
      // before it.
      ++sent_;
    }
    wake_.notify_all();
  }

  // Waits for the requests sent before this call; later ones do not prolong it, as the target is a
  // copy. With 5 sent and 3 answered it waits for two more. Their `done` calls may still be
  // waiting for the main thread when it returns.
  void Settle() override {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t target = sent_;
    settled_.wait(lock, [&] { return answered_ >= target || stopping_; });
  }

 private:
  struct Job {
    WebRequest request;
    Done done;
  };

  // The lock is held to take a job and to count it, not during the exchange, so Send does not wait
  // for the network.
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Tested before the queue is touched: jobs still waiting at the end are dropped and their
        // `done` is not called.
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      WebAnswer answer = Exchange(job.request);
      // Comes before the count below, so that an answer Settle waited for has already been handed
      // to toMain_.
      if (job.done && !abort_) toMain_([done = std::move(job.done), answer = std::move(answer)] { done(answer); });
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++answered_;
      }
      settled_.notify_all();
    }
  }

  WebAnswer Exchange(const WebRequest& r) const {
    WebAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
      answer.error = "cannot start a transfer";
      return answer;
    }
    Transfer t;
    t.limit = limits_.maxAnswer;
    const std::string url = base_ + r.path;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    if (!r.installId.empty()) headers = curl_slist_append(headers, ("X-Install-Id: " + r.installId).c_str());
    if (r.method == "POST") headers = curl_slist_append(headers, "Content-Type: application/json");
    // No "Expect: 100-continue" wait before a body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only the address's own scheme, and never a redirect: a 3xx is no answer.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, base_.rfind("https:", 0) == 0 ? "https" : "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalMs);
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Refuses a body whose announced length is too large before reading it; Collect stops one that
    // announces no length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxAnswer));
    // This machine's own service is never reached through a proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tavrindo/" TAVRINDO_VERSION);
    // curl calls the progress function only with this switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort_);
    if (r.method == "POST") {
      // curl keeps the pointer and makes no copy. The body belongs to Work's job, which outlives
      // the transfer.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    } else if (r.method != "GET") {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Tested first, because a stop by Collect reaches `rc` as a mere write error.
    if (t.tooLong || rc == CURLE_FILESIZE_EXCEEDED) {
      answer.error = "the answer is longer than " + std::to_string(limits_.maxAnswer) + " bytes";
    } else if (rc != CURLE_OK) {
      answer.error = curl_easy_strerror(rc);
    } else if (status >= 300 && status < 400) {
      answer.error = "the service answered with a redirect (" + std::to_string(status) + "), which is not followed";
    } else {
      // A 4xx or 5xx ends here too, with its status and body and no error; the caller judges the
      // status.
      answer.status = static_cast<int>(status);
      answer.body = std::move(t.body);
    }
    return answer;
  }

  const std::string base_;
  const ToMainThread toMain_;
  const WebLimits limits_;
  std::mutex mutex_;
  std::condition_variable wake_, settled_;
  std::deque<Job> queue_;
  std::uint64_t sent_ = 0, answered_ = 0;
  bool stopping_ = false;
  std::atomic<bool> abort_{false};
  std::thread worker_;
};

}  // namespace

std::unique_ptr<WebClient> MakeWebClient(std::string checkedUrl, ToMainThread toMainThread, WebLimits limits) {
  return std::make_unique<CurlWebClient>(std::move(checkedUrl), std::move(toMainThread), limits);
}

}  // namespace tav::net
