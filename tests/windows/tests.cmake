# A second program that broadcasts a display change to every top-level window.
add_executable(orvix_displaybroadcast
  ${CMAKE_SOURCE_DIR}/tests/programs/displaybroadcast/DisplayBroadcastMain.cpp)
target_link_libraries(orvix_displaybroadcast PRIVATE orvix_options)
target_link_options(orvix_displaybroadcast PRIVATE -municode)
set_target_properties(orvix_displaybroadcast PROPERTIES
  OUTPUT_NAME displaybroadcast RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/programs)
add_dependencies(${ORVIX_TEST_TARGET} orvix_displaybroadcast)
