# Cross-building for 64-bit Windows with Debian's mingw-w64, in its posix thread model (the
# win32 model has no std::mutex or std::thread). Used by the windows preset and by
# scripts/windows-deps.sh for the libraries; TAVRINDO_WINDOWS_DEPS, when set, is where those are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVRINDO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVRINDO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVRINDO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVRINDO_MINGW}-windres)
set(CMAKE_AR ${TAVRINDO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TAVRINDO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${TAVRINDO_MINGW})
if(DEFINED ENV{TAVRINDO_WINDOWS_DEPS})
  list(APPEND CMAKE_FIND_ROOT_PATH "$ENV{TAVRINDO_WINDOWS_DEPS}")
endif()
if(TAVRINDO_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TAVRINDO_WINDOWS_DEPS}")
endif()
# Programs come from the build machine; headers, libraries and packages only from Windows' side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and tools run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
