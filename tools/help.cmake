# Help/: the help texts of the help viewer, written by tools/make_help.py from
# the UTF-8 sources data/src/help/<name>.txt as Help/<name>.hlp. The letters
# are coded through the key characters of font slot 0, as the catalogue's are.
file(GLOB HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/src/help/*.txt)
set(HELP_FILES)
foreach(source ${HELP_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  list(APPEND HELP_FILES ${PROGRAM_DIR}/Help/${name}.hlp)
endforeach()
add_custom_command(
  OUTPUT ${HELP_FILES}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_help.py
          ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt
          ${PROGRAM_DIR}/Fonts/SOUVENIR_16N.dat ${PROGRAM_DIR}/Help ${HELP_SOURCES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_help.py ${CMAKE_SOURCE_DIR}/tools/make_errors.py
          ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt ${PROGRAM_DIR}/Fonts/SOUVENIR_16N.dat
          ${HELP_SOURCES}
  COMMENT "Writing the help texts of Help/"
  VERBATIM)
add_custom_target(help_data ALL DEPENDS ${HELP_FILES})
add_dependencies(help_data font_data)
add_dependencies(program_data help_data)

# The generator itself: paragraphs, list lines, letters and a missing glyph.
add_test(NAME tools.make_help
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_help_test.py
          ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt ${PROGRAM_DIR}/Fonts/SOUVENIR_16N.dat)
