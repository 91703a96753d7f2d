#pragma once
// What differs between the operating systems the game runs on, below everything else: where a
// player's data lives, the program's arguments as UTF-8, opening a link with the system's own
// handler, the local time's offset from UTC. One implementation per system (os_posix.cpp,
// os_windows.cpp); the rest of the game sees only this.

#include <cstdint>
#include <string>
#include <vector>

namespace tav::os {

// The folder for a program's data: $XDG_DATA_HOME/ORG/APP (~/.local/share/ORG/APP) on POSIX
// systems, %APPDATA%\ORG\APP on Windows. Empty when the system names none.
std::string UserDataDirectory(const std::string& org, const std::string& app);

// The program's arguments (without its name) as UTF-8, whatever the system hands over. Called
// first thing in main: it also makes the standard streams pass bytes as they are (Windows would
// turn each "\n" into "\r\n", and CSV or JSON piped elsewhere would differ from Linux's).
std::vector<std::string> Arguments(int argc, char** argv);

// How far the system's local time is ahead of UTC at `secondsSinceEpoch`, in minutes (0 when the
// system cannot say).
long LocalUtcOffsetMinutes(std::int64_t secondsSinceEpoch);

// Opens a web or mail link with the system's handler; true when the handler took it.
bool OpenWithSystem(const std::string& link);

}  // namespace tav::os
