# How the shipped Windows programs' own code is compiled, set once for every
# library they are made of. Their code runs on a click, a plugged stick, a
# menu or a timer tick, never in a loop where speed would show: it is built
# for size. Nothing in them throws or catches (app/lean_runtime.cpp ends the
# program where the run time would throw), so it carries no unwind tables.
# No function-local static with a run-time initialiser is reached from more
# than the interface thread (the root watch's thread, its inspections', the
# window's repair thread and the console handler's use none), so the guards
# of thread-safe statics go too.
# They are compiled as C++20, where the string classes are instantiated in
# the code that uses them (built as above) rather than taken whole from the
# run time's library, whose copy is built with exceptions and brings in the
# unwinder with its tables: about 120 KB less in each program.
# Tests and benchmarks are built as usual: EndSizeBuild() before them.
set(SIZE_BUILD_STANDARD 20)
set(SIZE_BUILD_OPTIONS -Os -fno-exceptions -fno-asynchronous-unwind-tables -fno-threadsafe-statics)
# On every platform the shipped programs are built reproducibly: the same
# sources give the same bytes in any folder. No path of the source or the
# build tree is kept in what is compiled (the build tree's map comes last,
# so that it wins when the build tree is inside the source tree); the link
# puts no time in a Windows program (ShippedProgram).
set(REPRODUCIBLE_BUILD_OPTIONS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
set(SHIPPED_BUILD_OPTIONS ${REPRODUCIBLE_BUILD_OPTIONS})
if(WIN32)
  list(APPEND SHIPPED_BUILD_OPTIONS ${SIZE_BUILD_OPTIONS})
else()
  # The Linux program too runs once per command or per mount, never where
  # speed would show: built for size. Nothing in it throws or catches; an
  # exception of the C++ library (out of memory) ends it as an uncaught
  # one would, so its own code needs no unwind tables either. It runs on a
  # single thread, but the libraries also go into the native tests, so the
  # guards of thread-safe statics stay. Each function and object in a
  # section of its own, so that the link keeps only what is reached
  # (ShippedProgram).
  list(APPEND SHIPPED_BUILD_OPTIONS -Os -fno-exceptions -fno-asynchronous-unwind-tables -ffunction-sections
       -fdata-sections)
endif()

macro(BeginSizeBuild)
  add_compile_options(${SHIPPED_BUILD_OPTIONS})
  set(usual_cxx_standard ${CMAKE_CXX_STANDARD})
  if(WIN32)
    set(CMAKE_CXX_STANDARD ${SIZE_BUILD_STANDARD})
  endif()
endmacro()

macro(EndSizeBuild)
  get_property(size_build_options DIRECTORY PROPERTY COMPILE_OPTIONS)
  list(REMOVE_ITEM size_build_options ${SHIPPED_BUILD_OPTIONS})
  set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${size_build_options})
  set(CMAKE_CXX_STANDARD ${usual_cxx_standard})
endmacro()
