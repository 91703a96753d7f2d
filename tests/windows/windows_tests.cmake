# The tests of the Windows build, run under Wine by make windows-test. Each test executable runs
# as a few shards (one Wine process each) rather than one process per test, since starting a
# Windows process under Wine costs far more than the test inside it. The end-to-end scripts run
# the Windows executables through small wrappers that start them under Wine.
set(WINDOWS_TESTS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(TAVRINDO_WINDOWS_SHARDS 4 CACHE STRING "Shards per test executable under Wine")

# Tests that ask for what Windows does not have, each with the reason. They run on Linux.
set(WINDOWS_LEFT_OUT_FILES
  # fork() and SIGKILL; the Windows build's saves are killed by tests/e2e/killed_saves.sh.
  unit/persistence_kill_test.cpp
  # FIFOs, symbolic links made by ln, POSIX permissions and fork(); the Windows edge has its own
  # tests in tests/windows/unit/.
  unit/persistence_owner_test.cpp
  # fork(), SIGKILL and FIFOs; the Windows game keeps its round log in every end-to-end script
  # that plays an attempt.
  unit/round_log_test.cpp
  # The .NET peer (mono) is a Linux program; the peer's fixtures are read by persistence_fixtures_test.
  unit/persistence_peer_test.cpp)
set(WINDOWS_LEFT_OUT_TESTS
  # A file size limit (setrlimit) has no Windows counterpart.
  "SaveSystemTest.AFailedSaveKeepsTheOldRecordAndSaysSoOnce"
  "LevelFlowTest.AnAttemptWhoseHistoryIsNotSavedSavesNoProgress"
  # Commands in POSIX shell syntax (variables before the program, quotes, 2>&1) and POSIX
  # programs (true, false) as the desktop's opener.
  "SdlFonts.TheGameExitsWithStatusOneAndAMessageWhenTheFontIsMissing"
  "SdlWindow.NoWindowIsAClearErrorWithStatusOne"
  "SdlServices.TheDesktopOpenerIsJudgedByItsExitStatus")

function(tavrindo_windows_suite name label)
  set(srcs)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(left ${WINDOWS_LEFT_OUT_FILES})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${left})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${WINDOWS_TESTS_DIR}/test_support_windows.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -include ${WINDOWS_TESTS_DIR}/posix_env.h)
  target_link_libraries(${name} PRIVATE ${TAVRINDO_SUITE_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAVRINDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAVRINDO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TAVRINDO_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TAVRINDO_GAME_EXE="$<TARGET_FILE:tavrindo>"
    TAVRINDO_SAVE_EXE="$<TARGET_FILE:tavrindo-save>")
  add_dependencies(${name} tavrindo tavrindo-save)
  list(JOIN WINDOWS_LEFT_OUT_TESTS ":" negative)
  math(EXPR last "${TAVRINDO_WINDOWS_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${label}.shard${shard} COMMAND ${name})
    set_tests_properties(${label}.shard${shard} PROPERTIES LABELS ${label} ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${TAVRINDO_WINDOWS_SHARDS};GTEST_SHARD_INDEX=${shard};GTEST_FILTER=-${negative};GTEST_COLOR=no")
  endforeach()
endfunction()

set(TAVRINDO_SUITE_LIBS tavrindo_save_json)
tavrindo_windows_suite(unit_tests unit unit windows/unit)
set(TAVRINDO_SUITE_LIBS tavrindo_core)
tavrindo_windows_suite(scene_tests scene scene)
if(TAVRINDO_SDL)
  set(TAVRINDO_SUITE_LIBS tavrindo_sdl)
  tavrindo_windows_suite(pixel_tests pixel pixel)
endif()

add_executable(lock_probe ${WINDOWS_TESTS_DIR}/lock_probe.cpp)

# The scripts start the Windows executables through these wrappers.
set(wrappers "${CMAKE_BINARY_DIR}/wine-wrappers")
file(MAKE_DIRECTORY "${wrappers}")
foreach(exe tavrindo tavrindo-save tavrindo-solve)
  file(GENERATE OUTPUT "${wrappers}/${exe}"
    CONTENT "#!/bin/sh\n# ${exe}.exe of the Windows build, under Wine.\nexec wine \"$<TARGET_FILE:${exe}>\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
# Scripts about what only a Linux build has.
set(WINDOWS_LEFT_OUT_SCRIPTS
  # make install and the desktop entry.
  install
  # FIFOs and symbolic links to devices are Linux's file kinds; a Windows program under Wine sees
  # through them, and Windows has neither where a record belongs.
  hostile_files
  # The same for the lock file (links, FIFOs, a file of another user, removed by rm under its
  # owner, which Windows itself refuses); a directory there is in tests/windows/unit/.
  unusable_lock
  # Linux's faults of the output and the display: ulimit -f (Wine's own process is ended by
  # SIGXFSZ), a closed pipe (Wine hands the program another error than a broken pipe), no X
  # display (under Wine the window system's message differs).
  save_tool_faults
  nothing_lost
  no_display)
# The score service the Windows game compares with is the Linux build's (make windows-test builds
# it): the Windows client talks to it over loopback.
set(TAVRINDO_LINUX_SERVER "${PROJECT_SOURCE_DIR}/build/default/server/tavrindo-server" CACHE FILEPATH
  "The Linux build's score service, for the scripts that compare with other players")
file(GLOB e2e_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*.sh)
foreach(script ${e2e_scripts})
  get_filename_component(stem ${script} NAME_WE)
  if(stem IN_LIST WINDOWS_LEFT_OUT_SCRIPTS)
    continue()
  endif()
  add_test(NAME e2e.${stem} COMMAND sh ${script})
  set_tests_properties(e2e.${stem} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 ENVIRONMENT
    "TAVRINDO=${wrappers}/tavrindo;TAVRINDO_SAVE=${wrappers}/tavrindo-save;TAVRINDO_SOLVE=${wrappers}/tavrindo-solve;SOURCE_DIR=${PROJECT_SOURCE_DIR};TAVRINDO_LOCK_PROBE=$<TARGET_FILE:lock_probe>;TAVRINDO_SERVER=${TAVRINDO_LINUX_SERVER};PATH=${WINDOWS_TESTS_DIR}:$ENV{PATH}")
endforeach()

# The zip a player receives, and the Windows menu beside the Linux one.
add_executable(png_compare ${WINDOWS_TESTS_DIR}/png_compare.cpp)
target_link_libraries(png_compare PRIVATE tavrindo_sdl)
set(TAVRINDO_LINUX_GAME "${PROJECT_SOURCE_DIR}/build/default/tavrindo" CACHE FILEPATH "The Linux build's game, for the menu comparison")
add_test(NAME windows.zip_contents COMMAND sh ${WINDOWS_TESTS_DIR}/zip_contents.sh)
set_tests_properties(windows.zip_contents PROPERTIES LABELS e2e ENVIRONMENT "TAVRINDO_ZIP=${zip}")
add_test(NAME windows.menu_like_linux COMMAND sh ${WINDOWS_TESTS_DIR}/menu_like_linux.sh)
set_tests_properties(windows.menu_like_linux PROPERTIES LABELS pixel ENVIRONMENT
  "TAVRINDO=${wrappers}/tavrindo;TAVRINDO_LINUX=${TAVRINDO_LINUX_GAME};TAVRINDO_PNG_COMPARE=$<TARGET_FILE:png_compare>")
