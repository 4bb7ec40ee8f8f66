# GoogleTest: the system's package on Linux; built from its source with the
# program when ATUALIZAR_IRS_GTEST_FONTE names one (the MinGW cross build);
# fetched at a fixed commit with ATUALIZAR_IRS_GTEST_OBTER (a Windows
# machine with no package of it).
option(ATUALIZAR_IRS_GTEST_OBTER "Fetch GoogleTest at a fixed commit" OFF)
if(ATUALIZAR_IRS_GTEST_FONTE OR ATUALIZAR_IRS_GTEST_OBTER)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  # Included before the program's warnings are set (CMakeLists.txt), so
  # GoogleTest is not held to them.
  if(ATUALIZAR_IRS_GTEST_FONTE)
    add_subdirectory("${ATUALIZAR_IRS_GTEST_FONTE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  else()
    include(FetchContent)
    FetchContent_Declare(googletest
      GIT_REPOSITORY https://github.com/google/googletest.git
      GIT_TAG 58d77fa8070e8cec2dc1ed015d66b454c8d78850) # v1.12.1, as Debian 12 ships
    FetchContent_MakeAvailable(googletest)
  endif()
  set_target_properties(gtest gtest_main PROPERTIES AUTOMOC OFF COMPILE_WARNING_AS_ERROR OFF)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
