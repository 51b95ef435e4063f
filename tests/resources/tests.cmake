# The resource tests also read the resources of the service program.
add_dependencies(${ORVIX_TEST_TARGET} tarnovel)
