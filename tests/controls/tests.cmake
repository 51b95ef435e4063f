# The time-change test runs a second program that broadcasts to every top-level window.
add_dependencies(${ORVIX_TEST_TARGET} orvix_broadcast)
# The password edit test runs a second program that reads the edit's text from outside.
add_dependencies(${ORVIX_TEST_TARGET} orvix_windowtext)
# The run-once test reads the build number from the program's own version block.
include(${CMAKE_SOURCE_DIR}/cmake/VersionResource.cmake)
orvix_version_resource(${ORVIX_TEST_TARGET} PRODUCT "Orvix Tests" DESCRIPTION "Control tests")
# A stand-in program that records its command line. The link tests register it as the browser
# and the mail handler under the user's classes of their desktop's registry.
add_executable(orvix_cmdlinerecorder WIN32
  ${CMAKE_SOURCE_DIR}/tests/programs/cmdlinerecorder/CmdLineRecorderMain.cpp)
target_link_libraries(orvix_cmdlinerecorder PRIVATE orvix_options)
target_link_options(orvix_cmdlinerecorder PRIVATE -municode)
set_target_properties(orvix_cmdlinerecorder PROPERTIES
  OUTPUT_NAME cmdlinerecorder RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/programs)
add_dependencies(${ORVIX_TEST_TARGET} orvix_cmdlinerecorder)
