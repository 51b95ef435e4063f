# A small program that the framework tests start as a real process.
set(_programs ${CMAKE_BINARY_DIR}/tests/programs)
add_executable(orvix_helpdump ${CMAKE_SOURCE_DIR}/tests/programs/helpdump/HelpDumpMain.cpp)
target_link_libraries(orvix_helpdump PRIVATE orvix_app)
target_link_options(orvix_helpdump PRIVATE -municode)
set_target_properties(orvix_helpdump PROPERTIES
  OUTPUT_NAME helpdump RUNTIME_OUTPUT_DIRECTORY ${_programs})
add_dependencies(${ORVIX_TEST_TARGET} orvix_helpdump)
# A second copy for the single-instance tests.
add_executable(orvix_instance ${CMAKE_SOURCE_DIR}/tests/programs/instance/InstanceMain.cpp)
target_link_libraries(orvix_instance PRIVATE framework controls foundation classlib)
target_link_options(orvix_instance PRIVATE -municode)
set_target_properties(orvix_instance PROPERTIES
  OUTPUT_NAME instance RUNTIME_OUTPUT_DIRECTORY ${_programs})
add_dependencies(${ORVIX_TEST_TARGET} orvix_instance)

# The dialogs name the product from the program's version block, as orvix does. Its years differ
# from the built-in ones, so that the about box and the splash window show where they read them.
include(${CMAKE_SOURCE_DIR}/cmake/VersionResource.cmake)
set(ORVIX_COPYRIGHT_YEARS "2019-2026")
orvix_version_resource(${ORVIX_TEST_TARGET} PRODUCT "Orvix" DESCRIPTION "Framework tests")
unset(ORVIX_COPYRIGHT_YEARS)
