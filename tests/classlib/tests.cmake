# The hidden-window test runs a second program that broadcasts to every top-level window.
add_dependencies(${ORVIX_TEST_TARGET} orvix_broadcast)

# The reading-order test lays out lines with the system's script processor.
target_link_libraries(${ORVIX_TEST_TARGET} PRIVATE usp10)
