# The time-change test runs a second program that broadcasts to every top-level window.
add_dependencies(${ORVIX_TEST_TARGET} orvix_broadcast)
# The password edit test runs a second program that reads the edit's text from outside.
add_dependencies(${ORVIX_TEST_TARGET} orvix_windowtext)
# The run-once test reads the build number from the program's own version block.
include(${CMAKE_SOURCE_DIR}/cmake/VersionResource.cmake)
orvix_version_resource(${ORVIX_TEST_TARGET} PRODUCT "Orvix Tests" DESCRIPTION "Control tests")
