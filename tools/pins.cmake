# PINS/: the fourteen feast and name tables and the two name catalogues,
# written from the readable sources in data/src/ and checked by
# tools/make_pins.py, which fails the build when any rule is broken (the
# words of the world-day texts of model/world_days.cpp are checked with them).
set(PINS_SOURCES
  ${CMAKE_SOURCE_DIR}/data/src/fixed_feasts.tsv
  ${CMAKE_SOURCE_DIR}/data/src/fixed_feasts_extra.tsv
  ${CMAKE_SOURCE_DIR}/data/src/movable_feasts.tsv
  ${CMAKE_SOURCE_DIR}/data/src/names_fixed.tsv
  ${CMAKE_SOURCE_DIR}/data/src/names_movable.tsv
  ${CMAKE_SOURCE_DIR}/data/src/saints_days.tsv
  ${CMAKE_SOURCE_DIR}/data/src/title_exceptions.tsv
  ${CMAKE_SOURCE_DIR}/data/src/greek_letters.txt)
set(PINS_FILES
  PIN_SEORTES.dat PIN_SSEE.dat PIN_KEORTES.dat PIN_KSEE.dat
  PIN_SONOMA.dat PIN_SANTIST.dat PIN_SONOMA_AT.dat
  PIN_KONOMA.dat PIN_KANTIST.dat PIN_KONOMA_AT.dat
  PIN_SEORT_SONOMA.dat PIN_SEORT_AA.dat PIN_KEORT_KONOMA.dat PIN_KEORT_AA.dat
  ONOM_A_M.inp ONOM_N_V.inp)
list(TRANSFORM PINS_FILES PREPEND ${PROGRAM_DIR}/PINS/ OUTPUT_VARIABLE PINS_OUTPUTS)
add_custom_command(
  OUTPUT ${PINS_OUTPUTS}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_pins.py
          ${CMAKE_SOURCE_DIR}/data/src ${PROGRAM_DIR}/PINS
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_pins.py ${CMAKE_SOURCE_DIR}/model/pins_layout.h
          ${CMAKE_SOURCE_DIR}/model/world_days.cpp ${PINS_SOURCES}
  COMMENT "Writing and checking the feast and name tables in PINS/"
  VERBATIM)
add_custom_target(pins_data ALL DEPENDS ${PINS_OUTPUTS})
add_dependencies(program_data pins_data)

# The checker itself: each rule must reject a table broken against it.
add_test(NAME tools.make_pins
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_pins_test.py
          ${CMAKE_SOURCE_DIR}/data/src)
