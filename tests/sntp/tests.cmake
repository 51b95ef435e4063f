# The SNTP client tests talk to real peers on loopback: chronyd (port 123 on 127.0.0.1-3),
# two dante proxies (127.0.0.1:11080 open, :11081 with user name/password), our own fixture
# for malformed replies (127.0.0.21 and up, port 123) and our misbehaving SOCKS5 proxies
# (127.0.0.1:11082-11084). Started before and stopped after the tests, by pid, even when tests
# fail.
set(_peers_dir ${CMAKE_BINARY_DIR}/peers/sntp)
set(_peers ${CMAKE_SOURCE_DIR}/tests/peers)
# The system's interpreter: a wrapper found first on PATH may take seconds to start.
find_program(ORVIX_HOST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ORVIX_HOST_PYTHON)
  set(ORVIX_HOST_PYTHON python3)
endif()
add_test(NAME sntp_peers_start COMMAND bash -c
  "bash '${_peers}/ntp_peers.sh' start '${_peers_dir}' 127.0.0.1=0 127.0.0.2=+10s 127.0.0.3=unsynced && bash '${_peers}/socks_peers.sh' start '${_peers_dir}' && '${ORVIX_HOST_PYTHON}' '${_peers}/sntp_fixture.py' start '${_peers_dir}' && bash '${_peers}/broken_socks.sh' start '${_peers_dir}'")
add_test(NAME sntp_peers_stop COMMAND bash -c
  "bash '${_peers}/broken_socks.sh' stop '${_peers_dir}'; '${ORVIX_HOST_PYTHON}' '${_peers}/sntp_fixture.py' stop '${_peers_dir}'; bash '${_peers}/socks_peers.sh' stop '${_peers_dir}'; bash '${_peers}/ntp_peers.sh' stop '${_peers_dir}'")
set_tests_properties(sntp_peers_start PROPERTIES FIXTURES_SETUP sntp_peers
  RESOURCE_LOCK port123 TIMEOUT 60)
set_tests_properties(sntp_peers_stop PROPERTIES FIXTURES_CLEANUP sntp_peers
  RESOURCE_LOCK port123 TIMEOUT 60)
set(ORVIX_TEST_PROPERTIES FIXTURES_REQUIRED sntp_peers RESOURCE_LOCK port123)
