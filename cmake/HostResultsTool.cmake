# quenmire_host_results_tool(target output): the results tool of tests/e2e_wine built for
# Linux with the host's compiler (the build's own may be a cross compiler or emscripten): the
# same results code on the POSIX file calls, as the Linux program links them.
find_program(QUENMIRE_HOST_CXX NAMES g++ c++ clang++ PATHS /usr/bin NO_DEFAULT_PATH)
find_program(QUENMIRE_HOST_CXX NAMES g++ c++ clang++ REQUIRED)
function(quenmire_host_results_tool target output)
  set(sources ${CMAKE_SOURCE_DIR}/tests/e2e_wine/results_tool.cpp
              ${CMAKE_SOURCE_DIR}/results/results_file.cpp
              ${CMAKE_SOURCE_DIR}/platform/posix/posix_files.cpp
              ${CMAKE_SOURCE_DIR}/platform/posix/posix_passing.cpp
              ${CMAKE_SOURCE_DIR}/platform/posix/posix_trust.cpp
              ${CMAKE_SOURCE_DIR}/platform/posix/windows_1252.cpp)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${QUENMIRE_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -Werror
                             -I${CMAKE_SOURCE_DIR} -I${CMAKE_BINARY_DIR}/generated
                             ${sources} -o ${output}
                     DEPENDS ${sources} ${CMAKE_BINARY_DIR}/generated/build_settings.h
                     COMMENT "Building the results tool for Linux with the host compiler")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
