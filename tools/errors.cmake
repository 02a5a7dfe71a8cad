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

# generated/message_numbers.h: the messages' names (enum class msg), from the
# same source. It needs no font, so the code does not wait for the fonts; every
# folder's code may include it, so every library waits for it.
add_custom_command(
  OUTPUT ${GENERATED_DIR}/message_numbers.h
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_errors.py --names
          ${CMAKE_SOURCE_DIR}/data/src/messages.txt ${GENERATED_DIR}/message_numbers.h
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_errors.py ${CMAKE_SOURCE_DIR}/data/src/messages.txt
  COMMENT "Writing generated/message_numbers.h"
  VERBATIM)
add_custom_target(message_numbers DEPENDS ${GENERATED_DIR}/message_numbers.h)
foreach(layer ${LAYERS})
  add_dependencies(kalv_${layer} message_numbers)
  if(TARGET kalv_${layer}_headers)
    add_dependencies(kalv_${layer}_headers message_numbers)
  endif()
endforeach()

# The generator itself: the names, a name given twice or ill-formed, and a
# catalogue that the names leave as it was.
add_test(NAME tools.make_errors
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_errors_test.py
          ${CMAKE_SOURCE_DIR}/data/src/messages.txt ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt ${PROGRAM_DIR}/Fonts/SOUVENIR_16N.dat)
