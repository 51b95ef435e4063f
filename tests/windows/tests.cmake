# The display-change test runs a second program that broadcasts to every top-level window.
add_dependencies(${ORVIX_TEST_TARGET} orvix_broadcast)
