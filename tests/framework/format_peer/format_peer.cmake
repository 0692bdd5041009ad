# The formatter's peer: a C# program run under mono, compiled here when mcs exists. Without
# Mono the comparison test builds anyway and skips itself with a message.
find_program(MARUDO_MCS mcs)
find_program(MARUDO_MONO mono)
set(format_peer_dir ${CMAKE_SOURCE_DIR}/tests/framework/format_peer)
set(format_peer_program "")
if(MARUDO_MCS AND MARUDO_MONO)
  set(format_peer_program ${CMAKE_BINARY_DIR}/format_peer/FormatPeer.exe)
  add_custom_command(OUTPUT ${format_peer_program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/format_peer
    COMMAND ${MARUDO_MCS} -nologo -warnaserror+ -out:${format_peer_program}
            ${format_peer_dir}/FormatPeer.cs
    DEPENDS ${format_peer_dir}/FormatPeer.cs
    COMMENT "Compiling the formatter's C# peer")
  add_custom_target(format_peer_program ALL DEPENDS ${format_peer_program})
else()
  set(MARUDO_MONO "")
endif()

# Adds the peer's paths to the sources that run it, and builds the peer before `target`.
function(marudo_use_format_peer target)
  set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_DEFINITIONS
    MARUDO_FORMAT_PEER_MONO="${MARUDO_MONO}"
    MARUDO_FORMAT_PEER_PROGRAM="${format_peer_program}"
    MARUDO_FORMAT_PEER_CASE_FILE="${format_peer_dir}/cases.txt")
  if(TARGET format_peer_program)
    add_dependencies(${target} format_peer_program)
  endif()
endfunction()
