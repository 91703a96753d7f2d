# The Windows build: the game, tavrindo-save and the tests for 64-bit Windows, cross-built with
# Debian's mingw-w64 over the static libraries scripts/windows-deps.sh builds from Debian's
# sources. Every executable is linked statically (the C and C++ runtimes and winpthread too), so
# it needs nothing but Windows' own DLLs. The font ships beside the game, in fonts\.
set(TAVRINDO_WINDOWS_DEPS "" CACHE PATH "The libraries built by scripts/windows-deps.sh (its --print-prefix)")
set(TAVRINDO_WINDOWS_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "The folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf")
set(DEPS "${TAVRINDO_WINDOWS_DEPS}")
if(NOT EXISTS "${DEPS}/lib/libSDL2.a" OR NOT EXISTS "${DEPS}/lib/libSDL2_ttf.a")
  message(FATAL_ERROR "The Windows libraries are missing: run scripts/windows-deps.sh and pass -DTAVRINDO_WINDOWS_DEPS=<its --print-prefix> (make windows does both)")
endif()

add_link_options(-static -s)
# All executables in one folder, beside the fonts they look for there.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/bin/fonts")
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${TAVRINDO_WINDOWS_FONTS}/${face}")
    message(FATAL_ERROR "${TAVRINDO_WINDOWS_FONTS}/${face} is missing: run scripts/deps.sh (package fonts-dejavu-core)")
  endif()
  configure_file("${TAVRINDO_WINDOWS_FONTS}/${face}" "${CMAKE_BINARY_DIR}/bin/fonts/${face}" COPYONLY)
endforeach()

# The data folder, links and wide arguments (src/os/os_windows.cpp).
target_link_libraries(tavrindo_core PUBLIC shell32 ole32 uuid)
# Windows' headers without their min and max macros.
target_compile_definitions(tavrindo_core PUBLIC NOMINMAX WIN32_LEAN_AND_MEAN)

# The game's manifest: UTF-8 as the code page of every narrow call, sharp drawing on screens
# scaled above 100 %, and Windows 10's behaviour.
enable_language(RC)
set(TAVRINDO_EXE_EXTRA "${CMAKE_SOURCE_DIR}/data/windows/tavrindo.rc")

if(TAVRINDO_SDL)
  find_package(SDL2 REQUIRED CONFIG)
  file(GLOB_RECURSE SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
  add_library(tavrindo_sdl STATIC ${SDL_SOURCES})
  target_include_directories(tavrindo_sdl PUBLIC "${DEPS}/include/SDL2" "${DEPS}/include")
  target_link_libraries(tavrindo_sdl PUBLIC tavrindo_core
    "${DEPS}/lib/libSDL2_ttf.a" "${DEPS}/lib/libSDL2_image.a" "${DEPS}/lib/libharfbuzz.a"
    "${DEPS}/lib/libfreetype.a" "${DEPS}/lib/libpng.a" "${DEPS}/lib/libz.a" SDL2::SDL2)
  # The game's own main is the entry point (no SDL2main); the font is the bundled one.
  target_compile_definitions(tavrindo_sdl PUBLIC TAVRINDO_HAVE_SDL=1 SDL_MAIN_HANDLED)
  target_compile_definitions(tavrindo_sdl PRIVATE TAVRINDO_BUNDLED_FONTS="fonts")
endif()
