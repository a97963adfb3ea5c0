# The browser build's tests: the core's unit tests compiled to WebAssembly and run by node,
# on the real file system (NODERAWFS) and with real threads (worker threads).
set(QUENMIRE_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest's sources (Debian package googletest), built here for WebAssembly")
if(NOT EXISTS "${QUENMIRE_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest's sources are missing at ${QUENMIRE_GTEST_SOURCE_DIR} "
                      "(Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUENMIRE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w -pthread)
endforeach()
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# The fake's ticker and several tests use std::thread, so the test programs are built with
# threads. WebAssembly cannot link code built with threads to code built without, and the
# game has none (its page needs no cross-origin isolation), so the tests link a second
# build of the same core sources with threads: QUENMIRE_TEST_CORE, made at the end of the
# top-level list once every folder has added its sources to quenmire_core.
set(QUENMIRE_TEST_CORE quenmire_core_threads)
# A small pool of workers is made before main, since a thread asked for later would wait
# for the event loop that a blocked main never returns to; files are the real ones, and a
# heap that refuses returns null, as the memory service promises, instead of aborting.
set(QUENMIRE_WEB_TEST_LINK_FLAGS -pthread -sPTHREAD_POOL_SIZE=4 -sEXIT_RUNTIME=1 -sNODERAWFS=1
                                 -sINITIAL_MEMORY=256MB -sABORTING_MALLOC=0 -sENVIRONMENT=node)
function(quenmire_add_threaded_core)
  get_target_property(sources quenmire_core SOURCES)
  add_library(quenmire_core_threads STATIC ${sources})
  target_include_directories(quenmire_core_threads PUBLIC ${CMAKE_SOURCE_DIR}
                                                          ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(quenmire_core_threads PUBLIC -pthread)
  target_link_options(quenmire_core_threads PUBLIC ${QUENMIRE_WEB_TEST_LINK_FLAGS})
  get_target_property(deps quenmire_core MANUALLY_ADDED_DEPENDENCIES)
  if(deps)
    add_dependencies(quenmire_core_threads ${deps})
  endif()
endfunction()

# Cases that fork a child or drop to another user cannot run in node: they skip on this
# build only, through this definition.
set(QUENMIRE_TESTS_NOT_FOR_THIS_PLATFORM "")
