# ICD/: every icon of the program, drawn at build time with cairo by
# tools/make_icons.py and written in the program's .ico / .icw formats.
# The generator needs python3-cairo (scripts/packages.txt) in the Python that
# runs every generator (Python3_EXECUTABLE).
set(ICON_GENERATOR ${CMAKE_SOURCE_DIR}/tools/make_icons.py)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${ICON_GENERATOR} --list
  OUTPUT_VARIABLE ICON_NAMES
  RESULT_VARIABLE icon_list_result
  ERROR_VARIABLE icon_list_error)
if(NOT icon_list_result EQUAL 0)
  message(FATAL_ERROR "make_icons.py --list failed (python3-cairo missing? scripts/deps.sh installs it):\n${icon_list_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ICON_GENERATOR})

set(ICON_FILES)
foreach(name ${ICON_NAMES})
  list(APPEND ICON_FILES ${PROGRAM_DIR}/ICD/${name})
endforeach()
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND Python3::Interpreter ${ICON_GENERATOR} ${PROGRAM_DIR}/ICD
  DEPENDS ${ICON_GENERATOR}
  COMMENT "Drawing the icons of ICD/"
  VERBATIM)
add_custom_target(icon_data ALL DEPENDS ${ICON_FILES})
add_dependencies(program_data icon_data)

# A picture of every icon, for looking at them: build/tools/specimen_icons <out.bmp>.
add_executable(specimen_icons ${CMAKE_SOURCE_DIR}/tools/specimen_icons.cpp)
target_link_libraries(specimen_icons PRIVATE kalvento_core)
target_compile_definitions(specimen_icons PRIVATE KALV_BUILD_DIR="${CMAKE_BINARY_DIR}/")
set_target_properties(specimen_icons PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
