# The web build, before the core library: what the page's compiler does not find on its own.
# nlohmann/json is header-only: its Debian headers are used as they are, through a folder that
# holds only them (the rest of /usr/include is the desktop's and must not be seen).
set(TAVRINDO_JSON_INCLUDE "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${TAVRINDO_JSON_INCLUDE}")
if(NOT EXISTS "/usr/include/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp is missing: run scripts/deps.sh (package nlohmann-json3-dev)")
endif()
file(CREATE_LINK "/usr/include/nlohmann" "${TAVRINDO_JSON_INCLUDE}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TAVRINDO_JSON_INCLUDE}")
# The page has no threads: what would run on one runs as a step of the frame loop instead.
add_library(Threads::Threads INTERFACE IMPORTED)
# The game reports bad input by exceptions in a few places (JSON, file system): keep them.
add_compile_options(-fexceptions)
