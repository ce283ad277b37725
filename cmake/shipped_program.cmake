# The stack that a thread reading a stick reserves, stated rather than left
# to the toolchain: the stick decides how much work its readers do. The
# Windows programs' main threads read sticks (the command line's commands,
# the window's immunizing and drive list) and reserve it through the
# linker's --stack; the threads of system/work_thread.h (the window's
# repair, the watch's inspections) through CreateThread.
set(STICK_READER_STACK_BYTES 2097152)

# A program that ships (not a test): stripped, and on Windows linked with
# the small run-time replacements of app/lean_runtime.cpp, which keep the
# compiler's verbose terminate handler and its exception texts out.
function(ShippedProgram target)
  if(WIN32)
    target_link_libraries(${target} PRIVATE lean_runtime)
    # Sections that nothing refers to stay out (2.5 KB of the window).
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    # No link time in the header (ld would take SOURCE_DATE_EPOCH, but a
    # tree built before keeps the time of its first link).
    target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
    target_link_options(${target} PRIVATE -Wl,--stack,${STICK_READER_STACK_BYTES})
  else()
    # The sections of the size build that nothing refers to stay out.
    target_link_options(${target} PRIVATE -Wl,--gc-sections -Wl,-O1 -Wl,--as-needed)
  endif()
  target_link_options(${target} PRIVATE -s)
endfunction()
