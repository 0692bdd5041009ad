# One static library per layer, made of every .cpp under its folder. Globbing keeps adding a
# file a one-step change; CONFIGURE_DEPENDS re-globs on the next build.
#
# Layers do not link each other: executables link the whole stack as whole archives, so that
# implementations that register themselves by name from a static initialiser (TypeRegistry)
# are never dropped by the linker for being unreferenced. Which layer may include which is a
# rule of the source tree, checked by tests/app/layer_rule_test.cpp against
# tests/support/layer_table.h, not by the linker.
set(MARUDO_LAYERS "" CACHE INTERNAL "")

function(marudo_layer name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC marudo_common)
  set(MARUDO_LAYERS ${MARUDO_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# Links the given layers (those that exist) into an executable, top layer first.
function(marudo_link_layers target)
  set(present "")
  foreach(layer ${ARGN})
    if(layer IN_LIST MARUDO_LAYERS)
      list(APPEND present ${layer})
    endif()
  endforeach()
  if(present)
    list(JOIN present "," joined)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${joined}>")
  endif()
  target_link_libraries(${target} PRIVATE marudo_common)
endfunction()

# One test executable per layer (linking is the slow part on a small machine); every test
# still shows up in CTest on its own, labelled with its layer. ALSO names further test folders
# built into the same executable (tests/content rides with the game's).
function(marudo_test_suite layer)
  cmake_parse_arguments(ARG "" "LABEL" "LAYERS;ALSO" ${ARGN})
  set(sources "")
  foreach(folder ${layer} ${ARG_ALSO})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${layer})
  endif()
  # The process reset of every linked layer above the engine (tests/support/process_state.h).
  foreach(linked ${ARG_LAYERS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/support/process_state/${linked}.cpp)
      list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/support/process_state/${linked}.cpp)
    endif()
  endforeach()
  add_executable(${layer}_tests ${sources} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  marudo_link_layers(${layer}_tests ${ARG_LAYERS})
  target_link_libraries(${layer}_tests PRIVATE test_support marudo_httplib GTest::gtest GTest::gmock)
  marudo_test_compile_options(${layer}_tests)
  add_dependencies(${layer}_tests packaged_files)
  # Parameterised tests are named by their suite's name generator, never by the printed
  # parameter (raw bytes and heap addresses that change between builds).
  gtest_discover_tests(${layer}_tests
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "MARUDO_LOG_STDERR=0")
endfunction()
