# The Debian package of the command line: /usr/bin/quellibor, its manual
# page, its bash completion, the units quellibor-watch.service and
# quellibor-station.service (installed, not enabled) and
# /usr/share/doc/quellibor with the machine-readable copyright file and the
# changelog. Dependencies come from dpkg-shlibdeps.
set(linux ${CMAKE_CURRENT_SOURCE_DIR}/linux)
set(staged ${CMAKE_CURRENT_BINARY_DIR})
set(doc share/doc/quellibor)

# The changelog's latest entry is the release being made.
file(STRINGS ${linux}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^quellibor \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${linux}/changelog begins with \"${latest}\": "
                      "add an entry for version ${PROJECT_VERSION} on top")
endif()

# Manual page and changelog are shipped as gzip -9n makes them.
function(Gzipped source output)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
configure_file(${linux}/quellibor.1.in ${staged}/quellibor.1 @ONLY)
Gzipped(${staged}/quellibor.1 ${staged}/quellibor.1.gz)
Gzipped(${linux}/changelog ${staged}/changelog.gz)

# The copyright file in the machine-readable format, its licence text that
# of LICENSE, after the copyright line.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE license_lines)
set(holder "")
set(license_text "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder ${CMAKE_MATCH_1})
  elseif(holder AND NOT (license_text STREQUAL "" AND line STREQUAL ""))
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endif()
endforeach()
file(WRITE ${staged}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Quellibor\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  "\n"
  "License: Expat\n"
  "${license_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

install(TARGETS quellibor RUNTIME DESTINATION bin)
# Stripped as dh_strip does it, also of the compilers' notes.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/quellibor\"
                              COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${staged}/quellibor.1.gz DESTINATION share/man/man1)
install(FILES ${linux}/quellibor.bash DESTINATION share/bash-completion/completions RENAME quellibor)
install(FILES ${linux}/quellibor-watch.service ${linux}/quellibor-station.service DESTINATION /lib/systemd/system)
install(FILES ${staged}/copyright ${staged}/changelog.gz DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME quellibor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the rest.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "quellibor protects USB sticks and disks against malware that spreads\n"
    "through autorun files: it occupies the name Autorun.inf in the root of a\n"
    "drive with a directory, so that no file of that name can be made there.\n"
    "It tells the state of mounted removable drives, immunizes them (also\n"
    "each one as it is mounted, through the service quellibor-watch, which\n"
    "is installed but not enabled) and undoes an immunity. The tree it makes\n"
    "is that of the Windows program Quellibor.exe.\n"
    ".\n"
    "On NTFS and FAT sticks it also repairs what the shortcut worm did:\n"
    "hidden entries shown again, decoy shortcuts deleted, the files they\n"
    "start reported. The service quellibor-station, also installed but not\n"
    "enabled, makes the computer a cleaning station that repairs every\n"
    "infected stick mounted.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux}/postinst ${linux}/prerm ${linux}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
