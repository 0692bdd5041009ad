# Copies the designer data files (not the C++ builders) of content/ into the packaged tree,
# and the Debian fonts that stand in for the engine's built-in ones.
set(MARUDO_FONT_SOURCES
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/nanum/NanumGothic.ttf)
add_custom_target(packaged_files
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/content -DDEST=${MARUDO_PACKAGED_DIR}
          "-DFONTS=${MARUDO_FONT_SOURCES}" -P ${CMAKE_SOURCE_DIR}/cmake/copy_packaged.cmake
  COMMENT "Copying packaged files"
  VERBATIM)
