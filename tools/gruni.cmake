# GrUni.txt: the Greek letter table of the mytext encoding, 138 bytes,
# written from the letters listed in data/src/greek_letters.txt.
add_custom_command(
  OUTPUT ${PROGRAM_DIR}/GrUni.txt
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gruni.py
          ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt ${PROGRAM_DIR}/GrUni.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gruni.py ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt
  COMMENT "Writing GrUni.txt"
  VERBATIM)
add_custom_target(gruni_data ALL DEPENDS ${PROGRAM_DIR}/GrUni.txt)
add_dependencies(program_data gruni_data)
