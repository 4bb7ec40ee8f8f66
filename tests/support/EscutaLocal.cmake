# The loopback listening socket, for the tests' and the benchmarks' servers
# and proxies; included from both, as either may be built without the other.
if(NOT TARGET escuta_local)
  add_library(escuta_local STATIC ${CMAKE_CURRENT_LIST_DIR}/EscutaLocal.cpp)
  target_include_directories(escuta_local PUBLIC ${CMAKE_CURRENT_LIST_DIR})
endif()
