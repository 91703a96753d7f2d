#pragma once
// Text that came from a file, a script or the command line, made safe to print in a message:
// control characters, escape sequences and bytes that are no UTF-8 never reach a terminal raw.

#include <string>
#include <string_view>

namespace tav {

// Returns `text` with newlines, returns and tabs written as \n, \r and \t, every other control
// character (C0, DEL, C1) as \xNN or \u00NN, and every byte that is not part of well-formed UTF-8
// as \xNN. Everything else stays as it is, so a message that is already safe does not change and
// a player's language reads normally.
std::string Printable(std::string_view text);

}  // namespace tav
