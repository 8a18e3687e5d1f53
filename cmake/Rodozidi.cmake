# Shared build settings for our own targets.

set(RODOZIDI_WARNINGS -Wall -Wextra -Werror)

# ccache when installed: CI runs on the developer's machine, so its cache
# outlives a clean clone. Paths under the checkout are hashed relative to it.
find_program(RODOZIDI_CCACHE ccache)
if(RODOZIDI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${RODOZIDI_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# A faster linker where Debian has one: mold, else lld.
find_program(RODOZIDI_MOLD mold)
find_program(RODOZIDI_LLD ld.lld)
if(RODOZIDI_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(RODOZIDI_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# Results must match the stated arithmetic: no contraction into FMA, no fast-math.
set(RODOZIDI_FP_FLAGS -ffp-contract=off -fno-fast-math)

if(RODOZIDI_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined": a float too large for the
  # integer it is converted to is caught only when asked for.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # Assertions stay on in the sanitizer build (RelWithDebInfo sets NDEBUG).
  add_compile_definitions(RODOZIDI_CHECKED)
  # The reports need function names and line numbers, not variable tracking:
  # -g1 keeps the line tables at half the compile and link cost of -g. -O1,
  # the level the address checker is made for, compiles in two thirds of the
  # time of -O2 and runs the tests nearly as fast.
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# Test code is compiled at -O1: the code under test keeps its build's level,
# and the tests' own code (mostly GoogleTest's macros) costs half as much to
# optimise, twice that under the sanitizers.
set(RODOZIDI_TEST_FLAGS -O1)
if(RODOZIDI_SANITIZE)
  # The sanitizers guard the program's code (and the shared test support):
  # every allocation, the tests' own included, goes through the address
  # checker's heap, and the program's code checks every access it makes. In
  # the tests' own code, GoogleTest's macros and image scans, the checks made
  # the compile nearly twice as long and guarded nothing the program does.
  list(APPEND RODOZIDI_TEST_FLAGS -fno-sanitize=address,undefined,float-cast-overflow)
  # Nor does that code need line tables: a failure names its line itself.
  list(APPEND RODOZIDI_TEST_FLAGS -g0)
  # GCC 12 then sees std::variant's index in an optional as maybe uninitialised
  # where a test assigns to it (a known false positive of its variant).
  list(APPEND RODOZIDI_TEST_FLAGS -Wno-maybe-uninitialized)
endif()
# Test folders marked UNITY are unity builds: their files share one parse of
# the headers and one copy of what GoogleTest instantiates.
option(RODOZIDI_UNITY_TESTS "Build each test folder as a few unity sources" ON)
set(RODOZIDI_UNITY_BATCH 6 CACHE STRING "Test files a unity source holds (0: the whole folder)")
# The program's libraries likewise: a compile's fixed cost (the precompiled
# header, the compiler's start) is paid once for eight files.
option(RODOZIDI_UNITY_SOURCES "Build each library as a few unity sources" ON)
set(RODOZIDI_UNITY_SOURCES_BATCH 8 CACHE STRING "Source files a library's unity source holds")
# Each test program is one ctest test, all its tests in one process, instead
# of a process a test. Under the sanitizers a process start costs a tenth of
# a second of instrumented start-up, which over some 1,800 tests was a fifth
# of the run; GTEST_FILTER then picks the tests.
option(RODOZIDI_TEST_PROGRAMS_WHOLE "Run each test program as one ctest test" OFF)

# libFuzzer targets of the document reader and the exchange parser
# (tests/fuzz). Everything is built instrumented, so configure a build folder
# of its own with clang.
option(RODOZIDI_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(RODOZIDI_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RODOZIDI_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  add_compile_definitions(RODOZIDI_CHECKED)
endif()

# Precompiled headers: one donor target a kind (standard library, Qt, tests)
# whose header every target of that kind reuses. The flags are the same
# across a kind, so GCC takes the header; a mismatch is an error through
# -Winvalid-pch and -Werror, not a silent slow build.
option(RODOZIDI_PCH "Reuse precompiled headers across targets" ON)

# True in OUT when target links Qt, directly or through our libraries.
function(rodozidi_links_qt target out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t MATCHES "^Qt6::" OR t MATCHES "^PkgConfig::")
      if(t MATCHES "^Qt6::")
        set(found TRUE)
      endif()
      continue()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(l ${libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(NOT l MATCHES "^\\$<")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives target the precompiled header of its kind: test, qt or std.
function(rodozidi_pch target)
  if(NOT RODOZIDI_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(ARG_TEST)
    set(kind test)
  else()
    rodozidi_links_qt(${target} qt)
    if(qt)
      set(kind qt)
    else()
      set(kind std)
    endif()
  endif()
  set(donor rodozidi_pch_${kind})
  if(NOT TARGET ${donor})
    add_library(${donor} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
    target_compile_options(${donor} PRIVATE ${RODOZIDI_WARNINGS} ${RODOZIDI_FP_FLAGS})
    if(kind STREQUAL "test")
      target_compile_options(${donor} PRIVATE ${RODOZIDI_TEST_FLAGS})
    endif()
    target_compile_definitions(${donor} PRIVATE QT_NO_KEYWORDS)
    if(kind STREQUAL "test")
      target_link_libraries(${donor} PRIVATE Qt6::Gui GTest::gtest GTest::gmock)
      target_compile_definitions(${donor} PRIVATE
        RODOZIDI_TEST_BUNDLE="${RODOZIDI_BUNDLE_DIR}" RODOZIDI_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    elseif(kind STREQUAL "qt")
      target_link_libraries(${donor} PRIVATE Qt6::Gui)
    endif()
    target_precompile_headers(${donor} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

function(rodozidi_target_options target)
  target_compile_options(${target} PRIVATE ${RODOZIDI_WARNINGS} ${RODOZIDI_FP_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# rodozidi_library(NAME <target> [SOURCES ...] [GLOB] [DEPS ...])
# With GLOB, every .cpp in the calling folder (not recursive) is a source.
function(rodozidi_library)
  cmake_parse_arguments(ARG "GLOB" "NAME" "SOURCES;DEPS" ${ARGN})
  set(srcs ${ARG_SOURCES})
  if(ARG_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(APPEND srcs ${globbed})
  endif()
  add_library(${ARG_NAME} STATIC ${srcs})
  rodozidi_target_options(${ARG_NAME})
  if(RODOZIDI_UNITY_SOURCES)
    set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RODOZIDI_UNITY_SOURCES_BATCH})
    # A file's own types in a member of a class its header declares: in a
    # unity source the file is an include, which GCC warns about.
    target_compile_options(${ARG_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ARG_DEPS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  endif()
  rodozidi_pch(${ARG_NAME})
endfunction()

# rodozidi_test(NAME <exe> [SOURCES ...] [GLOB] [UNITY] [LIBS ...])
# One GoogleTest executable; every test in it becomes a CTest test. UNITY for
# folders whose files share no file-local names.
function(rodozidi_test)
  cmake_parse_arguments(ARG "GLOB;UNITY" "NAME" "SOURCES;LIBS" ${ARGN})
  set(srcs ${ARG_SOURCES})
  if(ARG_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(APPEND srcs ${globbed})
  endif()
  add_executable(${ARG_NAME} ${srcs})
  rodozidi_target_options(${ARG_NAME})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Support first: its fakes may use symbols of the libraries under test.
  target_link_libraries(${ARG_NAME} PRIVATE rodozidi_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE
    RODOZIDI_TEST_BUNDLE="${RODOZIDI_BUNDLE_DIR}"
    RODOZIDI_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(${ARG_NAME} rodozidi_resources)
  target_compile_options(${ARG_NAME} PRIVATE ${RODOZIDI_TEST_FLAGS})
  if(RODOZIDI_UNITY_TESTS AND ARG_UNITY)
    set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RODOZIDI_UNITY_BATCH})
    # A fixture in an anonymous namespace is a base of its tests in every file;
    # in a unity source the file is an include, which GCC warns about.
    target_compile_options(${ARG_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  rodozidi_pch(${ARG_NAME} TEST)
  if(RODOZIDI_TEST_PROGRAMS_WHOLE)
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1)
    set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT 1800
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RODOZIDI_BUNDLE=${RODOZIDI_BUNDLE_DIR}")
  else()
    gtest_discover_tests(${ARG_NAME}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RODOZIDI_BUNDLE=${RODOZIDI_BUNDLE_DIR}")
  endif()
endfunction()

# rodozidi_bench(NAME <exe> SOURCES ... LIBS ...)
function(rodozidi_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  rodozidi_target_options(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # The quiet masters of the tests serve the benchmarks too.
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE RODOZIDI_TEST_BUNDLE="${RODOZIDI_BUNDLE_DIR}")
  # The brushes and shaders come from the bundle: without them a bench draws nothing.
  add_dependencies(${ARG_NAME} rodozidi_resources)
endfunction()

# Subfolders are picked up when they exist, so each folder's owner keeps its own CMakeLists.txt.
set(RODOZIDI_FOLDERS
  platform symmetry gpu gpu/metal gpu/gles pen
  paint paint/render paint/input paint/document paint/replay paint/gallery paint/geometry
  app modes menus export help book book/gl fuzz desktop)

macro(rodozidi_add_existing_folders)
  foreach(folder ${RODOZIDI_FOLDERS} ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endmacro()
