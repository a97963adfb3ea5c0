# The Windows build's tests: GoogleTest from Debian's sources built with the cross compiler,
# and one fresh Wine prefix per test run, made (and removed) by a fixture that every Wine
# test requires.
include(${CMAKE_CURRENT_LIST_DIR}/GTestFromSources.cmake)

# The fixture: ctest runs it before any test that requires it, once per run,
set(QUENMIRE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(QUENMIRE_TEST_FIXTURE wine_prefix)
add_test(NAME wine_prefix_fresh COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh
                                        ${QUENMIRE_WINE_PREFIX})
set_tests_properties(wine_prefix_fresh PROPERTIES FIXTURES_SETUP wine_prefix)
# and after the tests that require it, taken away: a run leaves nothing in the build folder.
add_test(NAME wine_prefix_removed COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh
                                          ${QUENMIRE_WINE_PREFIX} --remove)
set_tests_properties(wine_prefix_removed PROPERTIES FIXTURES_CLEANUP wine_prefix)

# Test programs that need calls with no Windows counterpart are named here and left out of
# the Windows build. None are now: the results tests keep their POSIX-only cases (users,
# permissions, FIFOs, links) behind _WIN32 and test the Windows counterparts instead.
set(QUENMIRE_TESTS_NOT_FOR_THIS_PLATFORM "")
