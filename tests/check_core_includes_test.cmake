# Proves that check_core_includes.cmake catches each kind of wrong include: it runs the check
# on a small tree made here, with one bad include of each kind beside good ones, and expects
# it to fail naming every bad file and none of the good. The tree is removed afterwards.
string(RANDOM LENGTH 8 tag)
set(root "${WORK_DIR}/include-check-fixture-${tag}")
file(REMOVE_RECURSE "${root}")

# name -> the include it holds
set(bad
    "rules/bad_skin.cpp|skin/painter.h"
    "rules/bad_results.h|results/top10.h"
    "rules/bad_shell.cpp|shell/main_window.h"
    "rules/bad_about.cpp|about/fireworks.h"
    "rules/bad_in_test.cpp|results/results_file.h"
    "rules/bad_test_support.h|skin/painter.h"
    "results/bad_shell.cpp|shell/commands.h"
    "results/bad_skin.cpp|skin/painter.h"
    "results/bad_about.cpp|about/about_dialog.h"
    "results/bad_layout.h|skin/layout.h"
    "platform/bad_interface.h|skin/layout.h"
    "skin/bad_shell.cpp|shell/main_window.h"
    "skin/bad_results.cpp|results/top10.h"
    "skin/bad_about.h|about/fireworks.h"
    "skin/bad_test_support.h|shell/commands.h"
    "about/bad_shell.cpp|shell/main_window.h"
    "shell/bad_layer.cpp|platform/qt/qt_layer.h"
    "shell/bad_toolkit.cpp|QWidget"
    "platform/qt/bad_win32.cpp|platform/win32/win32_layer.h"
    "platform/web/bad_qt.cpp|platform/qt/qt_layer.h"
    "platform/win32/bad_web.cpp|platform/web/web_layer.h"
    "platform/fake/bad_qt.h|platform/qt/qt_layer.h"
    "platform/posix/bad_web.cpp|platform/web/web_layer.h")
set(good
    "rules/good.cpp|rules/game_state.h"
    "rules/good_interface.cpp|platform/platform.h"
    "rules/good_test.cpp|platform/fake/fake_platform.h"
    "results/good.cpp|rules/game_state.h"
    "results/good_test.cpp|shell/main_window.h"
    "skin/good.cpp|rules/game_state.h"
    "skin/good_test.cpp|shell/main_window.h"
    "about/good.cpp|rules/game_state.h"
    "shell/good_rules.cpp|rules/probe.h"
    "shell/good_results.cpp|results/top10.h"
    "shell/good_skin.cpp|skin/painter.h"
    "shell/good_about.cpp|about/about_dialog.h"
    "shell/good_test.cpp|platform/fake/fake_platform.h"
    "platform/qt/good_posix.cpp|platform/posix/posix_files.h"
    "platform/qt/good_shell.cpp|shell/main_window.h"
    "platform/web/good_posix.cpp|platform/posix/posix_files.h"
    "platform/fake/good_posix.cpp|platform/posix/posix_heap.h")

function(write_fixture entry)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 target)
  # The two bad test files are named as tests: the rules' tests keep the direction too.
  string(REPLACE "bad_in_test.cpp" "bad_in_test_test.cpp" name "${name}")
  if(target MATCHES "/")
    file(WRITE "${root}/${name}" "// fixture\n#include \"${target}\"\n")
  else()
    file(WRITE "${root}/${name}" "// fixture\n#include <${target}>\n")
  endif()
endfunction()

file(WRITE "${root}/platform/platform.h" "// fixture\n#include <cstdint>\n")
foreach(entry ${bad} ${good})
  write_fixture("${entry}")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${root} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${root}")
set(text "${out}${err}")

set(problems "")
if(result EQUAL 0)
  list(APPEND problems "the check passed a tree of wrong includes")
endif()
foreach(entry ${bad})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  string(REPLACE "bad_in_test.cpp" "bad_in_test_test.cpp" name "${name}")
  string(FIND "${text}" "${root}/${name}" at)
  if(at EQUAL -1)
    list(APPEND problems "not named: ${name}")
  endif()
endforeach()
foreach(entry ${good})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  string(FIND "${text}" "${root}/${name}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "named though right: ${name}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n" lines)
  message(FATAL_ERROR "${lines}\n--- the check said:\n${text}")
endif()
message(STATUS "The include check names every wrong include of the fixture and no right one.")
