# The clients' tests against real peers on loopback run in programs of their own; the rest of
# the folder's tests need no peer.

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
orvix_test_group(timesync_sntp_tests SOURCES SntpClientTest.cpp SntpTimeQueryTest.cpp
  PROPERTIES FIXTURES_REQUIRED sntp_peers RESOURCE_LOCK port123)

# DayTime peers on loopback: the NIST-format fixture (127.0.0.14, clock 2.5 s ahead), inetd's
# RFC 867 daytime (127.0.0.13:13) and squid (127.0.0.1:13128). The tests' own DayTime servers
# use ports 10013-10019 and 10021, one per test.
set(_peers ${CMAKE_BINARY_DIR}/peers/daytime)
foreach(_peer daytime squid inetd)
  set(_args)
  if(_peer STREQUAL "daytime")
    set(_args 2.5)
  endif()
  add_test(NAME daytime_peer_${_peer}_start
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/peers/${_peer}.sh start ${_peers} ${_args})
  add_test(NAME daytime_peer_${_peer}_stop
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/peers/${_peer}.sh stop ${_peers})
  set_tests_properties(daytime_peer_${_peer}_start PROPERTIES
    FIXTURES_SETUP daytime_peers TIMEOUT 30 RESOURCE_LOCK daytime_peer_${_peer})
  set_tests_properties(daytime_peer_${_peer}_stop PROPERTIES
    FIXTURES_CLEANUP daytime_peers TIMEOUT 30 RESOURCE_LOCK daytime_peer_${_peer})
endforeach()
orvix_test_group(timesync_daytime_tests
  SOURCES DayTimeClientTest.cpp DayTimeQueryTest.cpp TimeServerTest.cpp
  PROPERTIES FIXTURES_REQUIRED daytime_peers)

# Plain host clients (Python sockets) against our own server, which runs from the benchmark
# program on port 10019.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME daytime_server_plain_clients
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/peers/daytime_plain_client.sh ${CMAKE_SOURCE_DIR}
            $<TARGET_FILE:daytime_bench> 10019)
  set_tests_properties(daytime_server_plain_clients PROPERTIES TIMEOUT 60)
endif()
