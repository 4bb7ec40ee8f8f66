# MinGW-w64 cross build for 64-bit Windows.
set(ATUALIZAR_IRS_MINGW_ALVO x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comum.cmake)
