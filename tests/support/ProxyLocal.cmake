# The loopback proxy that delays, counts and fails a client's turns, for the
# fault tests and the benchmarks; included from both, as either may be built
# without the other.
include(${CMAKE_CURRENT_LIST_DIR}/EscutaLocal.cmake)
if(NOT TARGET proxy_local)
  find_package(Threads REQUIRED)
  add_library(proxy_local STATIC ${CMAKE_CURRENT_LIST_DIR}/ProxyLocal.cpp)
  target_include_directories(proxy_local PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(proxy_local PUBLIC escuta_local Threads::Threads)
endif()
