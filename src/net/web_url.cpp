/*
 * Decides whether a typed address can be the base of a score service, and takes the host out of
 * one already accepted. CheckScoresUrl first tests length, characters and scheme, then splits what
 * stands before the first slash into host and port and tests each; the first rule broken ends it.
 * Plain http passes only when LoopbackHost knows the host. HostOf checks nothing again.
 */
#include <cctype>

#include "net/web_client.h"
#include "util/printable.h"

namespace tav::net {
namespace {

// Compares text and looks nothing up. It expects the host without its port, and an IPv6 address in
// its brackets.
bool LoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as four decimal numbers.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0, digits = 0, value = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      if (++digits > 3 || value > 255) return false;
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0;
}

bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

std::optional<std::string> CheckScoresUrl(std::string_view text, std::string& error) {
  const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
    error = "--scores-url " + why + ", not \"" + Printable(Clipped(std::string(text))) + "\"";
    return std::nullopt;
  };
  if (text.size() > 512) return refuse("is at most 512 characters");
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
      return refuse("has no spaces, control characters or letters outside ASCII");
  bool https = false;
  std::string_view rest;
  if (text.rfind("https://", 0) == 0) {
    https = true;
    rest = text.substr(8);
  } else if (text.rfind("http://", 0) == 0) {
    rest = text.substr(7);
  } else {
    return refuse("needs an https:// address");
  }
  if (rest.find_first_of("?#") != std::string_view::npos) return refuse("has no query or fragment");
  const std::size_t slash = rest.find('/');
  // Without a slash the position is npos, and this takes all of `rest`.
  const std::string_view authority = rest.substr(0, slash);
  if (authority.find('@') != std::string_view::npos) return refuse("carries no user name or password");
  std::string_view host = authority, port;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return refuse("needs a closing ] after an IPv6 address");
    host = authority.substr(0, close + 1);
    for (char c : host.substr(1, host.size() - 2))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return refuse("needs a valid IPv6 address");
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return refuse("needs a port after a colon");
      port = authority.substr(close + 2);
    }
  } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    for (char c : host)
      if (!HostChar(c)) return refuse("needs a host name");
  } else {
    for (char c : host)
      if (!HostChar(c)) return refuse("needs a host name");
  }
  if (host.empty() || host == "[]") return refuse("needs a host");
  // Gives "host:" its message. A bracketed host is left out because its own colons would match;
  // "[::1]:" is caught by the next test.
  if (authority.find(':') != std::string_view::npos && host.back() != ']' && port.empty()) return refuse("needs a port after a colon");
  // An authority longer than its host means that a colon was written, even with nothing after it.
  if (!port.empty() || (authority.size() > host.size())) {
    // Five digits at most keep `p` at 99999 or below, so the sum cannot overflow.
    if (port.empty() || port.size() > 5) return refuse("needs a port from 1 to 65535");
    int p = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return refuse("needs a port from 1 to 65535");
      p = p * 10 + (c - '0');
    }
    if (p < 1 || p > 65535) return refuse("needs a port from 1 to 65535");
  }
  if (!https && !LoopbackHost(host)) return refuse("uses https (plain http only to this machine: 127.0.0.1, [::1], localhost)");
  std::string checked(text);
  while (checked.size() > 1 && checked.back() == '/' && checked.size() > (https ? 8u : 7u) + authority.size()) checked.pop_back();
  return checked;
}

// Keeps the port with the host; text without "://" gives an empty string.
std::string HostOf(std::string_view checkedUrl) {
  const std::size_t start = checkedUrl.find("://");
  if (start == std::string_view::npos) return {};
  const std::string_view rest = checkedUrl.substr(start + 3);
  return std::string(rest.substr(0, rest.find('/')));
}

}  // namespace tav::net
