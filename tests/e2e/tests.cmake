# The real orvix.exe as a process of its own, on a desktop of its own (scripts/desktop.sh) with
# tarnovel installed there, against chronyd on loopback: 127.0.0.81 (its clock 3 s ahead) and
# 127.0.0.82 (on time). A server that never answers is a socket of the test (127.0.0.83); one
# that comes up late is chronyd started by the test on 127.0.0.84 (stopped here too). The
# tests share the prefix and the program's settings key in it, so they run one at a time, on an
# X server of their own: the program's windows must not take the focus from other tests.
add_dependencies(${ORVIX_TEST_TARGET} orvix tarnovel desktop_keeper)
set(_e2e_dir ${CMAKE_BINARY_DIR}/peers/e2e)
set(_peers ${CMAKE_SOURCE_DIR}/tests/peers)
add_test(NAME e2e_peers_start COMMAND bash -c
  "bash '${_peers}/ntp_peers.sh' start '${_e2e_dir}' 127.0.0.81=+3s 127.0.0.82=0 && bash '${CMAKE_SOURCE_DIR}/scripts/desktop.sh' start '${_e2e_dir}' '${CMAKE_BINARY_DIR}/tests/desktop_keeper.exe'")
add_test(NAME e2e_peers_stop COMMAND bash -c
  "bash '${CMAKE_SOURCE_DIR}/scripts/desktop.sh' stop '${_e2e_dir}'; bash '${_peers}/ntp_peers.sh' stop '${_e2e_dir}'; bash '${_peers}/ntp_peers.sh' stop '${_e2e_dir}/late'")
set_tests_properties(e2e_peers_start PROPERTIES FIXTURES_SETUP e2e_peers TIMEOUT 180)
set_tests_properties(e2e_peers_stop PROPERTIES FIXTURES_CLEANUP e2e_peers TIMEOUT 60)
set(ORVIX_TEST_PROPERTIES FIXTURES_REQUIRED e2e_peers RESOURCE_LOCK e2e_prefix
  ENVIRONMENT "WINEPREFIX=${_e2e_dir}/prefix;ORVIX_DISPLAY_FILE=${_e2e_dir}/display")
# The tests bring their own desktop: none from the pool.
set(ORVIX_TEST_DESKTOP OFF)
