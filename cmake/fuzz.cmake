# Fuzz targets for clang's libFuzzer, built only when MARUDO_FUZZ is ON, in a build folder of
# their own configured with clang (CI never builds them):
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARUDO_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_config_json -j4
#   build-fuzz/tests/fuzz/config_json/fuzz_config_json -max_total_time=300 \
#       -dict=tests/fuzz/config_json/json.dict work-corpus tests/fuzz/config_json/corpus
#
# Every layer of that build is compiled with coverage for the fuzzer and with AddressSanitizer
# and UndefinedBehaviorSanitizer, so a finding is a crash with its report.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "MARUDO_FUZZ needs clang and its libFuzzer: configure with CC=clang CXX=clang++")
endif()
# Without "function": clang 14 cannot emit that check's data for coroutine frames together
# with the fuzzer's coverage ("Cannot represent a difference across sections").
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# marudo_fuzz_target(name source... LAYERS layer...): the executable fuzz_<name>, made of the
# sources (one of them defines LLVMFuzzerTestOneInput) over the given layers.
function(marudo_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LAYERS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  marudo_link_layers(fuzz_${name} ${ARG_LAYERS})
endfunction()

# marudo_fuzz_tool(name source... LAYERS layer...): a program beside a fuzz target (corpus
# checks) under the same sanitizers, with a main of its own.
function(marudo_fuzz_tool name)
  cmake_parse_arguments(ARG "" "" "LAYERS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  marudo_link_layers(${name} ${ARG_LAYERS})
endfunction()
