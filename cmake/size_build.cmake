# How the shipped Windows programs' own code is compiled, set once for every
# library they are made of. Their code runs on a click, a plugged stick, a
# menu or a timer tick, never in a loop where speed would show: it is built
# for size. Nothing in them throws or catches (app/lean_runtime.cpp ends the
# program where the run time would throw), so it carries no unwind tables.
# No function-local static with a run-time initialiser is reached from more
# than the interface thread (the root watch's thread and the console
# handler's use none), so the guards of thread-safe statics go too.
# Tests and benchmarks are built as usual: EndSizeBuild() before them.
set(SIZE_BUILD_OPTIONS -Os -fno-exceptions -fno-asynchronous-unwind-tables -fno-threadsafe-statics)

macro(BeginSizeBuild)
  if(WIN32)
    add_compile_options(${SIZE_BUILD_OPTIONS})
  endif()
endmacro()

macro(EndSizeBuild)
  if(WIN32)
    get_property(size_build_options DIRECTORY PROPERTY COMPILE_OPTIONS)
    list(REMOVE_ITEM size_build_options ${SIZE_BUILD_OPTIONS})
    set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${size_build_options})
  endif()
endmacro()
