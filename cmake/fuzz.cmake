# libFuzzer targets, built only with -DMARUDO_FUZZ=ON in a build folder of their own configured
# with CC=clang CXX=clang++ (the normal build is g++ and never builds them). A target compiles
# the sources it names under ASan and UBSan, so nothing of the layers' libraries is reused.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "MARUDO_FUZZ needs clang's libFuzzer: configure a separate build folder "
                      "with CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMARUDO_FUZZ=ON")
endif()

set(MARUDO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)

# marudo_fuzz_target(name sources...): a libFuzzer executable.
function(marudo_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${MARUDO_SANITIZE_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${MARUDO_SANITIZE_FLAGS})
endfunction()

# marudo_fuzz_tool(name sources...): a program of its own beside a fuzz target (corpus checks),
# under the same sanitizers.
function(marudo_fuzz_tool name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${MARUDO_SANITIZE_FLAGS})
  target_link_options(${name} PRIVATE ${MARUDO_SANITIZE_FLAGS})
endfunction()
