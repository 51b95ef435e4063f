# A stand-in program that records its command line. The tests register it as the browser under
# the user's classes, which every test of this folder shares, so they run one at a time.
add_executable(orvix_cmdlinerecorder WIN32
  ${CMAKE_SOURCE_DIR}/tests/programs/cmdlinerecorder/CmdLineRecorderMain.cpp)
target_link_libraries(orvix_cmdlinerecorder PRIVATE orvix_options)
target_link_options(orvix_cmdlinerecorder PRIVATE -municode)
set_target_properties(orvix_cmdlinerecorder PROPERTIES
  OUTPUT_NAME cmdlinerecorder RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/programs)
add_dependencies(${ORVIX_TEST_TARGET} orvix_cmdlinerecorder)
set(ORVIX_TEST_PROPERTIES RESOURCE_LOCK user_classes)
