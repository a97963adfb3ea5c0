# The Windows build's tests: GoogleTest from Debian's sources built with the cross compiler,
# and one fresh Wine prefix per test run, made by a fixture that every Wine test requires.
set(QUENMIRE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest's sources (Debian package googletest), built here for Windows")
if(NOT EXISTS "${QUENMIRE_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest's sources are missing at ${QUENMIRE_GTEST_SOURCE_DIR} "
                      "(Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${QUENMIRE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not ours to keep warning-free under this compiler.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()
# GoogleTest's own CMakeLists names its targets GTest::gtest_main and so on, as the installed
# package does.
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# The fixture: ctest runs it before any test that requires it, once per run.
set(QUENMIRE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(QUENMIRE_TEST_FIXTURE wine_prefix)
add_test(NAME wine_prefix_fresh COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh
                                        ${QUENMIRE_WINE_PREFIX})
set_tests_properties(wine_prefix_fresh PROPERTIES FIXTURES_SETUP wine_prefix)

# Test programs that need calls with no Windows counterpart are named here and left out of
# the Windows build. None are now: the results tests keep their POSIX-only cases (users,
# permissions, FIFOs, links) behind _WIN32 and test the Windows counterparts instead.
set(QUENMIRE_TESTS_NOT_FOR_THIS_PLATFORM "")
