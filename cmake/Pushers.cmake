# Shared build settings and helpers for every target of the project.

add_library(pushers_warnings INTERFACE)
target_compile_options(pushers_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Werror)

if(PUSHERS_SANITIZE)
  # float-cast-overflow is not part of "undefined" in GCC: a float made into an integer it does not
  # fit is caught too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The browser build: C++ exceptions on (Emscripten leaves them off by default; the game reports
# its errors with them), and <coroutine> and <bit> from cmake/web/include (its C++ library has
# coroutines under std::experimental alone, and no std::bit_cast). Its compiler is clang, whose
# -Wbitwise-instead-of-logical would refuse the solver's branch-free tests that combine bools
# with & on purpose.
if(EMSCRIPTEN)
  add_compile_options(-fexceptions)
  target_compile_options(pushers_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-bitwise-instead-of-logical)
  add_link_options(-fexceptions)
  include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
endif()

# pushers_library(NAME SOURCES ... [DEPS ...]): a static library of the project.
function(pushers_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE pushers_warnings)
endfunction()

# pushers_test(NAME SOURCES ... [DEPS ...] [PREFIX P]): a GoogleTest executable registered with
# ctest, its tests' names after P when given.
function(pushers_test name)
  if(NOT PUSHERS_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main pushers_warnings)
  target_compile_definitions(${name} PRIVATE PUSHERS_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             PUSHERS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} TEST_PREFIX "${ARG_PREFIX}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# pushers_benchmark(NAME SOURCES ... [DEPS ...]): a Google Benchmark executable (not run by ctest).
function(pushers_benchmark name)
  if(NOT PUSHERS_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark pushers_warnings)
  target_compile_definitions(${name} PRIVATE PUSHERS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
