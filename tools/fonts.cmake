# Fonts/: the 48 bitmap fonts, rendered with FreeType at build time from the
# distribution's font faces, as listed in data/src/fonts.tsv.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
set(FONT_TABLE ${CMAKE_SOURCE_DIR}/data/src/fonts.tsv)
set(FONT_LETTERS ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt)   # the letters of glyphs 95..163
set(FONT_ROOT ${KALV_FONT_ROOT})

add_executable(make_fonts ${CMAKE_SOURCE_DIR}/tools/make_fonts.cpp)
target_link_libraries(make_fonts PRIVATE PkgConfig::FREETYPE)
set_target_properties(make_fonts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The output files are the second column of the table.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FONT_TABLE})
file(STRINGS ${FONT_TABLE} font_rows REGEX "^[0-9]+\t")
set(FONT_FILES)
set(FONT_FACES)
foreach(row ${font_rows})
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 1 font_file)
  list(GET fields 4 font_face)
  list(APPEND FONT_FILES ${PROGRAM_DIR}/Fonts/${font_file})
  list(APPEND FONT_FACES ${FONT_ROOT}/${font_face})
endforeach()
list(REMOVE_DUPLICATES FONT_FACES)

# MySouv.dat, the alternative slot-0 font that prosouv reads, is slot 0's font.
add_custom_command(
  OUTPUT ${FONT_FILES} ${PROGRAM_DIR}/Fonts/MySouv.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAM_DIR}/Fonts
  COMMAND make_fonts ${FONT_TABLE} ${FONT_LETTERS} ${FONT_ROOT} ${PROGRAM_DIR}/Fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${PROGRAM_DIR}/Fonts/SOUVENIR_16N.dat ${PROGRAM_DIR}/Fonts/MySouv.dat
  DEPENDS make_fonts ${FONT_TABLE} ${FONT_LETTERS} ${FONT_FACES}
  COMMENT "Rendering the 48 bitmap fonts"
  VERBATIM)
add_custom_target(font_data ALL DEPENDS ${FONT_FILES} ${PROGRAM_DIR}/Fonts/MySouv.dat)
add_dependencies(program_data font_data)

# A picture of every font, for looking at them: build/tools/specimen_fonts <out.bmp>.
add_executable(specimen_fonts EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/specimen_fonts.cpp)
target_link_libraries(specimen_fonts PRIVATE kalvento_core)
target_compile_definitions(specimen_fonts PRIVATE KALV_BUILD_DIR="${CMAKE_BINARY_DIR}/")
set_target_properties(specimen_fonts PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
