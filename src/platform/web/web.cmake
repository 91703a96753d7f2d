# The web build: the game, the SDL back-end and the page's own services, linked with the
# libraries scripts/web-deps.sh built from Debian's sources, into build/web/ (index.html,
# index.js, index.wasm, index.data, the manifest, the service worker and the icon).
set(TAVRINDO_WEB_DEPS "" CACHE PATH "The libraries built by scripts/web-deps.sh (its --print-prefix)")
set(TAVRINDO_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
set(TAVRINDO_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "The folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf")
if(NOT EXISTS "${TAVRINDO_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${TAVRINDO_WEB_DEPS}/lib/libharfbuzz.a")
  message(FATAL_ERROR "The web libraries are missing: run scripts/web-deps.sh and pass -DTAVRINDO_WEB_DEPS=<its --print-prefix> (make web does both)")
endif()

set(WEB_DIR "${CMAKE_SOURCE_DIR}/src/platform/web")
# The page's data: the font's two faces, as the desktop finds them through fontconfig.
set(WEB_DATA "${CMAKE_BINARY_DIR}/page-data")
file(MAKE_DIRECTORY "${WEB_DATA}/fonts")
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${TAVRINDO_WEB_FONTS}/${face}")
    message(FATAL_ERROR "${TAVRINDO_WEB_FONTS}/${face} is missing: run scripts/deps.sh (package fonts-dejavu-core)")
  endif()
  configure_file("${TAVRINDO_WEB_FONTS}/${face}" "${WEB_DATA}/fonts/${face}" COPYONLY)
endforeach()

file(GLOB SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
list(APPEND WEB_SOURCES src/app/web_main.cpp src/app/web_phone.cpp)
add_executable(tavrindo_web ${SDL_SOURCES} ${WEB_SOURCES})
target_include_directories(tavrindo_web PRIVATE "${TAVRINDO_WEB_DEPS}/include/SDL2" "${TAVRINDO_WEB_DEPS}/include")
target_compile_options(tavrindo_web PRIVATE -Wno-dollar-in-identifier-extension)
target_compile_definitions(tavrindo_web PRIVATE TAVRINDO_HAVE_SDL=1 TAVRINDO_WEB=1
  TAVRINDO_BUNDLED_FONTS="/fonts" TAVRINDO_NO_SDL_IMAGE=1)
target_link_libraries(tavrindo_web PRIVATE tavrindo_core
  "${TAVRINDO_WEB_DEPS}/lib/libSDL2_ttf.a" "${TAVRINDO_WEB_DEPS}/lib/libharfbuzz.a" "${TAVRINDO_WEB_DEPS}/lib/libfreetype.a"
  "${TAVRINDO_WEB_DEPS}/lib/libSDL2.a" "${TAVRINDO_WEB_DEPS}/lib/libz.a")
target_link_options(tavrindo_web PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0
  -lidbfs.js
  "--js-library=${WEB_DIR}/page_library.js"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_tav_web_check,_tav_web_where,_tav_web_chosen,_tav_web_too_large,_tav_web_wake,_tav_web_back,_tav_web_answer]"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  "--pre-js=${WEB_DIR}/page_pre.js"
  "--shell-file=${WEB_DIR}/shell.html"
  "--preload-file=${WEB_DATA}/fonts@/fonts")
set_target_properties(tavrindo_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${TAVRINDO_WEB_OUT}"
  LINK_DEPENDS "${WEB_DIR}/shell.html;${WEB_DIR}/page_pre.js;${WEB_DIR}/page_library.js;${WEB_DIR}/stamp_page.cmake;${WEB_DIR}/sw.js;${WEB_DIR}/manifest.webmanifest;${WEB_DIR}/icon.svg;${WEB_DIR}/icon-maskable.svg")

# What a phone needs to keep the game on its home screen and play it offline.
foreach(f manifest.webmanifest sw.js icon.svg)
  add_custom_command(TARGET tavrindo_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${WEB_DIR}/${f}" "${TAVRINDO_WEB_OUT}/${f}")
endforeach()
# The home screen's icons, drawn from the game's own icon by Debian's rsvg-convert: 192 and 512
# pixels, and one whose square the launcher cuts to its own shape.
find_program(TAVRINDO_RSVG rsvg-convert)
if(NOT TAVRINDO_RSVG)
  message(FATAL_ERROR "rsvg-convert is missing: run scripts/deps.sh librsvg2-bin (make web does)")
endif()
set(WEB_ICONS "")
foreach(icon "icon.svg;192;icon-192.png" "icon.svg;512;icon-512.png" "icon-maskable.svg;512;icon-maskable-512.png")
  list(GET icon 0 svg)
  list(GET icon 1 px)
  list(GET icon 2 png)
  add_custom_command(OUTPUT "${TAVRINDO_WEB_OUT}/${png}"
    COMMAND "${TAVRINDO_RSVG}" -w ${px} -h ${px} -o "${TAVRINDO_WEB_OUT}/${png}" "${WEB_DIR}/${svg}"
    DEPENDS "${WEB_DIR}/${svg}" VERBATIM)
  list(APPEND WEB_ICONS "${TAVRINDO_WEB_OUT}/${png}")
endforeach()
add_custom_target(tavrindo_web_icons ALL DEPENDS ${WEB_ICONS})
# The page's files name their build and hold nothing of the folder they were built in.
add_custom_command(TARGET tavrindo_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} "-DOUT=${TAVRINDO_WEB_OUT}" -P "${WEB_DIR}/stamp_page.cmake")
