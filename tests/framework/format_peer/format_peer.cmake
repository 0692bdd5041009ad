# The formatter's peer: a C# program run under mono, compiled here when mcs exists. Without
# Mono the comparison builds anyway and skips itself with a message.
include_guard(GLOBAL)
find_program(MARUDO_MCS mcs)
find_program(MARUDO_MONO mono)
set(MARUDO_FORMAT_PEER_DIR ${CMAKE_SOURCE_DIR}/tests/framework/format_peer CACHE INTERNAL "")
set(MARUDO_FORMAT_PEER_PROGRAM "" CACHE INTERNAL "")
set(MARUDO_FORMAT_PEER_MONO "" CACHE INTERNAL "")
if(MARUDO_MCS AND MARUDO_MONO)
  set(MARUDO_FORMAT_PEER_PROGRAM ${CMAKE_BINARY_DIR}/format_peer/FormatPeer.exe CACHE INTERNAL "")
  set(MARUDO_FORMAT_PEER_MONO ${MARUDO_MONO} CACHE INTERNAL "")
  add_custom_command(OUTPUT ${MARUDO_FORMAT_PEER_PROGRAM}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/format_peer
    COMMAND ${MARUDO_MCS} -nologo -warnaserror+ -out:${MARUDO_FORMAT_PEER_PROGRAM}
            ${MARUDO_FORMAT_PEER_DIR}/FormatPeer.cs
    DEPENDS ${MARUDO_FORMAT_PEER_DIR}/FormatPeer.cs
    COMMENT "Compiling the formatter's C# peer")
  add_custom_target(format_peer_program ALL DEPENDS ${MARUDO_FORMAT_PEER_PROGRAM})
endif()

# The sources that run the peer, with its paths; the peer is built before `target`.
set(MARUDO_FORMAT_PEER_SOURCES
  ${MARUDO_FORMAT_PEER_DIR}/format_case.cpp
  ${MARUDO_FORMAT_PEER_DIR}/format_peer_process.cpp
  CACHE INTERNAL "")

function(marudo_use_format_peer target)
  set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_DEFINITIONS
    MARUDO_FORMAT_PEER_MONO="${MARUDO_FORMAT_PEER_MONO}"
    MARUDO_FORMAT_PEER_PROGRAM="${MARUDO_FORMAT_PEER_PROGRAM}"
    MARUDO_FORMAT_PEER_CASE_FILE="${MARUDO_FORMAT_PEER_DIR}/cases.txt")
  if(TARGET format_peer_program)
    add_dependencies(${target} format_peer_program)
  endif()
endfunction()
