# The files of the zip and of the Windows Installer package, as installed
# (scripts/release.sh stages them with cmake --install, packs them with
# windows/make_zip.py and windows/make_msi.py): Quellibor.exe and
# quellibor-cli.exe beside README.txt and LICENSE.txt in UTF-8 with a
# byte-order mark and CR LF line ends, which Notepad on every Windows
# shows right, and the Group Policy templates in policy\ as an
# administrator copies them (Quellibor.admx, en-US\, zh-CN\).
if(NOT TARGET Quellibor OR NOT TARGET quellibor-cli)
  return()
endif()

string(ASCII 239 187 191 utf8_bom)
function(NotepadText source output bom)
  file(READ ${source} text)
  file(CONFIGURE OUTPUT ${output} CONTENT "${bom}${text}" @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
NotepadText(${CMAKE_CURRENT_SOURCE_DIR}/windows/README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt "${utf8_bom}")
NotepadText(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt "")

install(TARGETS Quellibor quellibor-cli RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/windows/policy DESTINATION .)
