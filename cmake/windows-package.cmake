# make windows: build/windows/tavrindo-windows-x64.zip, everything a Windows player needs: the
# game, tavrindo-save, the font, the licence texts of what the executables hold, and a README.
# A double-click opens the game's window and no console beside it.
set_target_properties(tavrindo PROPERTIES WIN32_EXECUTABLE ON)
set(TAVRINDO_WINDOWS_OUT "${CMAKE_SOURCE_DIR}/build/windows" CACHE PATH "Where the zip goes")
set(stage "${CMAKE_BINARY_DIR}/zip/tavrindo")
set(zip "${TAVRINDO_WINDOWS_OUT}/tavrindo-windows-x64.zip")
add_custom_command(OUTPUT "${zip}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/zip"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}/fonts" "${stage}/licenses" "${TAVRINDO_WINDOWS_OUT}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:tavrindo>" "$<TARGET_FILE:tavrindo-save>" "${stage}/"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_BINARY_DIR}/bin/fonts" "${stage}/fonts"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${DEPS}/licenses" "${stage}/licenses"
  COMMAND ${CMAKE_COMMAND} -E copy "/usr/share/doc/fonts-dejavu-core/copyright" "${stage}/licenses/DejaVu-fonts.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/data/windows/README.txt" "${stage}/README.txt"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${zip}"
  COMMAND ${CMAKE_COMMAND} -E chdir "${CMAKE_BINARY_DIR}/zip" zip -q -9 -X -r "${zip}" tavrindo
  DEPENDS tavrindo tavrindo-save "${CMAKE_SOURCE_DIR}/data/windows/README.txt"
  COMMENT "The Windows zip: ${zip}"
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS "${zip}")
