# The addresses the ICMP responder serves in the pinger tests, and how late each
# answers; the silent address never answers. The responder gets them as options,
# the tests in the environment.
set(DEZOR_ICMP_DELAYS 10.201.1.20=20 10.201.1.80=80 10.201.1.150=150)
set(DEZOR_ICMP_SILENT 10.201.1.99)

set(DEZOR_ICMP_RESPONDER_ARGS "")
foreach(delay IN LISTS DEZOR_ICMP_DELAYS)
  list(APPEND DEZOR_ICMP_RESPONDER_ARGS --delay ${delay})
endforeach()
list(APPEND DEZOR_ICMP_RESPONDER_ARGS --silent ${DEZOR_ICMP_SILENT})
string(REPLACE ";" "," DEZOR_ICMP_DELAYS_ENV "${DEZOR_ICMP_DELAYS}")
set(DEZOR_ICMP_NAMESPACE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/with-icmp-namespace.sh)
