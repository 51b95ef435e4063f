# Synchronization runs against real NTP servers on loopback: chronyd on 127.0.0.51 (its clock
# 2.5 s ahead) and 127.0.0.52 (exact). A server that never answers is a socket of the test
# program itself. Started before and stopped after the tests, by pid.
set(_peers_dir ${CMAKE_BINARY_DIR}/peers/app)
set(_peers ${CMAKE_SOURCE_DIR}/tests/peers)
add_test(NAME app_peers_start COMMAND bash ${_peers}/ntp_peers.sh start ${_peers_dir}
  127.0.0.51=+2.5s 127.0.0.52=0)
add_test(NAME app_peers_stop COMMAND bash ${_peers}/ntp_peers.sh stop ${_peers_dir})
set_tests_properties(app_peers_start PROPERTIES FIXTURES_SETUP app_peers TIMEOUT 60)
set_tests_properties(app_peers_stop PROPERTIES FIXTURES_CLEANUP app_peers TIMEOUT 60)
set(ORVIX_TEST_PROPERTIES FIXTURES_REQUIRED app_peers)
# The resource tests also read the resources of the service program.
add_dependencies(${ORVIX_TEST_TARGET} tarnovel)
