#pragma once
// Text that came from a file, a script or the command line, made safe to print in a message:
// control characters, escape sequences and bytes that are no UTF-8 never reach a terminal raw.

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// Returns `text` with newlines, returns and tabs written as \n, \r and \t, every other control
// character (C0, DEL, C1) as \xNN or \u00NN, and every byte that is not part of well-formed UTF-8
// as \xNN. Everything else stays as it is, so a message that is already safe does not change and
// a player's language reads normally.
std::string Printable(std::string_view text);

// An echo of input in a message, kept short: `text` as it is when it has at most `max` bytes;
// otherwise its first bytes up to `max` (never cutting a character in two), "...", and how many
// bytes it has in all, so a 50 MB argument makes a line of a hundred characters, not one of 50 MB.
std::string Clipped(std::string_view text, std::size_t max = 120);

}  // namespace tav
