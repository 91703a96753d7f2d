#pragma once
// The game's side of the wire to a group's score service: the address the player gave, checked,
// and the desktop's client (Debian's libcurl on a worker thread of its own).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"

namespace tav::net {

// A score service's address: https://HOST[:PORT][/PATH], or http:// to a loopback address
// (127.x.x.x, [::1], localhost) for a service on this machine. No user or password in it, no
// query, no fragment. Returns the address without a trailing "/", or nullopt with `error` set
// to one line for the player.
std::optional<std::string> CheckScoresUrl(std::string_view text, std::string& error);
// The host of a checked address ("scores.example.org", "127.0.0.1:8480").
std::string HostOf(std::string_view checkedUrl);

struct WebLimits {
  long connectMs = 3000;                // to open the connection
  long totalMs = 8000;                  // for the whole exchange
  std::size_t maxAnswer = 64 * 1024;    // bytes of an answer's body; more is refused
};

// Hands work to the main thread (Runtime::PostToMainThread).
using ToMainThread = std::function<void(std::function<void()>)>;

// The client of a checked address: requests go one after another on a worker thread, each
// answer is handed to the main thread through `toMainThread`. Certificates are checked, nothing
// follows a redirect (a 3xx is no answer), an answer longer than the limit is cut off and is no
// answer. nullptr where this build has no libcurl (the page has fetch instead). Its destructor
// stops the worker: answers not yet posted are dropped.
std::unique_ptr<WebClient> MakeWebClient(std::string checkedUrl, ToMainThread toMainThread, WebLimits limits = {});

}  // namespace tav::net
