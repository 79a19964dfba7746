# The linker every program and shared library of the build is linked with.
#
# VYND_LINKER names it as the compiler driver's -fuse-ld= takes it (lld, gold, bfd), or is
# empty for the driver's own default (GNU ld). It defaults to LLVM's lld where ld.lld is
# installed: the test programs link several times faster with it, and links are never cached.
# A linker the compiler cannot link with (with the build's own flags, sanitizers included) is
# reported and the default linker used instead, so a machine without it still builds.
find_program(VYND_LLD_PROGRAM ld.lld)
mark_as_advanced(VYND_LLD_PROGRAM)
if(VYND_LLD_PROGRAM)
  set(vynd_default_linker lld)
else()
  set(vynd_default_linker "")
endif()
set(VYND_LINKER "${vynd_default_linker}"
  CACHE STRING "Linker for -fuse-ld= (lld, gold, bfd); empty for the compiler's default")

if(VYND_LINKER STREQUAL "")
  if(NOT VYND_LLD_PROGRAM)
    message(STATUS "Linker: ld.lld not found, linking with the compiler's default linker")
  else()
    message(STATUS "Linker: the compiler's default linker")
  endif()
else()
  include(CheckLinkerFlag)
  # The result is cached under a name of its own for each linker, so that a change of
  # VYND_LINKER checks the new one.
  string(MAKE_C_IDENTIFIER "VYND_LINKS_WITH_${VYND_LINKER}" vynd_linker_check)
  check_linker_flag(CXX "-fuse-ld=${VYND_LINKER}" ${vynd_linker_check})
  if(${vynd_linker_check})
    add_link_options("-fuse-ld=${VYND_LINKER}")
    message(STATUS "Linker: ${VYND_LINKER}")
  else()
    message(STATUS
      "Linker: the compiler cannot link with -fuse-ld=${VYND_LINKER}; using its default linker")
  endif()
endif()

# The functions a start runs are placed together in an optimised build linked with lld
# (vynd_startup_layout in cmake/Vynd.cmake, the list in cmake/startup-functions.txt): the
# kernel maps a program's code around each page it first runs, so start-up code spread over
# the whole program brings nearly all of it into memory; gathered, the start maps about a
# third of it and takes fewer page faults. Each function gets a section of its own so that
# the linker can move it; a function missing from the list is only placed with the rest.
set(VYND_ORDERS_STARTUP_FUNCTIONS OFF)
if(VYND_LINKER STREQUAL "lld" AND VYND_LINKS_WITH_lld AND CMAKE_BUILD_TYPE STREQUAL "Release")
  set(VYND_ORDERS_STARTUP_FUNCTIONS ON)
  add_compile_options(-ffunction-sections)
endif()
