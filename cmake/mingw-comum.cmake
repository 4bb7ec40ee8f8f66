# Shared by the MinGW toolchain files; ATUALIZAR_IRS_MINGW_ALVO names the
# target triple. The posix thread model gives std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${ATUALIZAR_IRS_MINGW_ALVO}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ATUALIZAR_IRS_MINGW_ALVO}-g++-posix)
set(CMAKE_RC_COMPILER ${ATUALIZAR_IRS_MINGW_ALVO}-windres)

# Libraries and packages come from the cross prefix and from the prefixes
# given on the command line (the cross-built Qt); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ATUALIZAR_IRS_MINGW_ALVO})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
