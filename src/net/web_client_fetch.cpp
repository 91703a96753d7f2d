// The page's client of a score service: the browser's fetch (page_pre.js's tavFetch), which
// never holds up a frame. The page sends nothing to a service its address named until the player
// has said yes to that host; the answer comes back into the game's next frame on the main thread.
#include <emscripten.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "net/web_client.h"

namespace tav::net {
namespace {

// clang-format off
EM_JS(void, PageScoresService, (const char* base, const char* host), {
  if (Module.tavScoresService) Module.tavScoresService(UTF8ToString(base), UTF8ToString(host));
});

EM_JS(void, PageFetch, (int id, const char* method, const char* url, const char* body, const char* installId,
                        int totalMs, int maxBytes), {
  Module.tavFetch(id, { method: UTF8ToString(method), url: UTF8ToString(url), body: UTF8ToString(body),
                        installId: UTF8ToString(installId), totalMs: totalMs, maxBytes: maxBytes });
});
// clang-format on

class FetchWebClient;
FetchWebClient* active = nullptr;  // the page has one client, for the page's answers to find

class FetchWebClient final : public WebClient {
 public:
  FetchWebClient(std::string base, ToMainThread toMain, WebLimits limits)
      : base_(std::move(base)), toMain_(std::move(toMain)), limits_(limits) {
    active = this;
    PageScoresService(base_.c_str(), HostOf(base_).c_str());
  }
  ~FetchWebClient() override {
    // Answers still on their way find no client and are dropped.
    if (active == this) active = nullptr;
  }

  void Send(WebRequest request, Done done) override {
    const int id = ++lastId_;
    pending_[id] = std::move(done);
    const std::string url = base_ + request.path;
    PageFetch(id, request.method.c_str(), url.c_str(), request.body.c_str(), request.installId.c_str(),
              static_cast<int>(limits_.totalMs), static_cast<int>(limits_.maxAnswer));
  }

  void Answered(int id, WebAnswer answer) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Done done = std::move(it->second);
    pending_.erase(it);
    toMain_([done = std::move(done), answer = std::move(answer)] { done(answer); });
  }

 private:
  std::string base_;
  ToMainThread toMain_;
  WebLimits limits_;
  int lastId_ = 0;
  std::map<int, Done> pending_;
};

}  // namespace

std::unique_ptr<WebClient> MakeWebClient(std::string checkedUrl, ToMainThread toMainThread, WebLimits limits) {
  return std::make_unique<FetchWebClient>(std::move(checkedUrl), std::move(toMainThread), limits);
}

}  // namespace tav::net

// From the page: request `id` has its answer (status 0: none, and `error` says why); `body`
// holds `length` bytes, read no further than the client's limit.
extern "C" EMSCRIPTEN_KEEPALIVE void tav_web_answer(int id, int status, const char* body, int length, const char* error) {
  if (!tav::net::active) return;
  tav::WebAnswer answer;
  answer.status = status;
  if (body && length > 0) answer.body.assign(body, static_cast<std::size_t>(length));
  if (error) answer.error = error;
  tav::net::active->Answered(id, std::move(answer));
}
