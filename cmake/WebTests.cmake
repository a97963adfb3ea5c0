# The browser build's tests: the core's unit tests compiled to WebAssembly and run by node,
# on the real file system (NODERAWFS) and with real threads (worker threads).
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(QUENMIRE_GTEST_OPTIONS -pthread)
include(${CMAKE_CURRENT_LIST_DIR}/GTestFromSources.cmake)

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
