# The service tests install tarnovel into the prefix's service manager and use its fixed pipe
# name, so they run one at a time.
add_dependencies(${ORVIX_TEST_TARGET} tarnovel)
target_link_libraries(${ORVIX_TEST_TARGET} PRIVATE tarnovel_service)
set(ORVIX_TEST_PROPERTIES RESOURCE_LOCK tarnovel_service)
