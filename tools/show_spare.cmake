# A tool that opens one of the spare windows over a window of the program's
# size, for looking at them (no window of the program opens them yet):
# build/tools/show_spare <window>.
add_executable(show_spare ${CMAKE_SOURCE_DIR}/tools/show_spare.cpp)
target_link_libraries(show_spare PRIVATE kalvento_core)
target_compile_definitions(show_spare PRIVATE KALV_BUILD_DIR="${CMAKE_BINARY_DIR}/")
set_target_properties(show_spare PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
