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
set(ORVIX_TEST_PROPERTIES FIXTURES_REQUIRED daytime_peers)

# Plain host clients (Python sockets) against our own server, which runs from the benchmark
# program on port 10019.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME daytime_server_plain_clients
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/peers/daytime_plain_client.sh ${CMAKE_SOURCE_DIR}
            $<TARGET_FILE:daytime_bench> 10019)
  set_tests_properties(daytime_server_plain_clients PROPERTIES TIMEOUT 60)
endif()
