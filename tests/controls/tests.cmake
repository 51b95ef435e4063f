# The password edit test runs a second program that reads the edit's text from outside.
add_dependencies(${ORVIX_TEST_TARGET} orvix_windowtext)
