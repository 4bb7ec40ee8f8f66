# MinGW-w64 cross build for 32-bit Windows: the product and its FBClient.DLL
# are 32-bit, and a 64-bit program cannot load that client.
set(ATUALIZAR_IRS_MINGW_ALVO i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comum.cmake)
