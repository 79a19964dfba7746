# Shared build helpers: warnings, libraries and test executables.

# Compiler options every target of the project takes.
function(vynd_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  # Clang's -Wall also warns of a member that hides a base's overload of its name, which GCC's
  # does not (the fuzz preset compiles with clang, the others with GCC); several
  # screens declare such members on purpose (a room's GetDescription beside a control's const
  # one), and hiding them is what the code relies on, so both compilers hold the code to the
  # same warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  if(VYND_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  # At the end of the folder's list file, once target_sources calls have added the rest.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vynd_unity_sources [[${target}]])")
endfunction()

# Unity builds (cmake/UnityBuild.cmake): the target's sources listed in VYND_COMPILE_ALONE
# compile on their own. A source is read in a batch as if it were a header, so GCC's warning
# of a class in a header whose base or member has a type of an anonymous namespace would
# flag every such class of a source file; it does not apply to sources and is off there.
function(vynd_unity_sources target)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(relative IN_LIST VYND_COMPILE_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# vynd_qt_first(<program>): Qt's libraries head the program's list of shared libraries, and
# the C and C++ run-time libraries follow them. The dynamic linker looks each symbol up along
# that list at start-up, and most symbols the program and every library need are Qt's or the
# run-times'; in the order the static libraries give, other libraries came first (pugixml,
# the audio and codec libraries, ...), each looked at for every symbol before the one defining
# it. None of those defines a symbol of the run-times, so each symbol still binds where it
# did. The program and its start-up probe (bench/) link this way. (OpenSSL and libzip are not
# linked at all: they are opened when first called, core/LazyLibrary.h.)
# The run-times are named by their shared objects: glibc's libc.so and libm.so are linker
# scripts, which would place them at the end; a toolchain that cannot link them so keeps the
# default order.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:--push-state,--no-as-needed,-lstdc++,-l:libm.so.6,-lgcc_s,-l:libc.so.6,--pop-state"
  VYND_LINKS_RUNTIMES_BY_SONAME)
function(vynd_qt_first target)
  set(runtimes "")
  if(VYND_LINKS_RUNTIMES_BY_SONAME)
    set(runtimes -lstdc++ -l:libm.so.6 -lgcc_s -l:libc.so.6)
  endif()
  target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed
    $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core> ${runtimes} LINKER:--pop-state)
endfunction()

# vynd_startup_layout(<target>): the program's start-up functions first in its code, from
# cmake/startup-functions.txt (written by tools/startup-functions.sh) where the build can
# order them (cmake/Linker.cmake). Names no longer in the program are skipped. The compiler's
# own groups stay apart as well (keep-text-section-prefix): the static initialisers, all run by
# every start, lie together even when the list has gone stale (a list written before the
# sources were batched took 2.1 MiB more at the start, 1.2 MiB with the groups), and the code
# it marks as cold lies away from the rest.
function(vynd_startup_layout target)
  if(VYND_ORDERS_STARTUP_FUNCTIONS)
    set(order ${PROJECT_SOURCE_DIR}/cmake/startup-functions.txt)
    target_link_options(${target} PRIVATE LINKER:--symbol-ordering-file=${order} LINKER:--no-warn-symbol-ordering
      LINKER:-z,keep-text-section-prefix)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
  endif()
endfunction()

# vynd_library(<name> [LINKS libs...]): one static library per folder, from the sources
# of that folder (sub-folders excluded).
function(vynd_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  vynd_target_options(${name})
endfunction()

# vynd_test(<name> LABEL <label> LINKS libs... [SOURCES files...] [ENVIRONMENT VAR=value...]
#           [SHARDS n] [TIMEOUT seconds] [COST seconds]): one GoogleTest executable; without
# SOURCES it takes every .cpp of the current folder.
# The executable is one CTest entry (one process for all its cases, in shuffled order so that
# cases cannot lean on each other's leftovers): starting a sanitizer process per case cost
# far more than the cases themselves. A large executable is split into SHARDS entries that
# GoogleTest's sharding protocol deals the cases over, so they still run side by side;
# entries are then named <name>/<index>. TIMEOUT is per entry (default 300 s).
# COST is an entry's usual time in seconds under the sanitizers, a rough figure (only the order
# counts): CTest starts the costliest entries first, but learns the costs only from earlier
# runs in the same build folder. A fresh clone has none, and a long entry started late kept
# the whole run waiting on it alone.
# Desktop tests (labels gui, e2e and orca) run in a process namespace of their own
# (tools/private-pids.sh), where no screen reader of the user's is seen.
function(vynd_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;SHARDS;COST" "LINKS;SOURCES;ENVIRONMENT" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The asan preset's: the tests' own sources leave out the undefined-behaviour sanitizer's
  # null and alignment checks on every pointer and reference they use, which made up a third
  # of the time spent compiling a batch of tests (the build took a fifth less). The
  # libraries' sources keep every check (an inline function of a header that a test calls may
  # be linked from the test's unchecked copy), and a read through a null pointer still stops
  # on the address sanitizer's report.
  if(VYND_TEST_COMPILE_OPTIONS)
    separate_arguments(test_options UNIX_COMMAND "${VYND_TEST_COMPILE_OPTIONS}")
    target_compile_options(${name} PRIVATE ${test_options})
  endif()
  target_compile_definitions(${name} PRIVATE
    VYND_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VYND_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VYND_BINARY_DIR="${PROJECT_BINARY_DIR}")
  vynd_target_options(${name})
  set(desktop FALSE)
  set(command ${name} --gtest_shuffle)
  if(ARG_LABEL MATCHES "^(gui|e2e|orca)$")
    set(desktop TRUE)
    set(command ${PROJECT_SOURCE_DIR}/tools/private-pids.sh $<TARGET_FILE:${name}> --gtest_shuffle)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(environment ${ARG_ENVIRONMENT})
    # Desktop tests run Qt on a private Xvfb, which has no GPU. Without this, Qt's shared
    # OpenGL contexts (which Qt WebEngine needs) load Mesa's software driver, whose
    # allocations are left behind when it is unloaded at exit, with stacks through the
    # unloaded module that no leak suppression can name.
    if(desktop)
      list(APPEND environment QT_XCB_GL_INTEGRATION=none)
    endif()
    if(ARG_SHARDS GREATER 1)
      set(entry ${name}/${index})
      list(APPEND environment GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${index})
    else()
      set(entry ${name})
    endif()
    add_test(NAME ${entry} COMMAND ${command})
    set_tests_properties(${entry} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
    if(ARG_COST)
      set_tests_properties(${entry} PROPERTIES COST ${ARG_COST})
    endif()
    if(environment)
      set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endforeach()
endfunction()
