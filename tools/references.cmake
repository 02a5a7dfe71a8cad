# references/: tables from independent sources that the engine's tests hold
# the calendar against (not program data): Orthodox Easter from python's
# dateutil and an ephemeris of the place from python's ephem. Both are the
# Debian packages (python3-dateutil, python3-ephem), run by the one Python of
# every generator.
set(REFERENCE_DIR ${CMAKE_BINARY_DIR}/references)
add_custom_command(
  OUTPUT ${REFERENCE_DIR}/easter_orthodox.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${REFERENCE_DIR}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/easter_reference.py ${REFERENCE_DIR}/easter_orthodox.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/easter_reference.py
  COMMENT "Writing the Orthodox Easter reference"
  VERBATIM)
add_custom_command(
  OUTPUT ${REFERENCE_DIR}/sky_ephemeris.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${REFERENCE_DIR}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/sky_reference.py ${REFERENCE_DIR}/sky_ephemeris.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/sky_reference.py
  COMMENT "Writing the sun and moon ephemeris reference"
  VERBATIM)
add_custom_target(engine_references ALL
  DEPENDS ${REFERENCE_DIR}/easter_orthodox.txt ${REFERENCE_DIR}/sky_ephemeris.txt)
