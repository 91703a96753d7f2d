# The web build, before the core library: what the page's compiler does not find on its own.
# The page has no JSON (that is the save tool's), so it needs no JSON library.
# The page has no threads: what would run on one runs as a step of the frame loop instead.
add_library(Threads::Threads INTERFACE IMPORTED)
# The game reports bad input by exceptions in a few places (file system): keep them.
add_compile_options(-fexceptions)
# SQLite for the round log, built by scripts/web-deps.sh from Debian's source package.
if(NOT EXISTS "${TAVRINDO_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "The web libraries lack SQLite: run scripts/web-deps.sh and pass -DTAVRINDO_WEB_DEPS=<its --print-prefix> (make web does both)")
endif()
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${TAVRINDO_WEB_DEPS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TAVRINDO_WEB_DEPS}/include")
