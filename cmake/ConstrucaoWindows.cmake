# The Windows build from this machine: the Qt that scripts/qt-windows
# cross-builds, Debian's moc and rcc, the client's header from firebird-dev,
# GoogleTest from its source, and the tests run under Wine.
set(ATUALIZAR_IRS_QT_WINDOWS "" CACHE PATH "The cross-built Qt (scripts/qt-windows prints it)")
if(NOT ATUALIZAR_IRS_QT_WINDOWS)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cache_utilizador "$ENV{XDG_CACHE_HOME}")
  else()
    set(cache_utilizador "$ENV{HOME}/.cache")
  endif()
  set(ATUALIZAR_IRS_QT_WINDOWS "${cache_utilizador}/atualizar-irs/qt-6.4.2-${CMAKE_SYSTEM_PROCESSOR}"
    CACHE PATH "The cross-built Qt (scripts/qt-windows prints it)" FORCE)
endif()
if(NOT EXISTS "${ATUALIZAR_IRS_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake")
  message(FATAL_ERROR "No Qt for Windows in ${ATUALIZAR_IRS_QT_WINDOWS}: "
    "run scripts/qt-windows ${CMAKE_SYSTEM_PROCESSOR} first")
endif()
list(APPEND CMAKE_PREFIX_PATH "${ATUALIZAR_IRS_QT_WINDOWS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${ATUALIZAR_IRS_QT_WINDOWS}")
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
# Debian's rcc compresses with zstd, which the cross-built Qt cannot read.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

# The client's header only: every other header of /usr/include is the host's.
set(ATUALIZAR_IRS_IBASE_H /usr/include/ibase.h CACHE FILEPATH "The Firebird client's ibase.h")
file(COPY "${ATUALIZAR_IRS_IBASE_H}" DESTINATION "${CMAKE_BINARY_DIR}/firebird-include")
include_directories(SYSTEM "${CMAKE_BINARY_DIR}/firebird-include")

set(ATUALIZAR_IRS_GTEST_FONTE /usr/src/googletest CACHE PATH "GoogleTest's source, built with the program")

# The compiler's own DLLs, which every program of this toolchain needs.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ATUALIZAR_IRS_PASTA_RUNTIME_MINGW "${libstdcxx}" DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE libwinpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ATUALIZAR_IRS_PASTA_PTHREAD_MINGW "${libwinpthread}" DIRECTORY)

# Tests run under Wine, one prefix for this build folder, created on first
# use; the run-time DLLs are found through WINEPATH.
find_program(ATUALIZAR_IRS_WINE NAMES wine REQUIRED)
find_program(ATUALIZAR_IRS_WINESERVER NAMES wineserver
  PATHS /usr/lib/wine /usr/lib/wine/bin REQUIRED)
set(ATUALIZAR_IRS_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
set(ATUALIZAR_IRS_WINEPATH "")
foreach(pasta "${ATUALIZAR_IRS_QT_WINDOWS}/bin" "${ATUALIZAR_IRS_PASTA_RUNTIME_MINGW}" "${ATUALIZAR_IRS_PASTA_PTHREAD_MINGW}")
  string(REPLACE "/" "\\" pasta_windows "Z:${pasta}")
  string(APPEND ATUALIZAR_IRS_WINEPATH "${pasta_windows};")
endforeach()
# The tests' bridge to the Linux client (tests/support/windows/ponte) is a
# Winelib DLL whose code Wine finds through WINEDLLPATH, which executar-wine
# sets with ATUALIZAR_IRS_PONTE=1.
set(ATUALIZAR_IRS_PASTA_PONTE "${CMAKE_BINARY_DIR}/tests/ponte-fbclient")
configure_file("${CMAKE_CURRENT_LIST_DIR}/executar-wine.in" "${CMAKE_BINARY_DIR}/executar-wine"
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/executar-wine")
