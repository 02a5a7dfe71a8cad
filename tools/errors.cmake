# Errors.inp: the message catalogue, written from data/src/messages.txt. The
# generator measures every text with the glyph widths of font slot 0, so it
# runs after the fonts are rendered.
set(ERRORS_FONT ${PROGRAM_DIR}/Fonts/SOUVENIR_16N.dat)
add_custom_command(
  OUTPUT ${PROGRAM_DIR}/Errors.inp
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_errors.py
          ${CMAKE_SOURCE_DIR}/data/src/messages.txt
          ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt
          ${ERRORS_FONT} ${PROGRAM_DIR}/Errors.inp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_errors.py
          ${CMAKE_SOURCE_DIR}/data/src/messages.txt
          ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt
          ${ERRORS_FONT}
  COMMENT "Writing Errors.inp"
  VERBATIM)
add_custom_target(errors_data ALL DEPENDS ${PROGRAM_DIR}/Errors.inp)
add_dependencies(errors_data font_data)
add_dependencies(program_data errors_data)
