# Fails when an include points the wrong way: the core (rules, results, skin, about, shell
# and platform/platform.h) includes only the standard library and its own headers; within
# the core every include points down (the shell to the rest, results and skin to the rules,
# the rules to nothing but the interface); a platform layer includes the core and its own
# folder, never another layer.
set(core_dirs rules results skin about shell)
set(layers qt win32 web posix fake)
set(toolkit "<Q[A-Za-z]*>|<Qt[A-Za-z]*/|[<\"](windows|winuser|wingdi|commctrl|shellapi)\\.h[>\"]|<(unistd|fcntl|pthread)\\.h>|<sys/")
list(JOIN layers "|" layers_re)
set(found "")

# What each core folder must never include, as a pattern of the included path. The rules
# only decide; results and skin stand on the rules alone; about is driven by the shell.
set(never_rules "^(skin|results|shell|about)/")
set(never_results "^(skin|shell|about)/")
set(never_skin "^(results|shell|about)/")
set(never_about "^(skin|results|shell)/")
set(never_shell "")
# The interface stands on types of its own, beneath every part.
set(never_platform "^(rules|results|skin|about|shell|platform)/")

# Tests and fuzz targets are not part of the library and may use POSIX helpers.
function(is_test source out)
  if(source MATCHES "(_test|_fuzz)\\.cpp$|test_support\\.h$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A unit test of results, skin or about may drive the whole program through the shell (the
# painter's whole-composition check plays through the main window), so only their product
# files and test support headers are held to the direction; every file of the rules is.
function(keeps_direction dir source out)
  if(dir STREQUAL "rules" OR NOT source MATCHES "(_test|_fuzz)\\.cpp$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB core_sources "${SOURCE_DIR}/platform/*.h")
foreach(dir ${core_dirs})
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
  list(APPEND core_sources ${sources})
endforeach()
foreach(source ${core_sources})
  is_test("${source}" test)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  string(REGEX REPLACE "/.*" "" dir "${relative}")
  keeps_direction("${dir}" "${relative}" direction)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT test AND line MATCHES "${toolkit}")
      list(APPEND found "${source}: ${line}")
    endif()
    # Nothing of the game reaches into a layer; only platform.h is the way down.
    if(line MATCHES "[\"<]platform/(${layers_re})/" AND NOT source MATCHES "_test\\.cpp$|test_support\\.h$")
      list(APPEND found "${source}: ${line}")
    endif()
    if(direction AND NOT "${never_${dir}}" STREQUAL "" AND line MATCHES "\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "${never_${dir}}")
        list(APPEND found "${source}: ${line} (${dir}/ must not include it)")
      endif()
    endif()
  endforeach()
endforeach()

foreach(layer ${layers})
  file(GLOB_RECURSE sources "${SOURCE_DIR}/platform/${layer}/*.h" "${SOURCE_DIR}/platform/${layer}/*.cpp")
  set(others ${layers})
  list(REMOVE_ITEM others ${layer})
  # The Linux layers share the POSIX pieces; the fake may use them too.
  list(REMOVE_ITEM others posix)
  list(JOIN others "|" others_re)
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "[\"<]platform/(${others_re})/")
        list(APPEND found "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "Includes that point the wrong way:\n${text}")
endif()
message(STATUS "Every include points from the game down to the platform interface.")
