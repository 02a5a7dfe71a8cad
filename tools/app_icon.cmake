# The program's own icon, drawn at build time with cairo by
# tools/make_app_icon.py: the menu entry's icons in the hicolor theme's
# layout under build/icons/ (PNGs of each size and an SVG, which the install
# puts under share/icons/hicolor), and ICD/kalvento_64.ico, which the program
# gives its windows.
set(APP_ICON_GENERATOR ${CMAKE_SOURCE_DIR}/tools/make_app_icon.py)
set(APP_ICON_SIZES 16 24 32 48 64 128 256)
set(APP_ICON_ROOT ${CMAKE_BINARY_DIR}/icons)
set(APP_ICON_ICO ${PROGRAM_DIR}/ICD/kalvento_64.ico)
set(APP_ICON_FILES ${APP_ICON_ICO} ${APP_ICON_ROOT}/scalable/apps/${KALV_APP_ID}.svg)
foreach(size ${APP_ICON_SIZES})
  list(APPEND APP_ICON_FILES ${APP_ICON_ROOT}/${size}x${size}/apps/${KALV_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${APP_ICON_FILES}
  COMMAND Python3::Interpreter ${APP_ICON_GENERATOR} ${KALV_APP_ID} ${APP_ICON_ROOT} ${APP_ICON_ICO} ${APP_ICON_SIZES}
  DEPENDS ${APP_ICON_GENERATOR} ${CMAKE_SOURCE_DIR}/tools/make_icons.py
  COMMENT "Drawing the program's icon"
  VERBATIM)
add_custom_target(app_icon_data ALL DEPENDS ${APP_ICON_FILES})
add_dependencies(program_data app_icon_data)
