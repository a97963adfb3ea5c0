# quenmire_add_test(name source... [ON fake|qt|win32|alone] [TIMEOUT seconds]
#                   [ENVIRONMENT var=value...])
#
# One GoogleTest program and its test, declared on one line beside the sources it tests.
# What the program runs on:
#   fake   (the default) the core over the recording fake of the platform (QUENMIRE_TEST_CORE,
#          the core the unit tests link: on the web a build of it with threads);
#   qt     the core over the real Qt layer, on Qt's offscreen platform;
#   win32  the core over the real Win32 layer, in Wine;
#   alone  its own sources and nothing else (a piece of a layer tested by itself).
# Nothing is declared when the tests are not built, when the layer is not part of this build,
# or for a test named in QUENMIRE_TESTS_NOT_FOR_THIS_PLATFORM. On Windows every test requires
# the fixture that makes its Wine prefix (QUENMIRE_TEST_FIXTURE).
function(quenmire_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ON;TIMEOUT" "ENVIRONMENT")
  if(NOT QUENMIRE_BUILD_TESTS)
    return()
  endif()
  if(name IN_LIST QUENMIRE_TESTS_NOT_FOR_THIS_PLATFORM)
    message(STATUS "${name} is not built here: it needs calls this platform lacks")
    return()
  endif()
  if(NOT arg_ON)
    set(arg_ON fake)
  endif()
  set(sources ${arg_UNPARSED_ARGUMENTS})

  if(arg_ON STREQUAL "fake")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${QUENMIRE_TEST_CORE} quenmire_fake GTest::gtest_main)
  elseif(arg_ON STREQUAL "qt")
    if(NOT TARGET quenmire_qt)
      return()
    endif()
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/platform/qt/qt_test_main.cpp)
    target_link_libraries(${name} PRIVATE quenmire_qt quenmire_core Qt6::Widgets Qt6::Test
                                          GTest::gtest)
    target_compile_definitions(${name} PRIVATE QUENMIRE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(NOT arg_ENVIRONMENT)
      set(arg_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    # A modal loop that nobody answers would wait for ever: the timeout ends such a run.
    if(NOT arg_TIMEOUT)
      set(arg_TIMEOUT 120)
    endif()
  elseif(arg_ON STREQUAL "win32")
    if(NOT TARGET quenmire_win32)
      return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${QUENMIRE_ART_DIR})
    target_link_libraries(${name} PRIVATE quenmire_win32 quenmire_core GTest::gtest_main)
  elseif(arg_ON STREQUAL "alone")
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  else()
    message(FATAL_ERROR "quenmire_add_test(${name}): ON ${arg_ON} is none of fake, qt, win32, alone")
  endif()

  add_test(NAME ${name} COMMAND ${name})
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(QUENMIRE_TEST_FIXTURE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${QUENMIRE_TEST_FIXTURE})
  endif()
endfunction()
