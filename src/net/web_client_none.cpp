// Builds without libcurl (the page, which asks through the browser's fetch): no client.
#include "net/web_client.h"

namespace tav::net {

std::unique_ptr<WebClient> MakeWebClient(std::string, ToMainThread, WebLimits) { return nullptr; }

}  // namespace tav::net
