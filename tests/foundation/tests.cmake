# Small programs that the file tests start as real processes.
set(_programs ${CMAKE_BINARY_DIR}/tests/programs)
add_executable(orvix_dumpconst ${CMAKE_SOURCE_DIR}/tests/programs/dumpconst/DumpConstMain.cpp)
target_link_libraries(orvix_dumpconst PRIVATE foundation classlib)
target_link_options(orvix_dumpconst PRIVATE -municode)
set_target_properties(orvix_dumpconst PROPERTIES
  OUTPUT_NAME dumpconst RUNTIME_OUTPUT_DIRECTORY ${_programs})
add_dependencies(${ORVIX_TEST_TARGET} orvix_dumpconst)

# Version blocks: the test program reads its own and the small program's.
include(${CMAKE_SOURCE_DIR}/cmake/VersionResource.cmake)
orvix_version_resource(orvix_dumpconst PRODUCT "Orvix Probe" DESCRIPTION "Language constants probe")
orvix_version_resource(${ORVIX_TEST_TARGET} PRODUCT "Orvix Tests" DESCRIPTION "File tests"
  COMMENTS "\\001Beta")
# The display-change test runs a second program that broadcasts to every top-level window.
add_dependencies(${ORVIX_TEST_TARGET} orvix_broadcast)
