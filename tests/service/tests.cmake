# The service tests install tarnovel into their desktop's service manager.
add_dependencies(${ORVIX_TEST_TARGET} tarnovel)
target_link_libraries(${ORVIX_TEST_TARGET} PRIVATE tarnovel_service)
