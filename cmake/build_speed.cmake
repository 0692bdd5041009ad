# What a clean build costs on a small machine. Over half of it is the test programs, whose
# files parse GoogleTest and the engine core and then generate code for test bodies that
# run once; the layer libraries are what the game and the benchmarks run and keep the build
# type's optimisation.

# The test programs share one precompiled header. Turn it off to check that every test file
# includes what it uses: force-included, the headers below hide a missing #include.
option(MARUDO_PCH "Precompile the headers the test programs share (cmake/build_speed.cmake)" ON)

# Only headers that need no configuration macro before them belong here: a precompiled
# header is seen first, so a #define in a source file could no longer change it.
set(MARUDO_TEST_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <set> <span> <sstream> <stdexcept>
  <string> <string_view> <thread> <type_traits> <unordered_map> <utility> <variant> <vector>
  <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
  engine/core/debug.h engine/core/event.h engine/core/game_object.h engine/core/mono_behaviour.h
  engine/core/scene.h engine/core/time.h
  tests/support/log_capture.h tests/support/test_world.h)

# Test code is compiled for debugging rather than speed in the optimised build types: it
# costs about 30 % less to compile, while the code under test stays in the libraries as
# optimised as the game ships it.
set(MARUDO_TEST_OPTIMIZATION "-Og" CACHE STRING
  "Optimisation of the test programs' own files in optimised build types (empty: the build type's)")

# marudo_test_compile_options(target): the test programs' flags and precompiled header. Every
# target given here compiles with the same flags, so they all reuse the header test_support
# makes; a definition of their own that no listed header reads (MARUDO_SOURCE_DIR) is harmless.
function(marudo_test_compile_options target)
  if(MARUDO_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE
      "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${MARUDO_TEST_OPTIMIZATION}>")
  endif()
  if(NOT MARUDO_PCH)
    return()
  endif()
  if(target STREQUAL "test_support")
    set(headers "")
    foreach(header ${MARUDO_TEST_PCH_HEADERS})
      if(header MATCHES "^<")
        list(APPEND headers ${header})
      elseif(EXISTS ${CMAKE_SOURCE_DIR}/${header})
        # A header moved away is left out rather than failing every compile.
        list(APPEND headers ${CMAKE_SOURCE_DIR}/${header})
      endif()
    endforeach()
    target_precompile_headers(test_support PRIVATE ${headers})
  else()
    target_precompile_headers(${target} REUSE_FROM test_support)
  endif()
endfunction()

# lld links the whole-archive stacks in a fraction of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld MARUDO_HAVE_LLD)
if(MARUDO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
