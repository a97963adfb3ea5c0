# GoogleTest built here from Debian's sources (package googletest), for a build whose
# compiler has no installed GoogleTest: the Windows cross compiler and emscripten. Options
# for GoogleTest's own compile come in QUENMIRE_GTEST_OPTIONS.
set(QUENMIRE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest's sources (Debian package googletest), built here for this target")
if(NOT EXISTS "${QUENMIRE_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest's sources are missing at ${QUENMIRE_GTEST_SOURCE_DIR} "
                      "(Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${QUENMIRE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not ours to keep warning-free under this compiler.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w ${QUENMIRE_GTEST_OPTIONS})
endforeach()
# GoogleTest's own CMakeLists names its targets GTest::gtest_main and so on, as the installed
# package does.
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
