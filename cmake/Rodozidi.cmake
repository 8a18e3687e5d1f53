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
endif()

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
  if(ARG_DEPS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# rodozidi_test(NAME <exe> [SOURCES ...] [GLOB] [LIBS ...])
# One GoogleTest executable; every test in it becomes a CTest test.
function(rodozidi_test)
  cmake_parse_arguments(ARG "GLOB" "NAME" "SOURCES;LIBS" ${ARGN})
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
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RODOZIDI_BUNDLE=${RODOZIDI_BUNDLE_DIR}")
endfunction()

# rodozidi_bench(NAME <exe> SOURCES ... LIBS ...)
function(rodozidi_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  rodozidi_target_options(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${ARG_NAME} PRIVATE RODOZIDI_TEST_BUNDLE="${RODOZIDI_BUNDLE_DIR}")
endfunction()

# Subfolders are picked up when they exist, so each folder's owner keeps its own CMakeLists.txt.
set(RODOZIDI_FOLDERS
  platform symmetry gpu gpu/metal gpu/gles pen
  paint paint/render paint/input paint/document paint/replay paint/gallery paint/geometry
  app modes menus export help book book/gl fuzz)

macro(rodozidi_add_existing_folders)
  foreach(folder ${RODOZIDI_FOLDERS} ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endmacro()
